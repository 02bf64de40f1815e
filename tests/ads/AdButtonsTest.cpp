/*
 * These tests click the interstitial button and the remove-ads button in a scene built by
 * AdButtons::Build and check what reaches the ad service, the preferences and the log. The fixture
 * supplies the app; LaunchWithButtons registers the menu and stores its pointers in buttons. Tests
 * that compare several cases build a fresh AdsApp for each one, so no state passes between them.
 * Most checks count shows, probes or log lines, so a baseline is taken or the log cleared just
 * before the click.
 */
#include "AdsApp.h"

#include "ads/IntertitialAds.h"
#include "ads/NoAdsBtn.h"

#include <gtest/gtest.h>

namespace {

struct AdButtons {
    Button* interstitial = nullptr;
    Button* noAds = nullptr;
    IntertitialAds* interstitialAds = nullptr;
    NoAdsBtn* noAdsBtn = nullptr;

    // A menu with both buttons, as the scene data wires them.
    static AdButtons Build(World& world, const std::string& name, bool noAdsInteractable = true) {
        AdButtons b;
        SceneObject& menu = world.CreateObject(name);
        SceneObject& interstitial = world.CreateObject(name + "Interstitial", &menu);
        b.interstitial = &interstitial.AddComponent<Button>();
        b.interstitialAds = &interstitial.AddComponent<IntertitialAds>();
        SceneObject& noAds = world.CreateObject(name + "NoAds", &menu);
        b.noAds = &noAds.AddComponent<Button>();
        b.noAds->interactable = noAdsInteractable;
        b.noAdsBtn = &noAds.AddComponent<NoAdsBtn>();
        // The handler captures the component pointer by value, because b is a local that is gone
        // once Build returns.
        NoAdsBtn* target = b.noAdsBtn;
        b.noAds->onClick.Bind([target] { target->Onclick(); });
        return b;
    }
};

class AdButtonsTest : public ::testing::Test, protected AdsApp {
protected:
    AdButtons buttons;

    void LaunchWithButtons(bool noAdsInteractable = true) {
        Launch([this, noAdsInteractable](World& world, AdsRig&) {
            buttons = AdButtons::Build(world, "Menu", noAdsInteractable);
        });
    }
};

TEST_F(AdButtonsTest, InterstitialButtonShowsAnAdThenMeetsTheCooldown) {
    LaunchWithButtons();
    StartService();
    EXPECT_EQ(buttons.interstitialAds->mybtn.Get(), buttons.interstitial);
    // The baseline is taken after the service start, so the later check counts only the probe
    // caused by the click.
    const int probes = Probes();

    ASSERT_TRUE(buttons.interstitial->Click());
    EXPECT_EQ(Newest(Format::Interstitial).shows, 1);
    EXPECT_EQ(Probes(), probes + 1);
    // The first ad is closed and two frames pass, so the second click is refused by the cooldown
    // and not by an ad still on screen.
    w.ads.CloseInterstitial();
    w.Frame(kDt);
    w.Frame(kDt);

    w.log.Clear();
    buttons.interstitial->Click();
    // The attempt is logged before the cooldown is checked, so a refused click leaves both lines.
    EXPECT_EQ(w.log.Texts(), (std::vector<std::string>{"🔹 Showing interstitial ad...", "Interstitial cooldown active"}));
    EXPECT_EQ(Newest(Format::Interstitial).shows, 1);
}

TEST_F(AdButtonsTest, InterstitialButtonDoesNothingWhileAdsAreRemovedOrNoControllerIsRegistered) {
    struct Case {
        const char* name;
        int removeAds;
        bool controller;
    };
    // Each case breaks just one condition: ads are removed with a controller present, or ads are
    // on with no controller.
    for (Case c : {Case{"ads removed", 1, true}, Case{"no controller", 0, false}}) {
        SCOPED_TRACE(c.name);
        AdsApp app;
        app.w.prefs.SetInt("RemoveAds", c.removeAds);
        Button* button = nullptr;
        app.w->RegisterScene(0, [&](World& world) {
            if (c.controller) app.rig = AdsRig::Build(world);
            BuildChecker(world);
            button = AdButtons::Build(world, "Menu").interstitial;
        });
        app.w->LoadSceneNow(0);
        app.StartService();
        const int probes = app.Probes();
        app.w.log.Clear();

        // The click itself is accepted, so the empty log and unchanged probe count show that the
        // button's action did nothing.
        EXPECT_TRUE(button->Click());
        app.w.Frame(kDt);
        EXPECT_TRUE(app.w.log.lines.empty());
        EXPECT_EQ(app.Probes(), probes);
    }
}

TEST_F(AdButtonsTest, RemoveAdsButtonLeavesTheSceneStateWhileAdsAreOn) {
    // Both starting values are tried, since code that forced the button to one fixed state would
    // still pass with the other.
    for (bool interactable : {true, false}) {
        SCOPED_TRACE(interactable);
        AdsApp app;
        AdButtons b;
        app.Launch([&](World& world, AdsRig&) { b = AdButtons::Build(world, "Menu", interactable); });
        EXPECT_EQ(b.noAdsBtn->MyBtn.Get(), b.noAds);
        EXPECT_EQ(b.noAds->interactable, interactable);
    }
}

TEST_F(AdButtonsTest, RemoveAdsButtonSwitchesAdsOffAtOnceAndStaysOffAfterALoadAndARelaunch) {
    AdButtons later;
    // The scene setup is a lambda because it runs twice: once for the first launch and again after
    // the world is reset.
    auto scenes = [&] {
        Launch([this](World& world, AdsRig&) { buttons = AdButtons::Build(world, "Menu"); });
        w->RegisterScene(1, [&](World& world) { later = AdButtons::Build(world, "Level"); });
    };
    scenes();
    StartService();
    ASSERT_TRUE(buttons.noAds->Click());
    EXPECT_EQ(w.prefs.GetInt("RemoveAds", 0), 1);
    EXPECT_FALSE(buttons.noAds->interactable) << "at once";
    w.log.Clear();
    buttons.interstitial->Click();
    EXPECT_TRUE(w.log.lines.empty()) << "interstitials are off at once";
    EXPECT_TRUE(Newest(Format::Banner).visible) << "the banner on screen stays";

    w->LoadScene(1);
    // The frames let the requested scene load and its components start before the new button is
    // checked.
    w.Frame(kDt);
    w.Frame(kDt);
    EXPECT_FALSE(later.noAds->interactable) << "a later scene's button starts not interactable";

    w.Reset(); // relaunch on the same preferences
    w.ads.Reset();
    // This is a static member, so resetting the world does not clear it; the time of an earlier ad
    // would carry over into the relaunch.
    AdsMediation::lastTimeShowAds = 0;
    // Launching again also refills buttons, whose old pointers belonged to the world before the
    // reset.
    scenes();
    StartService();
    EXPECT_FALSE(buttons.noAds->interactable);
    EXPECT_TRUE(w.ads.AdsOf(Format::Banner).empty()) << "no banner at launch";
    // Removing ads stops the banner at launch, but one interstitial is still created.
    EXPECT_EQ(w.ads.AdsOf(Format::Interstitial).size(), 1u);
    rig.controller->TestReward();
    EXPECT_EQ(Newest(Format::Rewarded).shows, 1) << "rewarded ads stay available";
}

TEST_F(AdButtonsTest, RemoveAdsButtonWithoutAControllerIsAnEngineErrorAndChangesNothing) {
    AdButtons b;
    // The scene is registered directly, without the ads rig that Launch would pass in, so no
    // controller exists when the button is clicked.
    w->RegisterScene(0, [&](World& world) { b = AdButtons::Build(world, "Menu"); });
    w->LoadSceneNow(0);
    w.Frame(kDt);

    b.noAds->Click();
    EXPECT_EQ(w.log.Count(LogLevel::Error, "AdsController"), 1);
    // HasKey is stricter than reading the value: a stored 0 would look the same as an absent key
    // through GetInt with a default of 0.
    EXPECT_FALSE(w.prefs.HasKey("RemoveAds"));
    EXPECT_TRUE(b.noAds->interactable);
}

} // namespace
