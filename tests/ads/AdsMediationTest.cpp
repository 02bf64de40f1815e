/*
 * Checks the ad wrapper against a scripted service: starting, interstitials with their cooldown
 * and game freeze, rewarded ads and the banner. A test scripts an outcome on w.ads and then runs a
 * frame, because the service delivers outcomes when it is polled, not at the call. The usual order
 * is Launch, which leads to Init, then StartService, which reports the start and lets the ads
 * load. Cooldowns run on real time, which goes on while an ad holds game time still. Frames last a
 * quarter of a second, a value binary floating point holds exactly, so times are compared without
 * a tolerance.
 */
#include "AdsApp.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The fixture object is new for each test, and its AdsApp constructor sets the shared time of the
// last ad back to 0.
class AdsMediationTest : public ::testing::Test, protected AdsApp {};

// --- Start -------------------------------------------------------------------------------

TEST_F(AdsMediationTest, StartsTheServiceOnceWithTheAppKeyAndNoUserId) {
    Launch();
    ASSERT_EQ(w.ads.StartCalls().size(), 1u);
    EXPECT_EQ(w.ads.StartCalls()[0].appKey, "app-key");
    EXPECT_FALSE(w.ads.StartCalls()[0].userId.has_value());
    EXPECT_EQ(w.log.Logged("Starting the ad service..."), 1);

    // Launch has already led to one Init, so this second call must neither start the service nor
    // log again.
    rig.mediation->Init();
    EXPECT_EQ(w.ads.StartCalls().size(), 1u);
    EXPECT_EQ(w.log.Logged("Starting the ad service..."), 1);
}

TEST_F(AdsMediationTest, SuccessfulStartLoadsBothAdsAndTheBannerUnlessRemoveAdsIsOne) {
    struct Case {
        std::optional<int> removeAds;
        bool banner;
    };
    // Just the stored value 1 removes the banner. An absent key, 0 and even 2 leave it in place,
    // so the preference is compared with 1 and not treated as a plain true or false.
    for (Case c : {Case{std::nullopt, true}, Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.removeAds ? std::to_string(*c.removeAds) : "absent");
        AdsApp app;
        // An absent key is a case of its own, so nothing is written for it.
        if (c.removeAds) app.w.prefs.SetInt("RemoveAds", *c.removeAds);
        app.Launch();
        EXPECT_TRUE(app.w.ads.Ads().empty()) << "nothing before the service reports its start";
        app.StartService();

        EXPECT_EQ(app.w.log.Logged("✅ Ad service started"), 1);
        const auto& rewarded = app.Newest(Format::Rewarded);
        const auto& interstitial = app.Newest(Format::Interstitial);
        EXPECT_EQ(rewarded.adUnitId, "rewarded-unit");
        EXPECT_EQ(interstitial.adUnitId, "interstitial-unit");
        EXPECT_EQ(rewarded.loads, 1);
        EXPECT_EQ(interstitial.loads, 1);
        EXPECT_TRUE(rewarded.ready);
        EXPECT_TRUE(interstitial.ready);

        ASSERT_EQ(app.w.ads.AdsOf(Format::Banner).size(), c.banner ? 1u : 0u);
        // Newest throws when no banner exists, so the case without one has to stop here.
        if (!c.banner) continue;
        const auto& banner = app.Newest(Format::Banner);
        EXPECT_EQ(banner.adUnitId, "banner-unit");
        EXPECT_EQ(banner.position, BannerPosition::TopCenter);
        EXPECT_EQ(banner.size, AdSize::CreateAdaptiveAdSize(-1));
        EXPECT_EQ(banner.loads, 1);
        EXPECT_EQ(banner.shows, 0) << "displayed by the service once loaded, without a show";
        EXPECT_TRUE(banner.visible);
    }
}

TEST_F(AdsMediationTest, FailedStartIsLoggedAndEveryLaterRequestShowsNothing) {
    Launch();
    w.ads.FailStart("no network");
    w.Frame(kDt);
    EXPECT_EQ(w.log.Logged("The ad service failed to start: no network", LogLevel::Error), 1);
    EXPECT_TRUE(w.ads.Ads().empty());

    // Drops the launch and failure lines, so the list below shows that the wrapper itself adds
    // nothing after a failed start.
    w.log.Clear();
    EXPECT_FALSE(rig.mediation->ShowInterstital());
    rig.controller->TestReward();
    // A scripted reward with no ad behind it: the controller's completion must not run, so no
    // reward line appears.
    w.ads.GrantReward();
    rig.controller->_ShowBannerAds(false);
    w.Frame(kDt);
    EXPECT_EQ(w.log.Texts(), (std::vector<std::string>{"🔹 Showing rewarded ad...", "🔹 Show Banner: False"}));
    // A refused request does not use up the free first entry.
    EXPECT_TRUE(rig.mediation->firstEntry);
    EXPECT_EQ(w->time.timeScale, 1.0f);
}

// --- Interstitial ------------------------------------------------------------------------

TEST_F(AdsMediationTest, FirstInterstitialShowsAndFreezesGameTimeAndAudioUntilItCloses) {
    Launch();
    StartService();
    // Only 30 s into the run, well inside the 120 s cooldown, so it is the free first entry that
    // lets this ad through.
    RunToRealTime(30);

    EXPECT_TRUE(rig.mediation->ShowInterstital());
    EXPECT_EQ(w.log.Logged("Okkk"), 1);
    EXPECT_EQ(w->time.timeScale, 0.0f);
    EXPECT_TRUE(w->audio.paused);
    EXPECT_FALSE(rig.mediation->firstEntry);
    // The show already records the real time, and the close records it again below.
    EXPECT_EQ(AdsMediation::lastTimeShowAds, 30.0f);
    const auto& ad = Newest(Format::Interstitial);
    EXPECT_TRUE(ad.onScreen);
    EXPECT_EQ(ad.placements, std::vector<std::string>{""}) << "shown with no placement";

    // The next three seconds pass in real time alone; the equality fails if even one frame
    // advances the game.
    const double gameTime = w->time.time;
    RunFor(3);
    EXPECT_EQ(w->time.time, gameTime) << "game time stands still while the ad is on screen";

    w.ads.CloseInterstitial();
    w.Frame(kDt);
    EXPECT_EQ(w->time.timeScale, 1.0f);
    EXPECT_FALSE(w->audio.paused);
    // Shown at 30, kept up for 3 s, and one more frame of 0.25 s to deliver the close.
    EXPECT_EQ(AdsMediation::lastTimeShowAds, 33.25f) << "the close restarts the cooldown";
    EXPECT_EQ(Newest(Format::Interstitial).loads, 2) << "loaded again after the close";
    // The previous frame was spent delivering the close; game time is sure to move in the one
    // after it.
    w.Frame(kDt);
    EXPECT_GT(w->time.time, gameTime);
}

TEST_F(AdsMediationTest, CooldownCountsFromTheCloseAndAGapEqualToItPasses) {
    struct Case {
        double gapAfterClose;
        bool shows;
    };
    // The gap of 119.75 is one frame short of the 120 s cooldown. The ad shows at 30 and closes at
    // 32.25, so that request comes at 152, which is 122 s after the show. It would pass if the
    // show were the starting point, so the refusal proves that the close is.
    for (Case c : {Case{60, false}, Case{119.75, false}, Case{120, true}, Case{150, true}}) {
        SCOPED_TRACE(c.gapAfterClose);
        AdsApp app;
        app.Launch();
        app.StartService();
        app.RunToRealTime(30);
        const double closedAt = app.ShowAndClose(2);
        app.RunToRealTime(closedAt + c.gapAfterClose);

        EXPECT_EQ(app.rig.mediation->ShowInterstital(), c.shows);
        EXPECT_EQ(app.w.log.Logged("Interstitial cooldown active"), c.shows ? 0 : 1);
        // One of these lines comes from the ad that ShowAndClose put up, so a refused second
        // request leaves the count at 1.
        EXPECT_EQ(app.w.log.Logged("Okkk"), c.shows ? 2 : 1);
        EXPECT_EQ(app.w->time.timeScale, c.shows ? 0.0f : 1.0f);
    }
}

TEST_F(AdsMediationTest, WithFirstEntryOffRequestsOfTheFirstCooldownAreRefused) {
    // Switched off while the scene is built. The last ad time is still 0, so the cooldown counts
    // from the start of the run: 119.75 is refused and 120 passes.
    Launch([](World&, AdsRig& r) { r.mediation->firstEntry = false; });
    StartService();
    for (double t : {30.0, 119.75}) {
        RunToRealTime(t);
        EXPECT_FALSE(rig.mediation->ShowInterstital()) << t;
    }
    EXPECT_EQ(w.log.Logged("Interstitial cooldown active"), 2);
    RunToRealTime(120);
    EXPECT_TRUE(rig.mediation->ShowInterstital());
}

TEST_F(AdsMediationTest, RequestWithNoReadyAdIsRefusedWithoutAMessage) {
    struct Case {
        const char* name;
        bool start;
        bool fill;
    };
    // Two ways to have nothing ready: a service that could fill but was never started, and a
    // started one with no interstitial to give.
    for (Case c : {Case{"service never started", false, true}, Case{"no ad to load", true, false}}) {
        SCOPED_TRACE(c.name);
        AdsApp app;
        // Set before Launch, so it already holds when the first load is asked for.
        app.w.ads.fillInterstitial = c.fill;
        app.Launch();
        if (c.start) app.StartService();
        // The launch writes lines of its own; without clearing them the empty log expected below
        // would prove nothing.
        app.w.log.Clear();

        EXPECT_FALSE(app.rig.mediation->ShowInterstital());
        EXPECT_TRUE(app.w.log.lines.empty());
        // The first entry survives the refusal, so the player's first ad can still show once one
        // is ready.
        EXPECT_TRUE(app.rig.mediation->firstEntry);
        EXPECT_EQ(app.w->time.timeScale, 1.0f);
    }
}

TEST_F(AdsMediationTest, DisplayFailureGivesTheGameBackAndLoadsAgain) {
    Launch();
    StartService();
    ASSERT_TRUE(rig.mediation->ShowInterstital());
    // The wrapper froze the game when it asked for the show, so a failed display has to undo that
    // just as a close does, or the game would stay frozen.
    w.ads.FailInterstitialDisplay("renderer lost");
    w.Frame(kDt);

    EXPECT_EQ(w->time.timeScale, 1.0f);
    EXPECT_FALSE(w->audio.paused);
    EXPECT_EQ(w.log.Count(LogLevel::Warning, "renderer lost"), 1);
    EXPECT_EQ(Newest(Format::Interstitial).loads, 2);
}

TEST_F(AdsMediationTest, DestroyingTheWrapperWhileAnInterstitialIsOnScreenGivesTheGameBack) {
    Launch();
    StartService();
    ASSERT_TRUE(rig.mediation->ShowInterstital());
    // No frame runs between this and the checks: the destruction itself has to restore time and
    // audio, as no wrapper is left to hear the close.
    w->Destroy(*rig.object);
    EXPECT_EQ(w->time.timeScale, 1.0f);
    EXPECT_FALSE(w->audio.paused);

    // A close that arrives after its wrapper is gone. The frames that follow would bring out an
    // error if the late event still reached the destroyed object.
    w.ads.CloseInterstitial();
    w.Frame(kDt);
    w.Frame(kDt);
    EXPECT_TRUE(Newest(Format::Interstitial).released);
    EXPECT_TRUE(Newest(Format::Banner).destroyed) << "the banner goes with its wrapper";
    EXPECT_EQ(w.log.Texts(LogLevel::Error), std::vector<std::string>{});
}

TEST_F(AdsMediationTest, WithoutARegisteredControllerTheDefaultCooldownAppliesAndAnErrorIsLogged) {
    // Filled in by the scene builder, which LoadSceneNow runs before the pointer is used.
    AdsMediation* mediation = nullptr;
    w->RegisterScene(0, [&](World& world) {
        mediation = &world.CreateObject("LoneWrapper").AddComponent<AdsMediation>();
        mediation->firstEntry = false;
    });
    w->LoadSceneNow(0);
    // There is no controller in this scene to make the call, so the test starts the wrapper
    // itself.
    mediation->Init();
    StartService();

    RunToRealTime(119.75);
    EXPECT_FALSE(mediation->ShowInterstital());
    EXPECT_EQ(w.log.Logged("Interstitial cooldown active"), 1);
    // Counted after the first request and before the second, so the count of 1 belongs to the
    // refusal at 119.75. The cooldown of 120 s still holds without a controller to supply one.
    EXPECT_EQ(w.log.Count(LogLevel::Error, "AdsMediation on 'LoneWrapper': no AdsController"), 1);
    RunToRealTime(120);
    EXPECT_TRUE(mediation->ShowInterstital());
    w.ads.CloseInterstitial();
    w.Frame(kDt);
    EXPECT_EQ(w->time.timeScale, 1.0f);
}

// --- Rewarded ----------------------------------------------------------------------------

TEST_F(AdsMediationTest, RewardCallsTheKeptCompletionOnceEvenAfterACloseWithoutReward) {
    Launch();
    StartService();
    int first = 0;
    int second = 0;

    // The wrapper keeps this completion until a reward uses it; closing the ad does not drop it.
    rig.mediation->ShowRewardAd([&] { ++first; }, "RewardedAd");
    EXPECT_EQ(w->time.timeScale, 1.0f) << "a rewarded ad pauses nothing";
    EXPECT_FALSE(w->audio.paused);
    w.ads.CloseRewarded();
    w.Frame(kDt);
    EXPECT_EQ(Newest(Format::Rewarded).loads, 2) << "loaded again after the close";
    // Granted with no new show in between, so the completion that runs can only be the one kept
    // from the first.
    w.ads.GrantReward();
    w.Frame(kDt);
    EXPECT_EQ(first, 1) << "kept through a close without reward";

    rig.mediation->ShowRewardAd([&] { ++second; }, "RewardedAd");
    w.ads.GrantReward();
    w.Frame(kDt);
    // The completion was used up by the grant before, so `second` must stay at 1.
    w.ads.GrantReward();
    w.Frame(kDt);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "a second reward event without a new show calls nothing";
    // Two entries for two shows: the later grants did not put an ad on screen.
    EXPECT_EQ(Newest(Format::Rewarded).placements, (std::vector<std::string>{"", ""}));
}

TEST_F(AdsMediationTest, RewardedRequestWithNoReadyAdNeitherKeepsNorCallsTheCompletion) {
    w.ads.fillRewarded = false;
    Launch();
    StartService();
    rig.controller->TestReward();
    EXPECT_EQ(w.log.Logged("🔹 Showing rewarded ad..."), 1);

    // Making the ad ready afterwards rules out readiness as the reason for silence: the refused
    // request must have left no completion behind for this reward to call.
    w.ads.SetReady(Format::Rewarded, true);
    w.ads.GrantReward();
    w.Frame(kDt);
    EXPECT_EQ(w.log.Logged("✅ Reward triggered"), 0);
    EXPECT_EQ(Newest(Format::Rewarded).shows, 0);
}

// --- Banner ------------------------------------------------------------------------------

TEST_F(AdsMediationTest, ShowBannerLogsAndHidesOrShowsTheBannerOnlyWhenOneExists) {
    Launch();
    // No banner exists before the start, so this call logs and creates nothing. Its line is still
    // counted, which is why the second hide below brings the total to 2.
    rig.controller->_ShowBannerAds(false);
    EXPECT_EQ(w.log.Logged("🔹 Show Banner: False"), 1);
    EXPECT_TRUE(w.ads.Ads().empty());

    StartService();
    rig.controller->_ShowBannerAds(false);
    EXPECT_EQ(w.log.Logged("🔹 Show Banner: False"), 2);
    EXPECT_FALSE(Newest(Format::Banner).visible);
    rig.controller->_ShowBannerAds(true);
    EXPECT_EQ(w.log.Logged("🔹 Show Banner: True"), 1);
    EXPECT_TRUE(Newest(Format::Banner).visible);
}

TEST_F(AdsMediationTest, BannerMoveBuildsAndLoadsABannerWhateverRemoveAdsOrTheStartHolds) {
    // How far the service start has got when the banner is moved.
    enum class Start { Succeeded, Failed, NotYet };
    struct Case {
        const char* name;
        int removeAds;
        Start start;
        bool visible; // the new banner, once its load could complete
    };
    // A move builds a banner even where the launch made none, whether because ads were removed or
    // because the service was not running. Visibility depends on a successful start alone.
    for (Case c : {Case{"started, banner at launch", 0, Start::Succeeded, true},
                   Case{"started, ads removed", 1, Start::Succeeded, true},
                   Case{"service not started yet", 0, Start::NotYet, false},
                   Case{"start failed", 0, Start::Failed, false}}) {
        SCOPED_TRACE(c.name);
        AdsApp app;
        app.w.prefs.SetInt("RemoveAds", c.removeAds);
        app.Launch();
        if (c.start == Start::Succeeded) app.StartService();
        if (c.start == Start::Failed) app.w.ads.FailStart("offline");
        // Delivers the scripted failure before the banners are counted.
        app.w.Frame(kDt);
        const std::size_t before = app.w.ads.AdsOf(Format::Banner).size();

        app.rig.controller->changeBanner(Place::BottomCenter);
        app.w.Frame(kDt);
        EXPECT_EQ(app.rig.mediation->bannerplace, Place::BottomCenter);
        auto banners = app.w.ads.AdsOf(Format::Banner);
        // Destroyed banners stay in the service's records, so the count grows by one even when the
        // old banner was replaced.
        ASSERT_EQ(banners.size(), before + 1);
        // Only the case with a banner at launch has an old one to take down.
        if (before == 1) {
            EXPECT_EQ(banners[0]->hides, 1) << "the old banner is hidden, then destroyed";
            EXPECT_TRUE(banners[0]->destroyed);
        }
        EXPECT_EQ(banners.back()->position, BannerPosition::BottomCenter);
        EXPECT_EQ(banners.back()->size, AdSize::CreateAdaptiveAdSize(-1));
        EXPECT_EQ(banners.back()->loads, 1);
        EXPECT_EQ(banners.back()->visible, c.visible);
    }
}

TEST_F(AdsMediationTest, EachPlaceMapsToThePositionOfTheSameNameAndOthersToNone) {
    // Indexed by the numeric value of the place, so its order must match the enum: value 0 gives
    // BottomCenter and 6 gives TopCenter. The last entry, 9, lies past the named places.
    const std::optional<BannerPosition> expected[] = {
        BannerPosition::BottomCenter, BannerPosition::BottomLeft, BannerPosition::BottomRight,
        BannerPosition::Center,       BannerPosition::CenterLeft, BannerPosition::CenterRight,
        BannerPosition::TopCenter,    BannerPosition::TopLeft,    BannerPosition::TopRight,
        std::nullopt};
    Launch();
    // The service is never started here; a banner and its position are recorded all the same.
    for (int value = 0; value <= 9; ++value) {
        rig.controller->changeBanner(static_cast<Place>(value));
        EXPECT_EQ(Newest(Format::Banner).position, expected[value]) << value;
    }
    // Tested apart from the loop because -1 cannot index the table.
    rig.controller->changeBanner(static_cast<Place>(-1));
    EXPECT_EQ(Newest(Format::Banner).position, std::nullopt);
}

} // namespace
