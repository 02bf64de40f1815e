/*
 * Shows web pages in WebKit views laid over the window's GTK overlay and reports what happens in
 * them to a WebViewEvents. Load events and script answers arrive through WebKit callbacks, which
 * put a call tagged with its view into the service's queue; Poll, meant to run once a frame,
 * delivers those calls after stepping the fades and fitting the frames to the window. Addresses
 * pass through a prefix map on the way into WebKit and back through it when page events are
 * reported. A view enters the service's list in CreateView and leaves it in its destructor, which
 * also drops its undelivered calls, so the service must outlive its views.
 */
#include "backends/GtkWebView.h"

#include "backends/DesktopParts.h"

#include <webkit/webkit.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {
// The script as a JavaScript string literal.
std::string Quoted(const std::string& script) {
    std::string out = "\"";
    for (unsigned char c : script) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    // U+2028 and U+2029 end a line inside a literal in older engines.
    for (std::size_t at = out.find("\xe2\x80\xa8"); at != std::string::npos; at = out.find("\xe2\x80\xa8", at))
        out.replace(at, 3, "\\u2028");
    for (std::size_t at = out.find("\xe2\x80\xa9"); at != std::string::npos; at = out.find("\xe2\x80\xa9", at))
        out.replace(at, 3, "\\u2029");
    return out + "\"";
}

// The script runs byte for byte through a global eval; its value comes back as a mobile view
// gives it: as JSON, or as text when it has none (a promise, a function).
std::string Wrapped(const std::string& script) {
    // The comma form makes the eval indirect, so the script runs in global scope and a var it
    // declares outlives the call. The eval stands before the try: an exception from the script
    // itself leaves the wrapper and reaches ScriptDone as an error, while one from JSON.stringify,
    // as for a cyclic object, falls back to String. The script 1+1 answers 2, and one with no
    // value answers null.
    return "(function(s){var v=(0,eval)(s);if(v===undefined)return 'null';"
           "try{var j=JSON.stringify(v);return j===undefined?String(v):j;}catch(e){return String(v);}})(" +
           Quoted(script) + ")";
}

// Seconds on the steady clock, so a change of the system time cannot stretch or cut short a fade.
// Only differences between two readings mean anything.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
} // namespace

// A call waiting for Poll, tagged with the view it belongs to so that Forget can find it when that
// view is destroyed.
struct GtkWebViewService::Pending {
    View* view = nullptr; // nullptr once the view is gone
    std::function<void()> call;
};

class GtkWebViewService::View final : public WebViewNative {
public:
    View(GtkWebViewService& service, WebViewEvents& events) : service_(service), events_(events) {
        widget_ = webkit_web_view_new();
        // A new widget starts with a floating reference. Sinking it gives this object a reference
        // of its own, so the widget outlives its removal from the overlay until the destructor
        // lets go of it.
        g_object_ref_sink(widget_);
        WebKitWebView* view = WEBKIT_WEB_VIEW(widget_);
        WebKitSettings* settings = webkit_web_view_get_settings(view);
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        // With start alignment the margins and size request set in ApplyFrame decide where the
        // view sits; the default alignment would stretch it over the overlay.
        gtk_widget_set_halign(widget_, GTK_ALIGN_START);
        gtk_widget_set_valign(widget_, GTK_ALIGN_START);
        gtk_widget_set_visible(widget_, FALSE);
        // The handlers get a bare pointer to this object, so they must be disconnected before it
        // goes.
        g_signal_connect(widget_, "load-changed", G_CALLBACK(LoadChanged), this);
        g_signal_connect(widget_, "load-failed", G_CALLBACK(LoadFailed), this);
        g_signal_connect(widget_, "web-process-terminated", G_CALLBACK(ProcessEnded), this);
        cancellable_ = g_cancellable_new();
        gtk_overlay_add_overlay(GTK_OVERLAY(service_.window_.Internals().overlay), widget_);
        ApplyFrame();
    }

    ~View() override {
        // Scripts still running finish later with a cancelled error, by which ScriptDone knows not
        // to touch this object.
        g_cancellable_cancel(cancellable_);
        g_object_unref(cancellable_);
        // Disconnected before loading is stopped, so that signals raised by the stop do not reach
        // a view being destroyed.
        g_signal_handlers_disconnect_by_data(widget_, this);
        webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(widget_));
        gtk_overlay_remove_overlay(GTK_OVERLAY(service_.window_.Internals().overlay), widget_);
        g_object_unref(widget_);
        // Forget calls Describe on this view, which works here because the members still exist
        // while the destructor body runs.
        service_.Forget(this);
    }

    void Load(const std::string& url) override {
        url_ = url;
        failed_ = false;
        if (!fileAccess_ && url.rfind("file:", 0) == 0) {
            service_.log_.Error("web view: file access is off; the page failed: " + url);
            // Both events go through the queue in this order, so the caller sees a refused page as
            // started and then finished with -1, and neither arrives from inside Load.
            service_.Queue({this, [this, url] { events_.PageStarted(url); }});
            service_.Queue({this, [this, url] { events_.PageFinished(-1, url); }});
            return;
        }
        // WebKit gets the mapped address, while url_ keeps the one the caller gave.
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(widget_), service_.Mapped(url).c_str());
    }
    void StopLoading() override { webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(widget_)); }
    void Show(const WebViewTransition& t) override { Transition(true, t); }
    void Hide(const WebViewTransition& t) override { Transition(false, t); }
    void SetFrame(const Rect& pixels) override {
        frame_ = pixels;
        ApplyFrame();
    }
    void SetShowToolbar(bool, bool) override {} // the desktop view has no toolbar
    void SetBackgroundColor(const Color& c) override {
        const GdkRGBA colour{c.r, c.g, c.b, c.a};
        webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(widget_), &colour);
    }
    // The flag is read by Load for file addresses; the WebKit setting governs what a file page may
    // itself read from other file addresses.
    void SetAllowFileAccess(bool allow) override {
        fileAccess_ = allow;
        WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(widget_));
        webkit_settings_set_allow_file_access_from_file_urls(settings, allow);
    }
    void EvaluateJavaScript(const std::string& script, ScriptCompletion completion) override {
        ++scriptsRun_;
        // Ownership passes through the C callback's data pointer; ScriptDone takes it back and
        // frees it on every path, the cancelled one included.
        auto* call = new ScriptCall{this, std::move(completion)};
        const std::string wrapped = Wrapped(script);
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(widget_), wrapped.c_str(),
                                            static_cast<gssize>(wrapped.size()), nullptr, nullptr, cancellable_,
                                            ScriptDone, call);
    }

    // Fades, once a frame.
    void Tick(double now) {
        // Zero means that no fade is running.
        if (fadeEnd_ == 0) return;
        const double left = fadeEnd_ - now;
        if (left > 0) {
            // The share of the fade that has passed: with a duration of 2 and 0.5 left, f is 0.75,
            // which gives opacity 0.75 when showing and 0.25 when hiding.
            const double f = fadeDuration_ > 0 ? 1 - left / fadeDuration_ : 1;
            gtk_widget_set_opacity(widget_, showing_ ? f : 1 - f);
            return;
        }
        // Cleared before the completion runs, so a new fade started from the completion is not
        // wiped out.
        fadeEnd_ = 0;
        gtk_widget_set_opacity(widget_, 1);
        gtk_widget_set_visible(widget_, showing_);
        if (onComplete_) {
            // Moved to a local first, because the completion may call Show or Hide, which assign
            // onComplete_ while the function is still running.
            auto done = std::move(onComplete_);
            onComplete_ = nullptr;
            done();
        }
    }

    // One line on the view's state for diagnostics; text beyond 511 characters is cut off.
    [[nodiscard]] std::string Describe() const {
        char line[512];
        std::snprintf(line, sizeof line,
                      "%s, %s, frame (%g, %g, %g, %g), pages finished %d (last status %d), scripts %d run, %d answered%s%s",
                      url_.c_str(), showing_ ? "shown" : "hidden", frame_.x, frame_.y, frame_.width, frame_.height,
                      finished_, lastStatus_, scriptsRun_, scriptsAnswered_, lastResult_.empty() ? "" : ", last answer ",
                      lastResult_.c_str());
        return line;
    }

private:
    struct ScriptCall {
        View* view;
        ScriptCompletion completion;
    };

    // Starts a fade that Tick carries on, or switches at once when no fade is asked for or its
    // duration is not positive. A transition begun during a fade replaces it, and the earlier
    // completion is dropped uncalled.
    void Transition(bool show, const WebViewTransition& t) {
        showing_ = show;
        onComplete_ = nullptr;
        if (t.fade && t.duration > 0) {
            if (show) {
                // Made transparent before it is made visible, so the page does not flash at full
                // opacity. When hiding, the widget stays visible until Tick ends the fade.
                gtk_widget_set_opacity(widget_, 0);
                gtk_widget_set_visible(widget_, TRUE);
            }
            fadeDuration_ = t.duration;
            fadeEnd_ = Now() + t.duration;
            onComplete_ = t.onComplete;
            return;
        }
        fadeEnd_ = 0;
        gtk_widget_set_opacity(widget_, 1);
        gtk_widget_set_visible(widget_, show);
        // Queued, so the completion does not run inside the caller's own Show or Hide.
        if (t.onComplete) service_.Queue({this, t.onComplete});
    }

    void ApplyFrame() {
        const DesktopWindow::Impl& w = service_.window_.Internals();
        const int width = gtk_widget_get_width(w.overlay), height = gtk_widget_get_height(w.overlay);
        // A frame without a positive width and height, like the initial one, means the whole
        // overlay.
        const bool whole = frame_.width <= 0 || frame_.height <= 0;
        // The inner max keeps the upper bound from dropping below 0 while the overlay has no size
        // yet, since clamp needs ordered bounds. In an overlay 800 wide, a frame at x 700 with
        // width 200 stays at 700 and is cut to 100.
        const int x = whole ? 0 : std::clamp(static_cast<int>(frame_.x), 0, std::max(0, width - 1));
        const int y = whole ? 0 : std::clamp(static_cast<int>(frame_.y), 0, std::max(0, height - 1));
        const int fw = whole ? width : std::min(static_cast<int>(frame_.width), width - x);
        const int fh = whole ? height : std::min(static_cast<int>(frame_.height), height - y);
        gtk_widget_set_margin_start(widget_, x);
        gtk_widget_set_margin_top(widget_, y);
        gtk_widget_set_size_request(widget_, std::max(1, fw), std::max(1, fh));
    }

    // Reports the address WebKit ended on, which may differ from the requested one after a
    // redirect. The status is -1 for a failed load, 0 for a file page or when there is no
    // response, and otherwise the server's code, so a delivered 404 page reports 404 and not -1.
    void Finished(bool failed) {
        const std::string url = service_.Unmapped(webkit_web_view_get_uri(WEBKIT_WEB_VIEW(widget_))
                                                      ? webkit_web_view_get_uri(WEBKIT_WEB_VIEW(widget_))
                                                      : url_);
        int status = -1;
        if (!failed) {
            status = 0;
            WebKitWebResource* main = webkit_web_view_get_main_resource(WEBKIT_WEB_VIEW(widget_));
            WebKitURIResponse* response = main ? webkit_web_resource_get_response(main) : nullptr;
            if (response && url.rfind("file:", 0) != 0) status = static_cast<int>(webkit_uri_response_get_status_code(response));
        }
        ++finished_;
        lastStatus_ = status;
        service_.Queue({this, [this, status, url] { events_.PageFinished(status, url); }});
    }

    static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<View*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            const char* uri = webkit_web_view_get_uri(view);
            const std::string url = self->service_.Unmapped(uri ? uri : self->url_);
            self->service_.Queue({self, [self, url] { self->events_.PageStarted(url); }});
        } else if (event == WEBKIT_LOAD_FINISHED) {
            // LoadFailed has already set the flag if this load went wrong; it is reset here so
            // that the next load starts without it.
            self->Finished(self->failed_);
            self->failed_ = false;
        }
    }
    static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
        auto* self = static_cast<View*>(data);
        // Only marked here: the finished event that follows reports the failure, so queuing
        // PageFinished here as well would report it twice.
        self->failed_ = true;
        self->service_.log_.Error(std::string("web view: the page failed: ") + (uri ? uri : "") + ": " +
                                  (error ? error->message : "no reason given"));
        return FALSE; // WebKit still reports the load finished
    }
    // Queues PageFinished itself instead of waiting for a load event. It can run after the page
    // has already finished, in which case the view reports a second end, with status -1.
    static void ProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
        auto* self = static_cast<View*>(data);
        const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED              ? "crashed"
                          : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory"
                                                                               : "was ended";
        self->service_.log_.Error(std::string("web view: the page's web process ") + why + "; the page failed: " + self->url_);
        self->failed_ = false;
        ++self->finished_;
        self->lastStatus_ = -1;
        const std::string url = self->url_;
        self->service_.Queue({self, [self, url] { self->events_.PageFinished(-1, url); }});
    }
    static void ScriptDone(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        // Checked before call->view is read, since that pointer may already dangle.
        if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            g_error_free(error); // the view is gone: nothing of it may be touched
            return;
        }
        View* self = call->view;
        ScriptResult answer;
        if (error) {
            // "0" stands for success, so an error whose own code is 0 is reported as "1".
            answer.resultCode = std::to_string(error->code == 0 ? 1 : error->code);
            answer.data = error->message;
            g_error_free(error);
        } else {
            answer.resultCode = "0";
            // The wrapper has already turned the value into text, so this yields the JSON itself,
            // such as 2 or {"a":1}.
            char* text = value ? jsc_value_to_string(value) : nullptr;
            answer.data = text ? text : "";
            g_free(text);
        }
        if (value) g_object_unref(value);
        ++self->scriptsAnswered_;
        self->lastResult_ = answer.resultCode + " \"" + answer.data.substr(0, 80) + "\"";
        if (!call->completion) return;
        ScriptCompletion completion = std::move(call->completion);
        // The answer is copied into the queued call, and Forget discards that call if the view is
        // destroyed before Poll delivers it.
        self->service_.Queue({self, [completion, answer] { completion(answer); }});
    }

    GtkWebViewService& service_;
    WebViewEvents& events_;
    GtkWidget* widget_ = nullptr;
    GCancellable* cancellable_ = nullptr;
    Rect frame_{0, 0, 0, 0};
    std::string url_;
    bool fileAccess_ = false;
    bool failed_ = false;
    bool showing_ = false;
    // The end is a time on the clock of Now(), the duration is in seconds.
    double fadeEnd_ = 0, fadeDuration_ = 0;
    std::function<void()> onComplete_;
    int finished_ = 0, lastStatus_ = 0, scriptsRun_ = 0, scriptsAnswered_ = 0;
    std::string lastResult_;

    // Lets Poll call the private ApplyFrame.
    friend class GtkWebViewService;
};

GtkWebViewService::GtkWebViewService(DesktopWindow& window, Settings settings, const Log& log)
    : window_(window), settings_(std::move(settings)), log_(log) {}

GtkWebViewService::~GtkWebViewService() = default;

// The caller owns the view; the service keeps a bare pointer that the view's destructor removes.
// The events object is held by reference and must outlive the view.
std::unique_ptr<WebViewNative> GtkWebViewService::CreateView(WebViewEvents& events) {
    auto view = std::make_unique<View>(*this, events);
    live_.push_back(view.get());
    return view;
}

void GtkWebViewService::Queue(Pending pending) { queue_.push_back(std::move(pending)); }

void GtkWebViewService::Forget(View* view) {
    // Kept so that DescribeLatest still has something to tell once no view is left.
    latest_ = view->Describe() + ", destroyed";
    live_.erase(std::remove(live_.begin(), live_.end(), view), live_.end());
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [view](const Pending& p) { return p.view == view; }),
                 queue_.end());
    // These entries are blanked rather than erased because Poll may be walking this list by index
    // while a call destroys the view.
    for (Pending& p : delivering_) {
        if (p.view == view) p.view = nullptr;
    }
}

void GtkWebViewService::Poll() {
    const double now = Now();
    for (std::size_t i = 0; i < live_.size(); ++i) {
        live_[i]->Tick(now);
        live_[i]->ApplyFrame(); // the window may have been resized
    }
    delivering_.clear();
    // Calls queued during delivery land in the now empty queue_ and wait for the next Poll, so a
    // callback that queues more work cannot keep this loop going.
    std::swap(delivering_, queue_);
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        if (!delivering_[i].view) continue;
        auto call = std::move(delivering_[i].call);
        call(); // may destroy views, which clears their later entries
    }
    delivering_.clear();
}

std::string GtkWebViewService::DescribeLatest() const {
    return live_.empty() ? latest_ : live_.back()->Describe();
}

// Replaces a matching prefix and keeps the rest: with "A/" mapped to "B/", "A/x" becomes "B/x".
// The first matching entry wins, and an address that matches none is returned unchanged.
std::string GtkWebViewService::Mapped(const std::string& url) const {
    for (const auto& [from, to] : settings_.addressMap) {
        if (url.rfind(from, 0) == 0) return to + url.substr(from.size());
    }
    return url;
}

// The reverse of Mapped, also taking the first match; when two entries share a target, the address
// comes back with the source of the earlier one.
std::string GtkWebViewService::Unmapped(const std::string& url) const {
    for (const auto& [from, to] : settings_.addressMap) {
        if (url.rfind(to, 0) == 0) return from + url.substr(to.size());
    }
    return url;
}
