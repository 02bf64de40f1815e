#pragma once
// Embedded web view over the game screen.
//
//   WebViewTransition   how a show or hide animates: fade, sliding edge, duration, completion
//   WebViewNative       one native view, as a backend implements it
//   WebViewService      the backend's factory of native views; polled once a frame
//   WebView             the component the app adds to a new scene object and talks to
//
// Every event and completion reaches the app on the main thread, from the service's Poll()
// in the frame loop, never inside the call that caused it. A real view reports status 0
// for file:// pages and delivers script completions a frame or more later. The URL of a
// page-finished event is the one the view reports; hosts that need the page's URL track it
// from the page-started event.

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/math/Rect.h"

#include <functional>
#include <memory>
#include <string>

enum class WebViewEdge { None, Top, Left, Bottom, Right };

struct WebViewTransition {
    bool fade = false;                   // default no fade
    WebViewEdge edge = WebViewEdge::None; // default no sliding edge
    float duration = 0.4f;               // seconds
    std::function<void()> onComplete;    // default none
};

// What a script reports back: the view's result code and the script's result, both as text.
struct ScriptResult {
    std::string resultCode; // "0" when the script ran
    std::string data;       // the script's value as text
};
using ScriptCompletion = std::function<void(const ScriptResult& result)>;

// What a native view tells its component; the service calls these from Poll().
class WebViewEvents {
public:
    virtual ~WebViewEvents() = default;
    virtual void PageStarted(const std::string& url) = 0;
    virtual void PageFinished(int statusCode, const std::string& url) = 0;
};

class WebViewNative {
public:
    // Destroying a native view drops its pending events and completions.
    virtual ~WebViewNative() = default;
    virtual void Load(const std::string& url) = 0;
    virtual void StopLoading() = 0;
    virtual void Show(const WebViewTransition& transition) = 0;
    virtual void Hide(const WebViewTransition& transition) = 0;
    virtual void SetFrame(const Rect& pixels) = 0;
    virtual void SetShowToolbar(bool show, bool animated) = 0;
    virtual void SetBackgroundColor(const Color& color) = 0;
    virtual void SetAllowFileAccess(bool allow) = 0;
    virtual void EvaluateJavaScript(const std::string& script, ScriptCompletion completion) = 0;
};

class WebViewService {
public:
    virtual ~WebViewService() = default;
    // A new hidden view whose events go to `events` until the view is destroyed.
    [[nodiscard]] virtual std::unique_ptr<WebViewNative> CreateView(WebViewEvents& events) = 0;
    // Delivers due events and completions; called once a frame by the World.
    virtual void Poll() = 0;
};

// The web view component. Added to a new scene object by the app; its native view is made
// when the component is created and destroyed with it, so nothing arrives after that.
class WebView : public Component, private WebViewEvents {
public:
    WebView() : onPageStarted(this, "onPageStarted"), onPageFinished(this, "onPageFinished") {}

    Event<const std::string&> onPageStarted;      // (url)
    Event<int, const std::string&> onPageFinished; // (statusCode, url)

    // Operations on the native view; raise an engine error before the component is created.
    void Load(const std::string& url);
    void StopLoading();
    void Show(const WebViewTransition& transition);
    void Hide(const WebViewTransition& transition);
    void SetFrame(const Rect& pixels);
    void SetShowToolbar(bool show, bool animated);
    void SetBackgroundColor(const Color& color);
    void SetAllowFileAccess(bool allow);
    // The completion runs later, from the frame loop, and not at all once the view is gone.
    void EvaluateJavaScript(const std::string& script, ScriptCompletion completion);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void PageStarted(const std::string& url) override { onPageStarted.Invoke(url); }
    void PageFinished(int statusCode, const std::string& url) override { onPageFinished.Invoke(statusCode, url); }
    [[nodiscard]] WebViewNative& Native() const;

    std::unique_ptr<WebViewNative> native_;
};
