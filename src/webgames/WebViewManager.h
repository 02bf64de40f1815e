#pragma once
// WebViewManager: plays the HTML game shipped in the app package in an embedded web view,
// with the app's own audio paused and, unless ads are removed, timed ad breaks (overlay,
// view hidden, the page's VM audio suspended, 3-2-1, an interstitial request, view shown).
// The component of the built-in game's scene; lives and dies with that scene.

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"
#include "platform/services/WebView.h"

class WebViewManager : public Component {
public:
    Ref<WebView> webView;         // the player's view; replaced by every view creation
    float rightPanelWidth = 300;  // scene-set: pixels kept free at the right (plus 50 more)
    Ref<Text> countdownText;      // scene-set: the countdown digits during a break

    // The first frame's two steps again: a new view and the game loaded into it.
    void OpenGame();
    // Starts the break cycle when "RemoveAds" is exactly 0 (absent counts as 0).
    void StartDelayedAction();
    // Suspends the page's VM audio; nothing without a live view.
    void MuteScratchGame();
    // The frame: (0, 0, screen width - rightPanelWidth - 50, screen height).
    void UpdateSize();
    // Back: tears the view down, resumes the app's audio and loads scene 0.
    void OnBackButtonClick();
    void Back();

    // Web view host procedures on `webView`.
    void InitializeWebView();
    void SetUpWebView();
    Routine WaitToUpdateWebViewSize();

protected:
    void OnStart() override;

private:
    void CreateNewWebView();
    void LoadGameInWebView();
    Routine WaitAndDo();
    Routine ShowCountdown();

    Ref<SceneObject> adsBreakCanvas; // the last overlay lookup; its first child is the overlay
};
