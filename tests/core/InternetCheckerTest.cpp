/*
 * Checks how the connectivity checker turns HTTP probe results into a shown or hidden panel, with
 * a simulated world in place of a real network. A test scripts the answer for an address, loads a
 * scene, then advances frames, during which the probe goes out and its result reaches the panel
 * and the log. With the service's autoComplete off, requests stay in flight until the test
 * completes them by hand, so it can look at the panel in between and choose the order of the
 * results.
 */
#include "core/InternetChecker.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Serves as the key between script and probe: an answer registered under this string reaches the
// checker only because its testURL is set to the same string.
constexpr const char* kProbe = "https://probe.test/";

class InternetCheckerTest : public ::testing::Test {
protected:
    TestWorld w;
    // These pointers stay null until the scene builder runs, so a test may use them only after
    // Launch.
    InternetChecker* checker = nullptr;
    SceneObject* panel = nullptr;
    Button* retry = nullptr;

    // A scene with the checker, its panel (scene-set active or not) and retry button.
    void Launch(bool panelActive = false, float timeout = 3.0f) {
        // The parameters are captured by value because the world keeps the builder, which may run
        // again after Launch has returned.
        w->RegisterScene(0, [=, this](World& world) {
            SceneObject& host = world.CreateObject("Connectivity");
            panel = &world.CreateObject("NoInternetPanel", &host);
            retry = &world.CreateObject("RetryButton", panel).AddComponent<Button>();
            panel->SetActive(panelActive);
            // Filling the fields after AddComponent is early enough: the first probe goes out in
            // the first frame, and LoadSceneNow runs none.
            checker = &host.AddComponent<InternetChecker>();
            checker->noInternetPanel = panel;
            checker->retryButton = retry;
            checker->testURL = kProbe;
            checker->timeout = timeout;
        });
        w->LoadSceneNow(0);
    }
    int InfoCount(const std::string& text) const { return w.log.Count(LogLevel::Info, text); }
};

TEST_F(InternetCheckerTest, FailedProbeAtStartShowsThePanelAndRetryHidesItAtOnce) {
    w.http.AnswerError(kProbe, "Could not connect to server");
    Launch();
    w.Run(0.1);
    EXPECT_TRUE(panel->ActiveSelf());
    // Comparing the whole list also rules out a second "No Internet" line or a stray "Internet
    // OK".
    EXPECT_EQ(w.log.Texts(LogLevel::Info), std::vector<std::string>{"No Internet"});
    ASSERT_EQ(w.http.Requests().size(), 1u);
    EXPECT_EQ(w.http.Requests()[0].timeoutSeconds, 3);

    w.http.AnswerText(kProbe, "<html></html>");
    // Holds the second probe in flight, so the panel hidden right after the click can only be the
    // work of the click, not of a result.
    w.http.autoComplete = false;
    ASSERT_TRUE(retry->Click());
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden while the new probe is in flight";
    w.Run(0.1);
    EXPECT_FALSE(panel->ActiveSelf());
    w.http.CompleteAll();
    w.Run(0.1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(InfoCount("Internet OK"), 1);
}

// The server does answer here, but status 503 is treated like a failed connection.
TEST_F(InternetCheckerTest, HttpErrorStatusCountsAsNoInternet) {
    w.http.AnswerError(kProbe, "HTTP/1.1 503 Service Unavailable", 503);
    Launch();
    w.Run(0.1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(InfoCount("No Internet"), 1);
}

// The panel starts shown, the opposite of what the "ok" answer leads to, so hiding it too early
// and never hiding it would both be noticed.
TEST_F(InternetCheckerTest, FirstProbeLeavesThePanelAsTheSceneSetsItUntilItCompletes) {
    w.http.autoComplete = false;
    w.http.AnswerText(kProbe, "ok");
    Launch(/*panelActive=*/true);
    w.Run(0.5);
    EXPECT_TRUE(panel->ActiveSelf());
    w.http.CompleteAll();
    w.Run(0.1);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(InternetCheckerTest, TimeoutIsTruncatedToWholeSeconds) {
    struct Case {
        float timeout;
        int seconds;
    };
    // 2.9 gives 2, where rounding would give 3. -1.5 gives 0, where truncation alone would give
    // -1, so negative values end at 0 as well.
    for (Case c : {Case{3.0f, 3}, Case{2.9f, 2}, Case{1.0f, 1}, Case{0.5f, 0}, Case{0.0f, 0}, Case{-1.5f, 0}}) {
        // A new world for each case starts with an empty request list, and the previous case's
        // checker is gone; a living first checker would make the next one remove itself.
        TestWorld fresh;
        fresh.http.AnswerText(kProbe, "ok");
        fresh->RegisterScene(0, [&](World& world) {
            SceneObject& host = world.CreateObject("Connectivity");
            auto& ic = host.AddComponent<InternetChecker>();
            ic.noInternetPanel = world.CreateObject("Panel", &host);
            ic.retryButton = world.CreateObject("Retry", &host).AddComponent<Button>();
            ic.testURL = kProbe;
            ic.timeout = c.timeout;
        });
        fresh->LoadSceneNow(0);
        fresh.Frame();
        ASSERT_EQ(fresh.http.Requests().size(), 1u);
        EXPECT_EQ(fresh.http.Requests()[0].timeoutSeconds, c.seconds) << "timeout " << c.timeout;
    }
}

TEST_F(InternetCheckerTest, TheProbeThatCompletesLastDecides) {
    w.http.autoComplete = false;
    w.http.AnswerError("https://slow.test/", "Operation timed out after 3000 milliseconds");
    w.http.AnswerText("https://fast.test/", "ok");
    Launch();
    // Possible only because Launch runs no frame: the address is read when the probe starts, not
    // when the scene is built.
    checker->testURL = "https://slow.test/";
    w.Frame(); // the first-frame probe goes to the slow address
    checker->testURL = "https://fast.test/";
    // Starts a second probe while the first is still in flight; neither cancels the other, so both
    // results arrive.
    checker->CheckAgain();

    w.http.Complete("https://fast.test/");
    w.Frame();
    EXPECT_FALSE(panel->ActiveSelf());
    w.http.Complete("https://slow.test/");
    w.Frame();
    EXPECT_TRUE(panel->ActiveSelf()) << "the slow failure completed last";
    EXPECT_EQ(w.log.Texts(LogLevel::Info), (std::vector<std::string>{"Internet OK", "No Internet"}));
}

TEST_F(InternetCheckerTest, SecondCheckerRemovesItsOwnComponentAndTheFirstServesLaterScenes) {
    w.http.AnswerText(kProbe, "ok");
    Launch();
    w.Frame();
    // Kept because the builder of scene 1 overwrites `checker` with the component that is about to
    // be removed.
    InternetChecker* first = checker;
    w->RegisterScene(1, [this](World& world) {
        SceneObject& host = world.CreateObject("Connectivity2");
        checker = &host.AddComponent<InternetChecker>();
        checker->testURL = kProbe;
    });
    // Only requests the change; the new scene is built during the following Frame.
    w->LoadScene(1);
    w.Frame();
    EXPECT_EQ(InternetChecker::Instance.Get(), first);
    SceneObject* second = w->Find("Connectivity2");
    ASSERT_NE(second, nullptr) << "only the component goes, the object stays";
    EXPECT_EQ(second->GetComponent<InternetChecker>(), nullptr);

    w.http.AnswerError(kProbe, "Could not resolve host");
    first->CheckAgain();
    w.Run(0.1);
    // The panel was built in scene 0 as a child of the first checker's object, so the pointer is
    // good here only because that object survives the scene change.
    EXPECT_TRUE(panel->ActiveSelf());
    w.http.AnswerText(kProbe, "ok");
    ASSERT_TRUE(retry->Click()) << "the first checker's button still works in the later scene";
    w.Run(0.1);
    EXPECT_FALSE(panel->ActiveSelf());
    // The three are the first-frame probe, CheckAgain and the click; a probe from the second
    // checker would make four.
    EXPECT_EQ(w.http.Requests().size(), 3u) << "the removed checker never probed";
}

TEST_F(InternetCheckerTest, ProbeStoppedWithItsObjectAbortsTheRequest) {
    w.http.autoComplete = false;
    Launch();
    w.Frame();
    ASSERT_EQ(w.http.InFlight(), 1u);
    // No frame runs between this and the checks, so the abort has to happen within Destroy itself.
    w->Destroy(checker->Owner());
    EXPECT_EQ(w.http.InFlight(), 0u);
    EXPECT_TRUE(w.http.Requests()[0].aborted);
}

} // namespace
