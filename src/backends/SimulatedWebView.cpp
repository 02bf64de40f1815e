/*
 * Stands in for a browser: each view writes what it is told into a record and answers later,
 * through calls queued with the number of polls they wait. Poll() first counts down the queues of
 * all live views and then runs what is due, so a call queued by a callback waits for a later
 * Poll(). Service and view share ownership of the record, while live_ holds plain pointers that a
 * view removes on destruction; a service destroyed first detaches its views instead.
 */
#include "backends/SimulatedWebView.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>

namespace {
std::string FormatRect(const Rect& r) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", r.x, r.y, r.width, r.height);
    return buf;
}
} // namespace

class SimulatedWebViewService::View final : public WebViewNative {
public:
    View(SimulatedWebViewService* service, WebViewEvents& events, std::shared_ptr<ViewRecord> record)
        : service_(service), events_(events), record_(std::move(record)) {}
    ~View() override {
        record_->destroyed = true;
        record_->visible = false;
        if (service_) service_->Forget(this);
    }

    void Load(const std::string& url) override {
        Note("Load " + url);
        record_->url = url;
        record_->loads.push_back(url);
        // Page started at the next poll, page finished at the one after.
        pending_.push_back({1, [this, url] { events_.PageStarted(url); }});
        // Read now, not when the page finishes, so changing pageStatus affects later loads only. A
        // detached view has no service to ask and uses 200.
        int status = service_ ? service_->pageStatus : 200;
        pending_.push_back({2, [this, url, status] { events_.PageFinished(status, url); }});
    }
    // Only recorded: page events already queued by Load() still arrive.
    void StopLoading() override {
        Note("StopLoading");
        ++record_->stops;
    }
    void Show(const WebViewTransition& t) override {
        Note("Show");
        record_->visible = true;
        Complete(t);
    }
    void Hide(const WebViewTransition& t) override {
        Note("Hide");
        record_->visible = false;
        Complete(t);
    }
    void SetFrame(const Rect& pixels) override {
        Note("SetFrame " + FormatRect(pixels));
        record_->frame = pixels;
    }
    void SetShowToolbar(bool show, bool) override {
        Note(show ? "ShowToolbar" : "HideToolbar");
        record_->toolbarShown = show;
    }
    void SetBackgroundColor(const Color& c) override {
        char buf[128];
        std::snprintf(buf, sizeof buf, "SetBackgroundColor (%g, %g, %g, %g)", c.r, c.g, c.b, c.a);
        Note(buf);
        record_->background = c;
    }
    void SetAllowFileAccess(bool allow) override {
        Note(allow ? "AllowFileAccess" : "DenyFileAccess");
        record_->fileAccess = allow;
    }
    void EvaluateJavaScript(const std::string& script, ScriptCompletion completion) override {
        Note("EvaluateJavaScript");
        record_->scripts.push_back(script);
        if (!completion) return;
        // Copied now, so answers scripted after this call do not change it and the queued call
        // needs no service.
        ScriptResult r = service_ ? service_->AnswerFor(script).result : ScriptResult{"0", ""};
        pending_.push_back({1, [completion, r] { completion(r); }});
    }

    void Tick() {
        for (auto& p : pending_) --p.polls;
    }
    // Runs the oldest due call, if any; a due call never waits behind one that is not (a
    // completion asked for during a load comes before the page finishes). The call may
    // destroy this view.
    bool RunNextDue() {
        auto due = std::find_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.polls <= 0; });
        if (due == pending_.end()) return false;
        // Moved out and erased before it runs, because the call may queue more or destroy this
        // view together with pending_. For the same reason nothing after call() may touch a
        // member.
        auto call = std::move(due->call);
        pending_.erase(due);
        call();
        return true;
    }
    void Detach() { service_ = nullptr; }

private:
    struct Pending {
        int polls; // polls to wait
        std::function<void()> call;
    };
    void Note(std::string call) {
        // A detached view no longer logs but still keeps its record. The log line comes first
        // because the text is moved away below.
        if (service_ && service_->log_) service_->log_->Info("[web view] " + call);
        record_->calls.push_back(std::move(call));
    }
    // The transition is instant here; its completion still comes from the frame loop.
    void Complete(const WebViewTransition& t) {
        if (t.onComplete) pending_.push_back({1, t.onComplete});
    }

    SimulatedWebViewService* service_;
    WebViewEvents& events_;
    std::shared_ptr<ViewRecord> record_;
    std::deque<Pending> pending_;
};

SimulatedWebViewService::SimulatedWebViewService(const Log* log) : log_(log) {}

SimulatedWebViewService::~SimulatedWebViewService() {
    // Views may outlive the service; without this their destructors would call Forget() on a dead
    // object.
    for (View* v : live_) v->Detach();
}

void SimulatedWebViewService::AnswerScripts(ScriptResult result) { default_ = {"", std::move(result)}; }

void SimulatedWebViewService::AnswerScriptsContaining(std::string part, ScriptResult result) {
    answers_.push_back({std::move(part), std::move(result)});
}

const SimulatedWebViewService::Answer& SimulatedWebViewService::AnswerFor(const std::string& script) const {
    // Newest first, so a later answer overrides an earlier one: with "title" added before
    // "document.title", a script containing "document.title" gets the second answer.
    for (auto it = answers_.rbegin(); it != answers_.rend(); ++it) {
        if (script.find(it->part) != std::string::npos) return *it;
    }
    return default_;
}

// The view keeps a reference to events, which must therefore outlive it.
std::unique_ptr<WebViewNative> SimulatedWebViewService::CreateView(WebViewEvents& events) {
    auto record = std::make_shared<ViewRecord>();
    records_.push_back(record);
    auto view = std::make_unique<View>(this, events, record);
    live_.push_back(view.get());
    if (log_) log_->Info("[web view] created, hidden");
    return view;
}

void SimulatedWebViewService::Forget(View* view) { std::erase(live_, view); }

void SimulatedWebViewService::Poll() {
    if (live_.empty()) return;
    // A callback may destroy views or create new ones; work from a snapshot and re-check.
    // The snapshot's buffer is kept, so a steady frame allocates nothing.
    std::vector<View*>& views = pollSnapshot_;
    views.assign(live_.begin(), live_.end());
    for (View* v : views) {
        if (std::find(live_.begin(), live_.end(), v) != live_.end()) v->Tick();
    }
    for (View* v : views) {
        // Looked up again before each call, since the previous one may have destroyed this view or
        // another in the snapshot; the pointer is only compared until it is known to be live.
        while (std::find(live_.begin(), live_.end(), v) != live_.end() && v->RunNextDue()) {
        }
    }
}

std::string SimulatedWebViewService::Describe(const ViewRecord& v) {
    // The destructor also clears visible, so destroyed is tested first; otherwise such a view
    // would print as hidden.
    std::string s = v.destroyed ? "destroyed" : (v.visible ? "shown" : "hidden");
    s += ", url " + (v.url.empty() ? std::string("none") : v.url);
    s += ", frame " + FormatRect(v.frame);
    char bg[128];
    std::snprintf(bg, sizeof bg, ", background (%g, %g, %g, %g)", v.background.r, v.background.g, v.background.b,
                  v.background.a);
    s += bg;
    s += v.toolbarShown ? ", toolbar shown" : ", toolbar hidden";
    s += v.fileAccess ? ", file access" : "";
    s += ", scripts run " + std::to_string(v.scripts.size());
    return s;
}
