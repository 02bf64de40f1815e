/*
 * Checks when a simulated ad service starts, loads, shows and closes ads, by stepping a test world
 * frame by frame and comparing what was heard with exact times. Most tests hand the service the
 * world's clock, start it, ask for ads and run to one frame before an expected moment and then to
 * the moment itself, so an outcome that comes early or late fails. The last two tests leave the
 * clock out and script the start outcome by hand. The fixture turns events into time-stamped
 * strings, so one comparison covers their order, content and time.
 */
#include "backends/SimulatedAdService.h"
#include "platform/scene/World.h"
#include "platform/services/AdService.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Holds the fixture's subscriptions to the service's events.
class Listener : public Component {};

// The service driven through its AdService interface, as the app's ad wrapper drives it, on
// a TestWorld whose frames poll it and whose real time is its clock when it runs on its own.
class SimulatedAdServiceTest : public ::testing::Test {
protected:
    using Behaviour = SimulatedAdService::Behaviour;
    using Format = SimulatedAdService::Format;

    TestWorld w;
    AdService& service = w.ads;
    Lines heard; // the events, in order: "<real time> <event>"

    // Passes the address of the world's time, so the service follows the same clock that Now()
    // reads. Tests call it before Init(), so the start delay is counted on that clock.
    void OnItsOwn(Behaviour behaviour = {}) {
        w.ads.RunOnItsOwn(&w->time, behaviour);
        w.ads.SetLog(Log(&w.log));
    }
    // Subscribes to the start events, then starts the service.
    void Init() {
        service.onInitSuccess.Subscribe(Holder(), [this](const AdServiceConfig& c) { Hear("started with " + c.appKey); });
        service.onInitFailed.Subscribe(Holder(), [this](const AdError& e) { Hear("start failed: " + e.message); });
        service.Init("app-key", std::nullopt);
    }
    // Nothing is heard from an ad until it is passed here, so tests that skip this see just the
    // start events in `heard`.
    void Listen(FullscreenAd& ad) {
        ad.onAdClosed.Subscribe(Holder(), [this](const AdInfo& i) { Hear("closed " + i.adFormat + " " + i.adUnitId); });
        ad.onAdDisplayFailed.Subscribe(Holder(), [this](const AdInfo&, const AdError& e) { Hear("display failed: " + e.message); });
    }
    // The cast picks the FullscreenAd overload for the shared events; without it the call would
    // resolve to this same overload and recurse without end.
    void Listen(RewardedAd& ad) {
        Listen(static_cast<FullscreenAd&>(ad));
        ad.onAdRewarded.Subscribe(Holder(), [this](const AdInfo&, const AdReward& r) {
            Hear("rewarded " + r.name + " x" + std::to_string(r.amount));
        });
    }

    // The target is an absolute time on the clock, not a duration, and a time already reached runs
    // no frame. Stopping one frame short works because whole frames land exactly on the tested
    // times: two frames make 0.5, so 1 - kDt is 0.75 and the next frame gives 1.
    void RunToRealTime(double t) {
        while (Now() < t) w.Frame(kDt);
    }
    [[nodiscard]] double Now() const { return w.world->time.realtimeSinceStartup; }
    // The result is dereferenced unchecked, so an ad of this format must have been created first.
    [[nodiscard]] const SimulatedAdService::AdRecord& Newest(Format format) const { return *w.ads.Newest(format); }

private:
    // Creates the listener on first use and shares it among the fixture's subscriptions, which
    // belong to a component and end with it.
    Component& Holder() {
        if (!holder_) holder_ = &w->CreateObject("Listener").AddComponent<Listener>();
        return *holder_;
    }
    // %g drops trailing zeros, so expected lines read "7 closed ..." or "0.5 started ...", not
    // "7.000000". The stamp is the time of delivery, since the clock is read inside the event
    // handler.
    void Hear(const std::string& event) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%g ", Now());
        heard.push_back(stamp + event);
    }

    // Not owned: the object lives in the world.
    Listener* holder_ = nullptr;
};

// --- On its own: timed by real time ------------------------------------------------------

TEST_F(SimulatedAdServiceTest, OnItsOwnItStartsAfterASecondLoadsInTwoAndDisplaysTheBanner) {
    OnItsOwn(); // starts 1 s after Init, ads ready 2 s after each load
    Init();
    auto interstitial = service.CreateInterstitialAd("interstitial-unit");
    auto rewarded = service.CreateRewardedAd("rewarded-unit");
    auto banner = service.CreateBannerAd("banner-unit", BannerConfigBuilder().SetPosition(BannerPosition::TopCenter).Build());
    interstitial->LoadAd(); // the loads wait for the start
    rewarded->LoadAd();
    banner->LoadAd();

    RunToRealTime(1 - kDt);
    EXPECT_TRUE(heard.empty());
    RunToRealTime(1);
    EXPECT_EQ(heard, Lines{"1 started with app-key"});
    EXPECT_EQ(w.log.Logged("[ads] started"), 1);

    // The load delay counts from the start, not from LoadAd: asked for at 0, started at 1, ready
    // at 1 + 2 = 3.
    RunToRealTime(3 - kDt);
    EXPECT_FALSE(interstitial->IsAdReady());
    EXPECT_EQ(w.log.Logged("[ads] banner shown at TopCenter"), 0);
    RunToRealTime(3);
    EXPECT_TRUE(interstitial->IsAdReady());
    EXPECT_TRUE(rewarded->IsAdReady());
    EXPECT_EQ(w.log.Logged("[ads] banner shown at TopCenter"), 1) << "a loaded banner is displayed without ShowAd";
    EXPECT_EQ(w.ads.Summary(), "banner: TopCenter, shown; interstitials shown: 0; rewarded ads shown: 0");

    banner->HideAd();
    EXPECT_EQ(w.log.Logged("[ads] banner hidden"), 1);
    EXPECT_EQ(w.ads.Summary(), "banner: TopCenter, hidden; interstitials shown: 0; rewarded ads shown: 0");
}

TEST_F(SimulatedAdServiceTest, OnItsOwnAnInterstitialClosesAfterItsSecondsOfRealTime) {
    Behaviour b;
    b.interstitialSeconds = 4;
    OnItsOwn(b);
    Init();
    auto ad = service.CreateInterstitialAd("interstitial-unit");
    Listen(*ad);
    ad->LoadAd();
    RunToRealTime(3);
    ASSERT_TRUE(ad->IsAdReady());
    ad->ShowAd("");
    w->time.timeScale = 0; // as the app freezes its game while the ad covers the screen
    // Taken with no frame run since the freeze, so the exact comparison below holds if game time
    // stands still.
    const double gameTime = w->time.time;

    // Shown at 3 for 4 seconds, so it must still cover the screen one frame before 7.
    RunToRealTime(7 - kDt);
    EXPECT_TRUE(Newest(Format::Interstitial).onScreen);
    RunToRealTime(7);
    EXPECT_FALSE(Newest(Format::Interstitial).onScreen);
    EXPECT_EQ(heard, (Lines{"1 started with app-key", "7 closed INTERSTITIAL interstitial-unit"}))
        << "closed 4 s of real time after the show";
    EXPECT_EQ(w->time.time, gameTime) << "no game time passed meanwhile";

    // A shown ad is used up and must be loaded again: the request at 7 is ready at 7 + 2 = 9. It
    // is never shown, so the summary still counts one.
    ad->LoadAd();
    RunToRealTime(9 - kDt);
    EXPECT_FALSE(ad->IsAdReady());
    RunToRealTime(9);
    EXPECT_TRUE(ad->IsAdReady()) << "ready again 2 s after the reload";
    EXPECT_EQ(w.ads.Summary(), "banner: none; interstitials shown: 1; rewarded ads shown: 0");
}

TEST_F(SimulatedAdServiceTest, OnItsOwnARewardedAdGrantsItsRewardThenCloses) {
    Behaviour b;
    b.rewardedSeconds = 3;
    OnItsOwn(b);
    Init();
    auto ad = service.CreateRewardedAd("rewarded-unit");
    Listen(*ad);
    ad->LoadAd();
    RunToRealTime(3);
    ad->ShowAd("");

    RunToRealTime(6 - kDt);
    EXPECT_EQ(heard, Lines{"1 started with app-key"});
    // Shown at 3 for 3 seconds. Both events carry the stamp 6, and the list comparison requires
    // the reward to come before the close.
    RunToRealTime(6);
    EXPECT_EQ(heard, (Lines{"1 started with app-key", "6 rewarded reward x1", "6 closed REWARDED rewarded-unit"}));
    EXPECT_FALSE(Newest(Format::Rewarded).onScreen);
    EXPECT_FALSE(ad->IsAdReady());
    EXPECT_EQ(w.ads.Summary(), "banner: none; interstitials shown: 0; rewarded ads shown: 1");
}

TEST_F(SimulatedAdServiceTest, OnItsOwnAStartErrorIsReportedAndNothingLoads) {
    Behaviour b;
    b.startError = "offline";
    OnItsOwn(b);
    Init();
    auto interstitial = service.CreateInterstitialAd("interstitial-unit");
    auto banner = service.CreateBannerAd("banner-unit", BannerConfigBuilder().SetPosition(BannerPosition::BottomLeft).Build());
    interstitial->LoadAd();
    banner->LoadAd();

    // Well past 3, when ads would be ready after a successful start, so a load that was merely
    // late would show up too.
    RunToRealTime(10);
    EXPECT_EQ(heard, Lines{"1 start failed: offline"});
    EXPECT_EQ(w.log.Logged("[ads] start failed: offline"), 1);
    EXPECT_FALSE(interstitial->IsAdReady());
    EXPECT_FALSE(Newest(Format::Banner).visible) << "a failed service displays nothing";
    EXPECT_EQ(w.ads.Summary(), "banner: BottomLeft, not loaded; interstitials shown: 0; rewarded ads shown: 0");
}

// --- Events ------------------------------------------------------------------------------

// Subscribes to the service's start event; `broken` uses a reference that is never set.
class StartListener : public Component {
public:
    int heard = 0;
    bool broken = false;
    // Left unset so that using it raises an error inside the handler.
    Ref<Text> unset;

protected:
    void OnCreate() override {
        GetWorld().Ads().onInitSuccess.Subscribe(*this, [this](const AdServiceConfig&) {
            // The flag is read when the event fires, so a test can set it after creating the
            // component. The failure leaves the handler before the increment, which keeps `heard`
            // at 0.
            if (broken) unset->text = "never";
            ++heard;
        });
    }
};

TEST_F(SimulatedAdServiceTest, EventsSkipDestroyedListenersAndLogTheErrorsOfBrokenOnes) {
    StartListener* gone = nullptr;
    StartListener* broken = nullptr;
    StartListener* fine = nullptr;
    w->RegisterScene(0, [&](World& world) {
        gone = &world.CreateObject("Gone").AddComponent<StartListener>();
        // Created before "Fine", so the failing handler comes ahead of one that must still run.
        broken = &world.CreateObject("Broken").AddComponent<StartListener>();
        broken->broken = true;
        fine = &world.CreateObject("Fine").AddComponent<StartListener>();
    });
    w->LoadSceneNow(0);
    w->Ads().Init("key", std::nullopt);
    // Destroyed after subscribing but before the outcome is delivered, so the event has to drop
    // this subscription; of three, two remain.
    w->Destroy(gone->Owner());
    w.ads.SucceedStart();
    w.Frame(kDt);

    EXPECT_EQ(w->Ads().onInitSuccess.SubscriberCount(), 2u);
    EXPECT_EQ(broken->heard, 0);
    EXPECT_EQ(fine->heard, 1) << "a broken listener does not stop the next one";
    EXPECT_EQ(w.log.Count(LogLevel::Error, "StartListener on 'Broken'"), 1);
}

TEST_F(SimulatedAdServiceTest, ScriptedOutcomesArriveAtTheNextPollAndAnEarlyOneWaitsForInit) {
    // OnItsOwn() is not called here, so the outcome comes from this script and not from a delay.
    w.ads.SucceedStart();
    w.Frame(kDt); // polled before anyone asked for a start
    EXPECT_FALSE(w.ads.Started());
    Init();
    EXPECT_TRUE(heard.empty()) << "never inside the call that caused it";
    // The second frame brings the clock to 0.5, which is the stamp expected below; delivery inside
    // Init() would have been stamped 0.25.
    w.Frame(kDt);
    EXPECT_TRUE(w.ads.Started()) << "an outcome scripted before Init is delivered after it";
    EXPECT_EQ(heard, Lines{"0.5 started with app-key"});
}

} // namespace
