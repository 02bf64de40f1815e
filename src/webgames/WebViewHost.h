#pragma once
// The web view host: the procedures both web game players run on their own view, written
// once. A player is a component with public `webView`, `InitializeWebView()`,
// `SetUpWebView()`, `WaitToUpdateWebViewSize()` and `UpdateSize()`; it owns its view and
// the "WebView" object that carries it, and the size waits run as its own routines.

#include "platform/scene/Component.h"
#include "platform/services/WebView.h"
#include "platform/scene/World.h"

#include <functional>
#include <memory>
#include <string>

namespace WebViewHost {

inline constexpr const char* kViewObjectName = "WebView";
inline constexpr const char* kOverlayObjectName = "AdsBreakCanvas";
inline constexpr float kSizeWaitTimeout = 3.0f;

// The landscape frame of both players: the full height, the width less `rightPanelWidth`
// and a further 50 pixels (not clamped: a narrow screen gives zero or less).
[[nodiscard]] Rect LandscapeFrame(const Screen& screen, float rightPanelWidth);

// Show and hide: no fade, no sliding edge, 0.4 s, no completion.
[[nodiscard]] WebViewTransition Transition();
void Show(const Ref<WebView>& view);
void Hide(const Ref<WebView>& view);

// Logs "Page Finished: <url> with status code: <status>".
void LogPageFinished(const Log& log, const std::string& url, int statusCode);

// Looks up the active object "AdsBreakCanvas"; when it is found, logs the player's own
// line (if any), then the host's.
[[nodiscard]] Ref<SceneObject> FindOverlay(World& world, const char* playerFoundLine = nullptr);
// Activates or deactivates the overlay, the first child of `canvas`. A missing canvas or
// one without a child is a scene-data fault: logged at error level, and the step skipped,
// so the player's other steps (a teardown, a break) still run.
void SetOverlay(World& world, const Ref<SceneObject>& canvas, bool on);

// View creation: a new object "WebView" with a view, stored in the player's `webView`,
// initialised, subscribed to the page events (the player's reaction to page started, the
// page-finished log), and hidden.
template <class Player>
void CreateView(Player& player, std::function<void(const std::string& url)> pageStarted) {
    World& world = player.GetWorld();
    SceneObject& object = world.CreateObject(kViewObjectName);
    player.webView = object.template AddComponent<WebView>();
    player.InitializeWebView();
    // A real view's page-finished URL may differ from the page's; the host keeps the one
    // the page started with.
    auto pageUrl = std::make_shared<std::string>();
    player.webView->onPageStarted.AddListener(player, [pageUrl, pageStarted](const std::string& url) {
        *pageUrl = url;
        if (pageStarted) pageStarted(url);
    });
    const Log* log = &world.log;
    player.webView->onPageFinished.AddListener(player, [pageUrl, log](int status, const std::string& url) {
        LogPageFinished(*log, pageUrl->empty() ? url : *pageUrl, status);
    });
    Hide(player.webView);
}

// InitializeWebView: SetUpWebView, the toolbar hidden, an opaque black background.
template <class Player> void InitializeWebView(Player& player) {
    player.SetUpWebView();
    player.webView->SetShowToolbar(false, false);
    player.webView->SetBackgroundColor(Color::Black());
}

// SetUpWebView: one more size wait, then a transparent background.
template <class Player> void SetUpWebView(Player& player) {
    player.StartRoutine(player.WaitToUpdateWebViewSize());
    player.webView->SetBackgroundColor(Color::Clear());
}

// The size wait: ends with the player's UpdateSize at the first frame that sees a new
// screen size, or once 3 s of scaled game time have passed (never while time is frozen).
template <class Player> Routine SizeWait(Player* player) {
    const Screen& screen = player->GetWorld().screen;
    const Time& time = player->GetWorld().time;
    const int initialWidth = screen.width;
    const int initialHeight = screen.height;
    float elapsed = 0;
    while (screen.width == initialWidth && screen.height == initialHeight && elapsed < kSizeWaitTimeout) {
        co_await NextFrame{};
        elapsed += time.deltaTime;
    }
    player->UpdateSize();
}

// Teardown, when the view is live: hide, stop loading, destroy the "WebView" object, the
// overlay off, and every routine of the player stopped.
template <class Player> void Teardown(Player& player, const Ref<SceneObject>& canvas) {
    World& world = player.GetWorld();
    Hide(player.webView);
    player.webView->StopLoading();
    world.Destroy(player.webView->Owner());
    SetOverlay(world, canvas, false);
    player.StopAllRoutines();
}

} // namespace WebViewHost
