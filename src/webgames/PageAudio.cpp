/*
 * Each operation here turns a request about a page's sound into one embedded script run in the
 * given view, or into a page load for the stop and reload calls. The functions keep no state, so
 * the caller supplies the view and the log each time. Scripts go out through Run, and only the
 * Scratch mute and unmute and the combined pause-and-mute report what the script returned. The
 * other log lines are written straight after the request, without waiting for the page.
 */
#include "webgames/PageAudio.h"

#include "webgames/PageScripts.h"

namespace PageAudio {

namespace {
// The completions are fixed and keep no state beyond the log they write to.
ScriptCompletion ResultLogger(const Log& log, const char* prefix) {
    // The lambda runs after this function has returned, so it holds the log's address. The log
    // must outlive a pending completion, and so must the prefix, which is why callers pass string
    // literals.
    const Log* target = &log;
    return [target, prefix](const ScriptResult& r) { target->Info(prefix + r.resultCode); };
}
ScriptCompletion DataLogger(const Log& log, const char* prefix) {
    const Log* target = &log;
    return [target, prefix](const ScriptResult& r) { target->Info(prefix + r.data); };
}
void Run(const Ref<WebView>& view, std::string_view script, ScriptCompletion completion) {
    // The view is handed its own std::string, because a string_view need not end in a null
    // character.
    view->EvaluateJavaScript(std::string(script), std::move(completion));
}
} // namespace

void MuteScratchGame(const Ref<WebView>& view, const Log& log) {
    if (!view) return;
    Run(view, PageScripts::suspend_vm_audio, ResultLogger(log, "Mute command sent. Result: "));
}

// Without a live view this is a fault of the caller: the engine reports the missing view.
void UnmuteScratchGame(const Ref<WebView>& view, const Log& log) {
    Run(view, PageScripts::resume_vm_audio, ResultLogger(log, "Unmute command sent. Result: "));
}

void PauseWebViewAudio(const Ref<WebView>& view, const Log& log) {
    if (!view) return;
    Run(view, PageScripts::pause_page_audio, nullptr);
    log.Info("✅ WebView audio + AudioContext paused");
}

void PauseAndMuteWebViewAudio(const Ref<WebView>& view, const Log& log) {
    if (!view) {
        log.Warning("WebView is null — cannot mute audio");
        return;
    }
    Run(view, PageScripts::pause_and_mute_page_audio, DataLogger(log, "EvaluateJavaScript callback: "));
    log.Info("Requested mute/pause on WebView audio");
}

void ResumeWebViewAudio(const Ref<WebView>& view, const Log& log) {
    if (!view) return;
    Run(view, PageScripts::resume_page_media, nullptr);
    log.Info("✅ WebView audio and iframes resumed");
}

void MuteWebViewSound(const Ref<WebView>& view, const Log& log) {
    if (!view) return;
    Run(view, PageScripts::mute_audio_context_gain, nullptr);
    log.Info("🔇 WebView sound muted");
}

void UnmuteWebViewSound(const Ref<WebView>& view, const Log& log) {
    if (!view) return;
    Run(view, PageScripts::unmute_audio_context_gain, nullptr);
    log.Info("🔊 WebView sound unmuted");
}

// Without a live view this is a fault of the caller: the engine reports the missing view.
void MuteWebViewAudio(const Ref<WebView>& view, const Log&) {
    view->EvaluateJavaScript(std::string(PageScripts::mute_media_elements), [](const ScriptResult&) {});
}

void ForceStopWebGame(const Ref<WebView>& view, const Log& log) {
    if (!view) return;
    // Loading an empty page replaces the game but keeps the view, so ReloadLastGame can load a
    // game into the same view afterwards.
    view->Load("about:blank");
    log.Info("✅ Web game forcibly stopped with about:blank");
}

void ReloadLastGame(const Ref<WebView>& view, const Log& log, const std::string& gameUrl) {
    if (!view) return;
    view->Load(gameUrl);
    log.Info("🔁 Game reloaded: " + gameUrl);
}

} // namespace PageAudio
