#pragma once
// SimulatedWebViewService: web views without a browser, for tests and the demo.
//
// Each view keeps its state (URL, visibility, frame, background, toolbar, file access,
// the scripts it ran). A load fires page started at the next Poll() and page finished
// (status `pageStatus`) at the one after; a script's completion arrives at the next Poll()
// with the answer scripted for it. Records outlive the views, for assertions and printouts.
// Created by the host before its World and destroyed after it.

#include "platform/scene/Log.h"
#include "platform/services/WebView.h"

#include <memory>
#include <string>
#include <vector>

class SimulatedWebViewService final : public WebViewService {
public:
    struct ViewRecord {
        std::string url;                        // last URL loaded
        bool visible = false;                   // a new view is hidden
        Rect frame{0, 0, 0, 0};                 // the platform's default until set
        Color background = Color::White();
        bool toolbarShown = true;
        bool fileAccess = false;
        bool destroyed = false;
        int stops = 0;
        std::vector<std::string> loads;         // every URL loaded, in order
        std::vector<std::string> scripts;       // every script run, byte for byte
        std::vector<std::string> calls;         // every operation, in order ("Show", "SetFrame"...)
    };

    explicit SimulatedWebViewService(const Log* log = nullptr);
    ~SimulatedWebViewService() override;

    // Script. Scripts containing `part` complete with this answer; others with the default.
    int pageStatus = 200;
    void AnswerScripts(ScriptResult result);
    void AnswerScriptsContaining(std::string part, ScriptResult result);

    // Records: every view created, oldest first.
    [[nodiscard]] const std::vector<std::shared_ptr<ViewRecord>>& Views() const { return records_; }
    [[nodiscard]] const ViewRecord* Latest() const { return records_.empty() ? nullptr : records_.back().get(); }
    // One line of a view's state, for printouts.
    [[nodiscard]] static std::string Describe(const ViewRecord& view);

    // WebViewService.
    [[nodiscard]] std::unique_ptr<WebViewNative> CreateView(WebViewEvents& events) override;
    void Poll() override;

private:
    class View;
    friend class View;
    struct Answer {
        std::string part;
        ScriptResult result;
    };

    void Forget(View* view);
    [[nodiscard]] const Answer& AnswerFor(const std::string& script) const;

    const Log* log_;
    Answer default_{"", {"0", ""}};
    std::vector<Answer> answers_;
    std::vector<std::shared_ptr<ViewRecord>> records_;
    std::vector<View*> live_;
    std::vector<View*> pollSnapshot_;
};
