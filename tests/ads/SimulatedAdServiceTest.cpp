/*
 * Tests the simulated ad service itself, both running by its own clock and driven by a script. On
 * its own it turns Init, loads and shows into later events after set spans of real time, which the
 * tests check one frame before and at the due moment. The last tests cover delivery of the start
 * event: which subscribers hear it, and when a scripted outcome arrives.
 */
#include "AdsApp.h"

#include <gtest/gtest.h>

namespace {

// The service running on its own, as in the demo, under the real ad components.
class SimulatedAdServiceTest : public ::testing::Test, protected AdsApp {
protected:
    using Behaviour = SimulatedAdService::Behaviour;

    // The service gets its clock, behaviour and log before Launch, because Launch leads to Init
    // and the start delay counts from there.
    void LaunchOnItsOwn(Behaviour behaviour = {}) {
        w.ads.RunOnItsOwn(&w->time, behaviour);
        w.ads.SetLog(Log(&w.log));
        Launch();
    }
};

TEST_F(SimulatedAdServiceTest, OnItsOwnItStartsLoadsAndDisplaysTheBannerInRealTime) {
    LaunchOnItsOwn(); // starts 1 s after Init, ads ready 2 s after each load
    RunToRealTime(1);
    EXPECT_TRUE(w.ads.Started());
    EXPECT_EQ(Logged("✅ Ad service started"), 1);
    // Loading began at the start, at 1 s, and takes 2 s, so the ads become ready at 3 s.
    EXPECT_FALSE(Newest(Format::Interstitial).ready);

    RunToRealTime(3);
    EXPECT_TRUE(Newest(Format::Interstitial).ready);
    EXPECT_TRUE(Newest(Format::Rewarded).ready);
    EXPECT_EQ(Logged("[ads] banner shown at TopCenter"), 1);
    EXPECT_EQ(w.ads.Summary(), "banner: TopCenter, shown; interstitials shown: 0; rewarded ads shown: 0");

    rig.controller->_ShowBannerAds(false);
    EXPECT_EQ(Logged("[ads] banner hidden"), 1);
    EXPECT_EQ(w.ads.Summary(), "banner: TopCenter, hidden; interstitials shown: 0; rewarded ads shown: 0");
}

TEST_F(SimulatedAdServiceTest, OnItsOwnAnInterstitialClosesAfterItsSecondsOfRealTime) {
    Behaviour b;
    // Shown at 3 s, the ad closes at 7 s; at 6.75, one frame earlier, the game must still be
    // frozen.
    b.interstitialSeconds = 4;
    LaunchOnItsOwn(b);
    RunToRealTime(3);
    rig.controller->ShowInterstitialAd();
    ASSERT_EQ(w->time.timeScale, 0.0f);
    const double gameTime = w->time.time;

    RunToRealTime(6.75);
    EXPECT_EQ(w->time.timeScale, 0.0f);
    RunToRealTime(7);
    EXPECT_EQ(w->time.timeScale, 1.0f) << "closed 4 s of real time after the show";
    EXPECT_FALSE(w->audio.paused);
    EXPECT_EQ(w->time.time, gameTime);
    // The close time, not the show time of 3: the wrapper treats a close by the service's own
    // clock like a scripted one.
    EXPECT_EQ(AdsMediation::lastTimeShowAds, 7.0f);
    // The close at 7 triggers a reload, and loading takes 2 s.
    RunToRealTime(9);
    EXPECT_TRUE(Newest(Format::Interstitial).ready) << "ready again 2 s after the reload";
    EXPECT_EQ(w.ads.Summary(), "banner: TopCenter, shown; interstitials shown: 1; rewarded ads shown: 0");
}

TEST_F(SimulatedAdServiceTest, OnItsOwnARewardedAdGrantsItsRewardThenCloses) {
    Behaviour b;
    // Shown at 3 s, so the reward is due at 6 s and must be absent at 5.75. By 6 the ad has also
    // closed and been asked to load again.
    b.rewardedSeconds = 3;
    LaunchOnItsOwn(b);
    RunToRealTime(3);
    rig.controller->TestReward();
    RunToRealTime(5.75);
    EXPECT_EQ(Logged("✅ Reward triggered"), 0);
    RunToRealTime(6);
    EXPECT_EQ(Logged("✅ Reward triggered"), 1);
    EXPECT_FALSE(Newest(Format::Rewarded).onScreen);
    EXPECT_EQ(Newest(Format::Rewarded).loads, 2);
    EXPECT_EQ(w.ads.Summary(), "banner: TopCenter, shown; interstitials shown: 0; rewarded ads shown: 1");
}

TEST_F(SimulatedAdServiceTest, OnItsOwnAStartErrorIsReportedAndNothingLoads) {
    Behaviour b;
    b.startError = "offline";
    LaunchOnItsOwn(b);
    RunToRealTime(5);
    EXPECT_EQ(Logged("The ad service failed to start: offline", LogLevel::Error), 1);
    EXPECT_TRUE(w.ads.Ads().empty());
    // Nothing exists until this move, which builds a banner despite the failure. The five seconds
    // that follow exceed the 2 s load time, so slow loading cannot explain why it stays hidden.
    rig.controller->changeBanner(Place::BottomLeft);
    RunToRealTime(10);
    EXPECT_FALSE(Newest(Format::Banner).visible) << "a failed service displays nothing";
    EXPECT_EQ(w.ads.Summary(), "banner: BottomLeft, not loaded; interstitials shown: 0; rewarded ads shown: 0");
}

// --- Events ------------------------------------------------------------------------------

// Subscribes to the service's start event; `broken` uses a reference that is never set.
class StartListener : public Component {
public:
    // Raised as the handler's last step, so it counts calls that ran to the end; a handler that
    // fails earlier leaves it unchanged.
    int heard = 0;
    bool broken = false;
    Ref<Text> unset;

protected:
    void OnCreate() override {
        // Subscribing with the component as owner ties the handler to its lifetime, so it is
        // skipped once the component is destroyed and errors are logged under its name.
        GetWorld().Ads().onInitSuccess.Subscribe(*this, [this](const AdServiceConfig&) {
            if (broken) unset->text = "never";
            ++heard;
        });
    }
};

TEST_F(SimulatedAdServiceTest, EventsSkipDestroyedListenersAndLogTheErrorsOfBrokenOnes) {
    StartListener* gone = nullptr;
    StartListener* broken = nullptr;
    StartListener* fine = nullptr;
    // The broken listener subscribes before the fine one, so the fine one being reached shows that
    // delivery goes on after an error.
    w->RegisterScene(0, [&](World& world) {
        gone = &world.CreateObject("Gone").AddComponent<StartListener>();
        broken = &world.CreateObject("Broken").AddComponent<StartListener>();
        broken->broken = true;
        fine = &world.CreateObject("Fine").AddComponent<StartListener>();
    });
    w->LoadSceneNow(0);
    w->Ads().Init("key", std::nullopt);
    // Destroyed after subscribing but before the event, so its handler must be left out; two of
    // three subscribers remain.
    w->Destroy(gone->Owner());
    w.ads.SucceedStart();
    w.Frame(kDt);

    EXPECT_EQ(w->Ads().onInitSuccess.SubscriberCount(), 2u);
    EXPECT_EQ(broken->heard, 0);
    EXPECT_EQ(fine->heard, 1) << "a broken listener does not stop the next one";
    EXPECT_EQ(w.log.Count(LogLevel::Error, "StartListener on 'Broken'"), 1);
}

TEST_F(SimulatedAdServiceTest, ScriptedOutcomesArriveAtTheNextPollAndAnEarlyOneWaitsForInit) {
    // The outcome is scripted while no Init has been made. The poll in the next frame must hold it
    // back rather than drop it, so that the frame inside Launch can deliver it after Init.
    w.ads.SucceedStart();
    w.Frame(kDt); // polled before anyone asked for a start
    EXPECT_FALSE(w.ads.Started());
    Launch();     // Init, then one frame
    EXPECT_TRUE(w.ads.Started()) << "an outcome scripted before Init is delivered after it";
    EXPECT_EQ(Logged("✅ Ad service started"), 1);
}

} // namespace
