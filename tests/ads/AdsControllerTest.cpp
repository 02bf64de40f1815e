/*
 * Drives the ad controller through simulated game time and compares what a player would notice
 * with exact lists of stamped lines. Watch steps the world frame by frame, fires scripted calls at
 * their game times and records changes of the countdown panel, its text, the connectivity probes
 * and the request log. The tabled timelines leave the ad service unstarted, so requests are
 * refused and game time keeps running. Tests that need an ad to show call StartService after
 * Launch, since ads load once the start has been reported.
 */
#include "AdsApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Script = std::vector<std::pair<double, std::function<void()>>>;

// Counts attempts, not ads shown: the controller logs this line before it asks the wrapper, so a
// refused request counts too.
int Requests(const AdsApp& app) { return app.w.log.Logged("🔹 Showing interstitial ad..."); }

// What the player sees of the ad routines, one line per change, stamped with the game time
// since the watch began: "60 panel on", "60 text 3", "60 probe", "63 request". Runs
// `seconds` of game time, calling each step of `script` once its time is reached.
Lines Watch(AdsApp& app, double seconds, Script script = {}) {
    // The loop ends on game time, which stands still while an interstitial is on screen. A watch
    // that goes on past a successful show therefore never returns unless a script step or the
    // running service ends the ad.
    Lines lines;
    bool panel = app.rig.panel->ActiveSelf();
    std::string text = app.rig.text->text;
    // Starting from the present counts keeps probes and requests made before the watch out of the
    // result.
    int probes = app.Probes();
    int requests = Requests(app);
    const double start = app.w->time.time;
    std::size_t next = 0;
    for (;;) {
        // Taken before the frame, so a step at 0 runs ahead of the first frame. The end is tested
        // after the steps, so a step due exactly at `seconds` still runs, but no frame follows it.
        const double t = app.w->time.time - start;
        while (next < script.size() && script[next].first <= t) script[next++].second();
        if (t >= seconds) break;
        app.w.Frame(kDt);
        char stamp[32];
        // The stamp is read after the frame, so it names the time at which the change became
        // visible. %g drops trailing zeros, which is why whole seconds appear as "60" in the
        // expected lists.
        std::snprintf(stamp, sizeof stamp, "%g ", app.w->time.time - start);
        // Changes within one frame are listed as panel, text, probe, request, whatever order they
        // happened in. Expected lists must keep that order for lines with equal stamps.
        if (app.rig.panel->ActiveSelf() != panel) {
            panel = !panel;
            lines.push_back(stamp + std::string(panel ? "panel on" : "panel off"));
        }
        if (app.rig.text->text != text) {
            text = app.rig.text->text;
            lines.push_back(stamp + std::string("text ") + text);
        }
        // One line per count, so two probes in the same frame would give two lines and a doubled
        // call cannot hide.
        for (; probes < app.Probes(); ++probes) lines.push_back(stamp + std::string("probe"));
        for (; requests < Requests(app); ++requests) lines.push_back(stamp + std::string("request"));
    }
    return lines;
}

// GoogleTest builds a new fixture object for each test, so the AdsApp constructor clears the
// static time of the last ad each time and no cooldown leaks from one test to the next.
class AdsControllerTest : public ::testing::Test, protected AdsApp {};

TEST_F(AdsControllerTest, CreationSetsTheFrameRateAndALaterControllerRemovesItsOwnObject) {
    Launch();
    EXPECT_EQ(w->screen.targetFrameRate, 60);
    EXPECT_EQ(w->screen.vSyncCount, 0);
    EXPECT_EQ(AdsController::Instance.Get(), rig.controller);
    EXPECT_TRUE(rig.object->KeptAcrossLoads());

    const AdsRig first = rig;
    AdsRig second;
    // Values that differ from the controller's 60 and 0, so a second controller that applied its
    // own settings before removal would be noticed.
    w->screen.targetFrameRate = 30;
    w->screen.vSyncCount = 1;
    w->RegisterScene(1, [&](World& world) { second = AdsRig::Build(world, "Ads2"); });

    // The load at 30 falls in the middle of the first 60 s wait. A loop restarted by the load
    // would show its panel at 90, outside the 64 s watched; one that carries on shows it at 60.
    Lines lines = Watch(*this, 64, {{0, [&] { first.controller->StartDelayedAction(); }}, {30, [&] { w->LoadScene(1); }}});
    EXPECT_EQ(AdsController::Instance.Get(), first.controller);
    EXPECT_EQ(w->Find("Ads2"), nullptr);
    EXPECT_EQ(w.ads.StartCalls().size(), 1u) << "the wrapper is started once per run";
    EXPECT_EQ(w->screen.targetFrameRate, 30);
    EXPECT_EQ(w->screen.vSyncCount, 1);
    EXPECT_EQ(lines, (Lines{"60 panel on", "60 text 3", "60 probe", "61 text 2", "62 text 1", "63 panel off",
                            "63 probe", "63 request"}))
        << "the persistent controller's loop goes on across the load";
}

TEST_F(AdsControllerTest, PeriodicAndDelayedInterstitialsFollowTheirTimeline) {
    using Call = std::function<void(AdsController&)>;
    // The two kinds of call a script can make: start the periodic loop, or ask for one
    // interstitial after a delay in seconds.
    const Call loop = [](AdsController& c) { c.StartDelayedAction(); };
    auto after = [](float delay) { return Call([delay](AdsController& c) { c.ShowInterstitialAdTimer(delay); }); };
    struct Case {
        const char* name;
        int removeAds;
        double seconds;
        std::vector<std::pair<double, Call>> script;
        Lines expected;
    };
    // A cycle is a 60 s wait plus a 3 s countdown: the panel shows at 60, the request comes at 63,
    // and the next pair falls at 123 and 126. One probe belongs to the countdown and one to the
    // request, so with RemoveAds at 1 the probe at 60 stays and the one at 63 goes. The long
    // watches of 200 s prove absence: a loop that came back after a delayed request would show its
    // panel well before the end.
    const Case cases[] = {
        {"loop: countdown at 60, request at 63, next countdown at 123", 0, 127, {{0, loop}},
         {"60 panel on", "60 text 3", "60 probe", "61 text 2", "62 text 1", "63 panel off", "63 probe", "63 request",
          "123 panel on", "123 text 3", "123 probe", "124 text 2", "125 text 1", "126 panel off", "126 probe",
          "126 request"}},
        {"loop with ads removed: the countdown and its probe only", 1, 127, {{0, loop}},
         {"60 panel on", "60 text 3", "60 probe", "61 text 2", "62 text 1", "63 panel off", "123 panel on",
          "123 text 3", "123 probe", "124 text 2", "125 text 1", "126 panel off"}},
        {"a loop started twice runs once", 0, 64, {{0, loop}, {10, loop}},
         {"60 panel on", "60 text 3", "60 probe", "61 text 2", "62 text 1", "63 panel off", "63 probe", "63 request"}},
        {"a delayed request replaces the waiting loop", 0, 200, {{0, loop}, {10, after(5)}}, {"15 probe", "15 request"}},
        {"of two delayed requests only the second is made", 0, 100, {{0, after(5)}, {3, after(5)}},
         {"8 probe", "8 request"}},
        {"starting the loop while a delayed request is pending does nothing", 0, 200, {{0, after(5)}, {1, loop}},
         {"5 probe", "5 request"}},
        {"a loop started after the delayed request waits a full WTime", 0, 74, {{0, after(5)}, {10, loop}},
         {"5 probe", "5 request", "70 panel on", "70 text 3", "70 probe", "71 text 2", "72 text 1", "73 panel off",
          "73 probe", "73 request"}},
        {"stopping the loop mid-countdown lets the countdown finish, with no request", 0, 80,
         {{0, loop}, {61, after(10)}},
         {"60 panel on", "60 text 3", "60 probe", "61 text 2", "62 text 1", "63 panel off", "71 probe", "71 request"}},
    };
    // A new app per case gives each timeline its own world, preferences and log.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsApp app;
        // Stored before Launch, so the controller finds the value from its first frame on.
        app.w.prefs.SetInt("RemoveAds", c.removeAds);
        app.Launch(); // the service never starts: requests are refused silently and nothing freezes
        Script script;
        for (const auto& [t, call] : c.script) script.emplace_back(t, [&app, call] { call(*app.rig.controller); });
        EXPECT_EQ(Watch(app, c.seconds, script), c.expected);
    }
}

TEST_F(AdsControllerTest, AnInterstitialOnScreenHoldsTheLoopUntilItCloses) {
    Launch();
    StartService();
    rig.controller->StartDelayedAction();
    // The request at 63 shows the ad and freezes game time. The watch has to stop exactly there,
    // because a longer one would wait for game time that no longer moves.
    Lines lines = Watch(*this, 63);
    ASSERT_EQ(lines.back(), "63 request");
    ASSERT_EQ(w->time.timeScale, 0.0f) << "the first interstitial shows";

    const double shownAt = Now();
    RunFor(10);
    w.ads.CloseInterstitial();
    w.Frame(kDt);
    const double closedAt = Now();
    // Ten seconds of frames plus the single frame that delivers the close, at a quarter of a
    // second per frame.
    EXPECT_EQ(closedAt, shownAt + 10.25);
    // Game time did not move while the ad was up, so the 60 s wait still begins at the request
    // even though over 10 s of real time went by.
    Lines next = Watch(*this, 60);
    EXPECT_EQ(next.front(), "60 panel on") << "the next countdown comes 60 s of game time after the request";
    // With the time scale back at 1, real time and game time advance together again.
    EXPECT_EQ(Now(), closedAt + 60);
}

TEST_F(AdsControllerTest, RemoveAdsStopsInterstitialsAtOnceAndLeavesRewardedAdsAndTheBanner) {
    Launch();
    StartService();
    // The launch may already have probed, so the check below compares with this count instead of
    // zero.
    const int probes = Probes();
    rig.controller->NoAds();
    EXPECT_EQ(w.prefs.GetInt("RemoveAds", 0), 1);
    EXPECT_EQ(w.prefs.SaveCount(), 0) << "no explicit save";

    // Emptied so that the comparisons below see just the lines of the calls that follow.
    w.log.Clear();
    rig.controller->ShowInterstitialAd();
    EXPECT_TRUE(w.log.lines.empty());
    EXPECT_EQ(Probes(), probes);
    EXPECT_EQ(Newest(Format::Interstitial).shows, 0);
    EXPECT_TRUE(Newest(Format::Banner).visible) << "the banner on screen stays";

    // The reward reaches the controller during the next frame, which is why a frame runs between
    // the grant and the check.
    rig.controller->TestReward();
    w.ads.GrantReward();
    w.Frame(kDt);
    EXPECT_EQ(w.log.Texts(), (Lines{"🔹 Showing rewarded ad...", "✅ Reward triggered"}));
}

TEST_F(AdsControllerTest, RequestProbesThenLogsThenAsksTheWrapperEvenWhenItRefuses) {
    Launch();
    StartService();
    // Without the free first entry the cooldown applies, and less than a second has passed since
    // launch, so the wrapper has to refuse.
    rig.mediation->firstEntry = false;
    const int probes = Probes();
    w.log.Clear();
    rig.controller->ShowInterstitialAd();
    EXPECT_EQ(Probes(), probes + 1);
    EXPECT_EQ(w.log.Texts(), (Lines{"🔹 Showing interstitial ad...", "Interstitial cooldown active"}));
}

TEST_F(AdsControllerTest, WithoutAWrapperTheControllerSaysSoOnceAndItsRequestsOnlyLog) {
    // The last argument leaves the wrapper off the ad object, while the checker stays in the
    // scene.
    Launch({}, true, false);
    EXPECT_EQ(w.log.Count(LogLevel::Error, "AdsController on 'Ads': no AdsMediation"), 1);
    EXPECT_TRUE(w.ads.StartCalls().empty());
    EXPECT_EQ(w->screen.targetFrameRate, 60);

    rig.controller->ShowInterstitialAd();
    rig.controller->TestReward();
    rig.controller->_ShowBannerAds(true);
    rig.controller->changeBanner(Place::BottomCenter);
    w.Frame(kDt);
    EXPECT_EQ(w.log.Logged("🔹 Showing interstitial ad..."), 1);
    EXPECT_EQ(w.log.Logged("🔹 Showing rewarded ad..."), 1);
    EXPECT_EQ(w.log.Logged("🔹 Show Banner: True"), 1);
    EXPECT_TRUE(w.ads.Ads().empty());
    // Still the single error from launch: none of the four calls above added another.
    EXPECT_EQ(w.log.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(AdsControllerTest, MissingCountdownPanelOrTextIsAnEngineErrorAndTheLoopGoesOn) {
    struct Case {
        const char* name;
        bool panel;
        bool text;
        const char* missing;
    };
    for (Case c : {Case{"no panel", false, true, "SceneObject"}, Case{"no text", true, false, "Text"}}) {
        SCOPED_TRACE(c.name);
        AdsApp app;
        // The references are cleared while the scene is being built, before the first frame runs.
        app.Launch([&](World&, AdsRig& r) {
            if (!c.panel) r.controller->countdownPanel = nullptr;
            if (!c.text) r.controller->countdownText = nullptr;
        });
        app.rig.controller->StartDelayedAction();
        // Long enough for two cycles, with countdowns due at 60 and then about a minute later. A
        // third cannot begin before 180, so the expected counts are exactly 2.
        app.RunFor(130);
        EXPECT_EQ(app.w.log.Count(LogLevel::Error, c.missing), 2) << "one error a cycle";
        EXPECT_EQ(app.w.log.Count(LogLevel::Error, "AdsController on 'Ads'"), 2);
        EXPECT_EQ(Requests(app), 2) << "each cycle still requests its interstitial";
        // The service was never started, so no ad could freeze the game; a scale other than 1
        // would come from the failed countdown.
        EXPECT_EQ(app.w->time.timeScale, 1.0f);
    }
}

} // namespace
