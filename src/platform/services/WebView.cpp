/*
 * Forwards the component's operations to a native view held from OnCreate to OnDestroy. Each one
 * goes through Native(), which raises an engine error while no view is held.
 */
#include "platform/services/WebView.h"

#include "platform/scene/World.h"

// The component passes itself as the event receiver, so page events return through its private
// overrides and on to its public events.
void WebView::OnCreate() { native_ = GetWorld().WebViews().CreateView(*this); }

// Drops pending events and completions along with the view.
void WebView::OnDestroy() { native_.reset(); }

WebViewNative& WebView::Native() const {
    if (!native_) throw EngineError("the web view on '" + Owner().name + "' has no native view");
    return *native_;
}

void WebView::Load(const std::string& url) { Native().Load(url); }
void WebView::StopLoading() { Native().StopLoading(); }
void WebView::Show(const WebViewTransition& transition) { Native().Show(transition); }
void WebView::Hide(const WebViewTransition& transition) { Native().Hide(transition); }
void WebView::SetFrame(const Rect& pixels) { Native().SetFrame(pixels); }
void WebView::SetShowToolbar(bool show, bool animated) { Native().SetShowToolbar(show, animated); }
void WebView::SetBackgroundColor(const Color& color) { Native().SetBackgroundColor(color); }
void WebView::SetAllowFileAccess(bool allow) { Native().SetAllowFileAccess(allow); }

void WebView::EvaluateJavaScript(const std::string& script, ScriptCompletion completion) {
    Native().EvaluateJavaScript(script, std::move(completion));
}
