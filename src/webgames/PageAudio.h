#pragma once
// Page audio: the operations that control the sound inside a player's web page by running
// the embedded page scripts, shared by both web game players. Each returns at once; the
// completion, where there is one, logs later from the frame loop.
//
// "Live" is the player's `webView` set and not destroyed. Operations that test for it do
// nothing (PauseAndMuteWebViewAudio: one warning) without a live view.

#include "platform/scene/Log.h"
#include "platform/services/WebView.h"

#include <string>

namespace PageAudio {

void MuteScratchGame(const Ref<WebView>& view, const Log& log);
void UnmuteScratchGame(const Ref<WebView>& view, const Log& log);
void PauseWebViewAudio(const Ref<WebView>& view, const Log& log);
void PauseAndMuteWebViewAudio(const Ref<WebView>& view, const Log& log);
void ResumeWebViewAudio(const Ref<WebView>& view, const Log& log);
void MuteWebViewSound(const Ref<WebView>& view, const Log& log);
void UnmuteWebViewSound(const Ref<WebView>& view, const Log& log);
void MuteWebViewAudio(const Ref<WebView>& view, const Log& log);
void ForceStopWebGame(const Ref<WebView>& view, const Log& log);
void ReloadLastGame(const Ref<WebView>& view, const Log& log, const std::string& gameUrl);

} // namespace PageAudio
