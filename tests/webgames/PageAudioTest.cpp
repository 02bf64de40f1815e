/*
 * Runs a table of page audio operations against a simulated web view, each row stating what is
 * handed over and what is logged. One test derives the expected log from the rows while the view
 * is live, the next runs the same rows with a view that was never set or is destroyed, and the
 * last overlaps several calls. Time moves only through explicit frames, which separates lines
 * logged during a call from those of a later callback.
 */
#include "WebGameApp.h"

#include "webgames/PageAudio.h"
#include "webgames/PageScripts.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Must stay above kOperations: namespace-scope objects in one file are initialised in order of
// definition, and the last row copies this string and builds its log line from it.
const std::string kReloadUrl = "https://games.test/play?id=7";

// One row drives both table tests. An empty script marks a page replacement, which then needs
// load; an empty info or completion means that no such line is expected.
struct Operation {
    const char* name;
    void (*call)(const Ref<WebView>& view, const Log& log);
    std::string_view script;    // handed to the view; empty for a page replacement
    std::string load;           // the URL a page replacement loads
    std::string info;           // logged right after handing over
    std::string completion;     // logged when the page reports back (answer "R7", data "D7")
    bool testsForView = true;   // false: the caller must hold a live view
};

// The lambda in the last row binds the extra URL argument; it captures nothing, which is what lets
// it convert to the plain function pointer in call.
const Operation kOperations[] = {
    {"MuteScratchGame", PageAudio::MuteScratchGame, PageScripts::suspend_vm_audio, "", "",
     "Mute command sent. Result: R7"},
    {"UnmuteScratchGame", PageAudio::UnmuteScratchGame, PageScripts::resume_vm_audio, "", "",
     "Unmute command sent. Result: R7", false},
    {"PauseWebViewAudio", PageAudio::PauseWebViewAudio, PageScripts::pause_page_audio, "",
     "✅ WebView audio + AudioContext paused", ""},
    {"PauseAndMuteWebViewAudio", PageAudio::PauseAndMuteWebViewAudio, PageScripts::pause_and_mute_page_audio, "",
     "Requested mute/pause on WebView audio", "EvaluateJavaScript callback: D7"},
    {"ResumeWebViewAudio", PageAudio::ResumeWebViewAudio, PageScripts::resume_page_media, "",
     "✅ WebView audio and iframes resumed", ""},
    {"MuteWebViewSound", PageAudio::MuteWebViewSound, PageScripts::mute_audio_context_gain, "", "🔇 WebView sound muted",
     ""},
    {"UnmuteWebViewSound", PageAudio::UnmuteWebViewSound, PageScripts::unmute_audio_context_gain, "",
     "🔊 WebView sound unmuted", ""},
    {"MuteWebViewAudio", PageAudio::MuteWebViewAudio, PageScripts::mute_media_elements, "", "", "", false},
    {"ForceStopWebGame", PageAudio::ForceStopWebGame, "", "about:blank",
     "✅ Web game forcibly stopped with about:blank", ""},
    {"ReloadLastGame", [](const Ref<WebView>& v, const Log& l) { PageAudio::ReloadLastGame(v, l, kReloadUrl); }, "",
     kReloadUrl, "🔁 Game reloaded: " + kReloadUrl, ""},
};

// A live view, shown and framed, with every script answered "R7" / "D7".
struct PageAudioWorld : WebViewWorld {
    Ref<WebView> view;
    const Rect frame{10, 20, 300, 400};

    // Showing and framing the view first gives it a state that an operation could disturb, so
    // hiding or reframing it would be noticed. The log is cleared last to leave just the
    // operation's own lines.
    PageAudioWorld() {
        views.AnswerScripts({"R7", "D7"});
        view = w->CreateObject("WebView").AddComponent<WebView>();
        view->Show(WebViewTransition{});
        view->SetFrame(frame);
        w.Frame(kDt);
        w.log.Clear();
    }
    // Runs `call` as a listener or hook would, so a missing view is reported, not thrown.
    void Guarded(const std::function<void()>& call) { w->Guard(nullptr, "test", call); }
};

TEST(PageAudioTest, WithALiveViewEachOperationHandsOverItsTextThenLogsAndTheCompletionComesNextFrame) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        PageAudioWorld world;
        world.Guarded([&] { op.call(world.view, world.w->log); });

        // The simulated view logs that a script ran but not its text, so the text is compared
        // through the view's record further down.
        Lines atOnce = {op.script.empty() ? "[web view] Load " + op.load : "[web view] EvaluateJavaScript"};
        if (!op.info.empty()) atOnce.push_back(op.info);
        EXPECT_EQ(world.w.log.Texts(), atOnce) << "handed over, then the info line, without waiting";

        const auto& record = world.View();
        if (op.script.empty()) {
            EXPECT_TRUE(record.scripts.empty());
            EXPECT_EQ(record.loads, Lines{op.load});
        } else {
            ASSERT_EQ(record.scripts.size(), 1u);
            EXPECT_EQ(record.scripts[0], op.script) << "byte for byte";
            EXPECT_TRUE(record.loads.empty());
        }

        // One frame is enough for a completion; the further ones would reveal a second line
        // arriving late.
        world.w.Frame(kDt);
        world.w.Frame(kDt);
        world.w.Frame(kDt);
        Lines all = atOnce;
        if (!op.completion.empty()) all.push_back(op.completion);
        EXPECT_EQ(world.w.log.Texts(), all);
        EXPECT_TRUE(record.visible) << "visibility is not touched";
        EXPECT_EQ(record.frame, world.frame);
    }
}

TEST(PageAudioTest, WithoutALiveViewOnlyPauseAndMuteWarnsAndTheTwoUntestedOnesReportTheMissingView) {
    for (bool destroyed : {false, true}) {
        for (const Operation& op : kOperations) {
            SCOPED_TRACE(std::string(op.name) + (destroyed ? ", view destroyed" : ", view never set"));
            PageAudioWorld world;
            Ref<WebView> view;
            if (destroyed) {
                view = world.view;
                // Destroying the owner leaves the copied reference pointing at a dead view, which
                // must behave like one that was never filled.
                world.w->Destroy(world.view->Owner());
            }
            world.Guarded([&] { op.call(view, world.w->log); });
            world.w.Frame(kDt);

            if (std::string_view(op.name) == "PauseAndMuteWebViewAudio") {
                EXPECT_EQ(world.w.log.Texts(), Lines{"WebView is null — cannot mute audio"});
                EXPECT_EQ(world.w.log.Count(LogLevel::Warning, "WebView is null"), 1);
            } else if (!op.testsForView) {
                // These rows use the view without testing it, so Guarded turns the failure into
                // one error line. Its mention of WebView is checked, not its full wording.
                ASSERT_EQ(world.w.log.lines.size(), 1u);
                EXPECT_EQ(world.w.log.lines[0].level, LogLevel::Error);
                EXPECT_NE(world.w.log.lines[0].text.find("WebView"), std::string::npos) << world.w.log.lines[0].text;
            } else {
                EXPECT_TRUE(world.w.log.lines.empty());
            }
            // The service keeps its record of a destroyed view, so both cases can still show that
            // nothing was handed over.
            EXPECT_TRUE(world.View().scripts.empty());
            EXPECT_TRUE(world.View().loads.empty());
        }
    }
}

TEST(PageAudioTest, OverlappingCallsEachGetTheirOwnCompletionAtTheNextFrameEvenWhileAPageLoads) {
    PageAudioWorld world;
    // Answers chosen by script content win over the general R7 set in the constructor, so each
    // completion can be matched to its own call.
    world.views.AnswerScriptsContaining("suspend()", {"muted", ""});
    world.views.AnswerScriptsContaining("resume()", {"unmuted", ""});
    PageAudio::ReloadLastGame(world.view, world.w->log, kReloadUrl);
    PageAudio::MuteScratchGame(world.view, world.w->log);
    PageAudio::UnmuteScratchGame(world.view, world.w->log);
    world.w.log.Clear();

    world.w.Frame(kDt);
    EXPECT_EQ(world.w.log.Texts(), (Lines{"Mute command sent. Result: muted", "Unmute command sent. Result: unmuted"}));
}

} // namespace
