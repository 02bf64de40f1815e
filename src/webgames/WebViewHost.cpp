/*
 * These are the non-template steps shared by the web game players: computing the frame, showing
 * and hiding the view, and finding and switching the ad-break overlay. A player keeps the canvas
 * that FindOverlay returns and passes it back to SetOverlay later.
 */
#include "webgames/WebViewHost.h"

namespace WebViewHost {

Rect LandscapeFrame(const Screen& screen, float rightPanelWidth) {
    constexpr float kExtraRightMargin = 50;
    // With a screen 1920 wide and a panel of 300, the view is 1570 wide; at 350 wide it would be
    // 0.
    return Rect{0, 0, static_cast<float>(screen.width) - rightPanelWidth - kExtraRightMargin,
                static_cast<float>(screen.height)};
}

WebViewTransition Transition() { return WebViewTransition{false, WebViewEdge::None, 0.4f, {}}; }

void Show(const Ref<WebView>& view) { view->Show(Transition()); }

void Hide(const Ref<WebView>& view) { view->Hide(Transition()); }

void LogPageFinished(const Log& log, const std::string& url, int statusCode) {
    log.Info("Page Finished: " + url + " with status code: " + std::to_string(statusCode));
}

Ref<SceneObject> FindOverlay(World& world, const char* playerFoundLine) {
    Ref<SceneObject> canvas = world.Find(kOverlayObjectName);
    // A failed lookup is returned silently; SetOverlay reports it on use.
    if (canvas) {
        if (playerFoundLine) world.log.Info(playerFoundLine);
        world.log.Info(std::string("Found ") + kOverlayObjectName + " by name");
    }
    return canvas;
}

void SetOverlay(World& world, const Ref<SceneObject>& canvas, bool on) {
    if (!canvas || canvas->ChildCount() == 0) {
        world.log.Error(std::string("cannot switch the ad-break overlay ") + (on ? "on" : "off") + ": the scene has no active '" +
                        kOverlayObjectName + "' with a child");
        return;
    }
    canvas->Child(0).SetActive(on);
}

} // namespace WebViewHost
