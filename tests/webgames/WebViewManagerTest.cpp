/*
 * Plays the built-in game through its whole run on the two-scene test app: opening, ad breaks,
 * framing and going back to the menu. Most tests compare a time-stamped list of log lines and
 * countdown texts from Watch with one assembled from Opening and Break, so both the order and the
 * frame of each event are fixed. Times are game time since the player's first frame, which stands
 * still while an interstitial is on screen. Scripted steps change preferences, destroy the view or
 * press back at chosen moments.
 */
#include "WebGameApp.h"

#include "webgames/PageScripts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Format = SimulatedAdService::Format;

// Builds the error text for a missing overlay; onOff is the word "on" or "off", matching the
// direction of the switch.
std::string NoOverlay(const char* onOff) {
    return std::string("cannot switch the ad-break overlay ") + onOff +
           ": the scene has no active 'AdsBreakCanvas' with a child";
}

// What the opening leaves for the frames after it: the page finishes, and the three size
// waits of an opening (creation, load, the one after the load) all end 3 s in.
Lines Opening(const char* frame = "(0, 0, 1570, 1080)") {
    // The default frame follows from a 1920 x 1080 screen: 1920 less the 300 panel and 50 pixels
    // leaves a width of 1570.
    const std::string setFrame = std::string("3 [web view] SetFrame ") + frame;
    return {"0.5 Page Finished: " + kGameUrl + " with status code: 200", setFrame, setFrame, setFrame};
}

// Keeps the matching lines in their order, duplicates included, so the result can also serve as a
// count.
Lines Only(const Lines& lines, const std::string& part) {
    Lines out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& l) { return l.find(part) != std::string::npos; });
    return out;
}

class WebViewManagerTest : public ::testing::Test, protected WebGameApp {};

TEST_F(WebViewManagerTest, OpeningCreatesAHiddenBlackViewThenShowsTheGameTransparentWithTheToolbarHidden) {
    Open();
    // Open clears the log after loading the scene and then runs one frame, so this whole sequence
    // belongs to the player's first frame. The black background hides nothing in the end: the
    // transparent one set after Show is the last.
    EXPECT_EQ(w.log.Texts(), (Lines{"[web view] created, hidden",
                                    "[web view] SetBackgroundColor (0, 0, 0, 0)",
                                    "[web view] HideToolbar",
                                    "[web view] SetBackgroundColor (0, 0, 0, 1)",
                                    "[web view] Hide",
                                    "[web view] AllowFileAccess",
                                    "Loading Game from: " + kGameUrl,
                                    "[web view] Load " + kGameUrl,
                                    "[web view] Show",
                                    "[web view] SetBackgroundColor (0, 0, 0, 0)",
                                    "Found AdsBreakCanvas by name"}));
    EXPECT_TRUE(View().visible);
    EXPECT_EQ(View().background, Color::Clear());
    EXPECT_FALSE(View().toolbarShown);
    EXPECT_TRUE(View().fileAccess);
    EXPECT_EQ(View().loads, Lines{kGameUrl});
    EXPECT_EQ(views.Views().size(), 1u);

    SceneObject* object = w->Find("WebView");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Components().size(), 1u) << "the view object carries the view only";
    EXPECT_EQ(manager->webView.Get(), object->GetComponent<WebView>());
    EXPECT_EQ(object->SceneIndex(), 1);

    EXPECT_TRUE(audio->IsWvActive);
    EXPECT_TRUE(music->IsPaused()) << "the app's music pauses while the game plays";
}

TEST_F(WebViewManagerTest, BreaksFollowRemoveAdsAndReadWTimeAtEveryCycle) {
    struct Case {
        const char* name;
        int removeAds; // -1: absent
        Script script;
        double until;
        Lines breaks;
    };
    // The steps are built before any app exists, so they capture this pointer by reference and
    // read it when they run. It has to be set at the start of each case and outlive the table.
    WebGameApp* app = nullptr; // the case's app, for the script steps
    auto setRemoveAds = [&app](int v) { return [&app, v] { app->w.prefs.SetInt("RemoveAds", v); }; };
    auto setWTime = [&app](int v) { return [&app, v] { app->ads->WTime = v; }; };
    // A break takes 3 s and the next wait starts at its end, so with 60 the breaks come at 60 and
    // 60 + 3 + 60 = 123. With WTime set to 10 at 30 s, the running wait still ends at 60, and the
    // next breaks follow at 63 + 10 = 73 and 76 + 10 = 86. With 0, one frame still passes between
    // breaks: 63 + 0.25 = 63.25, then 66.25 + 0.25 = 66.5.
    const Case cases[] = {
        {"RemoveAds absent: a break at 60, the view back at 63, the next at 123", -1, {}, 127,
         Join({Break(60), Break(123)})},
        {"RemoveAds 0: the same", 0, {}, 127, Join({Break(60), Break(123)})},
        {"RemoveAds 1: no break ever", 1, {}, 200, {}},
        {"RemoveAds 2: no break in this scene", 2, {}, 200, {}},
        {"RemoveAds set to 1 during play: the breaks go on, with no request", 0, {{30, setRemoveAds(1)}}, 127,
         Join({Break(60, false), Break(123, false)})},
        {"WTime changed during a wait: that wait keeps 60, the next one counts from the break's end", 0,
         {{30, setWTime(10)}}, 90, Join({Break(60), Break(73), Break(86)})},
        {"WTime 0: the next break follows the view's return a frame later", 0, {{30, setWTime(0)}}, 69.5,
         Join({Break(60), Break(63.25), Break(66.5)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebGameApp a;
        app = &a;
        // Has to precede Open: whether this scene has breaks at all is settled early, as a value
        // set during play just drops the ad request.
        if (c.removeAds >= 0) a.w.prefs.SetInt("RemoveAds", c.removeAds);
        a.Open();
        EXPECT_EQ(a.Watch(c.until, c.script), Join({Opening(), c.breaks}));
        const auto& scripts = a.View().scripts;
        // Each break logs this closing line once, so counting it gives the number of breaks. The
        // leading space matches the gap after the time stamp.
        ASSERT_EQ(scripts.size(), Only(c.breaks, " okkkkkkk").size()) << "one script a break";
        for (const std::string& s : scripts) EXPECT_EQ(s, PageScripts::suspend_vm_audio) << "sent byte for byte";
    }
}

// Value 2 removes the breaks inside the game scene, yet a direct request to the controller still
// goes through. The ad service was not started here; the line is logged on the request itself.
TEST_F(WebViewManagerTest, RemoveAdsTwoLeavesTheControllersOwnInterstitialsOn) {
    w.prefs.SetInt("RemoveAds", 2);
    Open();
    ads->ShowInterstitialAd();
    EXPECT_EQ(w.log.Logged("🔹 Showing interstitial ad..."), 1);
}

TEST_F(WebViewManagerTest, AnInterstitialOnScreenHoldsTheNextBreakUntilItCloses) {
    Options options;
    options.startAds = true;
    Open(options);
    ASSERT_TRUE(w.ads.Newest(Format::Interstitial) && w.ads.Newest(Format::Interstitial)->ready);

    RunTo(63);
    EXPECT_EQ(w->time.timeScale, 0.0f) << "the break's request put an interstitial on screen";
    EXPECT_TRUE(View().visible) << "the view is shown again under the ad";
    const double shownAt = w->time.realtimeSinceStartup;

    // RunTo could not be used here: it loops until game time advances, and that stands still while
    // the time scale is 0.
    w.Run(20, kDt);
    EXPECT_EQ(GameTime(), 63) << "game time stands still under the ad";
    EXPECT_EQ(w.log.Logged("overlay on"), 1);

    w.ads.CloseInterstitial();
    w.Frame(kDt);
    EXPECT_EQ(w->time.timeScale, 1.0f);
    RunTo(123 - kDt);
    EXPECT_EQ(w.log.Logged("overlay on"), 1);
    w.Frame(kDt);
    EXPECT_EQ(w.log.Logged("overlay on"), 2) << "the next break, WTime seconds of running game time on";
    // The real time adds up from 20 s under the ad, the one frame in which it closes, and the 60 s
    // wait. The closing frame adds no game time, since the scale was still 0 when it began.
    EXPECT_EQ(w->time.realtimeSinceStartup - shownAt, 20 + kDt + 60);
}

TEST_F(WebViewManagerTest, TheFrameIsTheScreenLessTheRightPanelAndFiftyPixels) {
    struct Case {
        const char* name;
        float rightPanelWidth;
        int width, height;
        Rect expected;
    };
    // The width is screen width - panel - 50 and the height is the full screen height. On the
    // narrow screen that gives 320 - 300 - 50 = -30, which reaches the view as it is.
    const Case cases[] = {
        {"1920 x 1080, the default panel", 300, 1920, 1080, {0, 0, 1570, 1080}},
        {"1920 x 1080, no panel", 0, 1920, 1080, {0, 0, 1870, 1080}},
        {"portrait", 300, 1080, 1920, {0, 0, 730, 1920}},
        {"a screen narrower than the panel: passed on unclamped", 300, 320, 480, {0, 0, -30, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebGameApp app;
        // The size is set before opening so that the waits start out with it. Changed later, it
        // would count as a new size and end them early.
        app.w->screen.width = c.width;
        app.w->screen.height = c.height;
        Options options;
        options.rightPanelWidth = c.rightPanelWidth;
        app.Open(options);
        const Rect platformDefault{0, 0, 0, 0};
        EXPECT_EQ(app.View().frame, platformDefault) << "the platform's frame until the first wait ends";
        app.RunTo(3);
        EXPECT_EQ(app.View().frame, c.expected);
    }
}

TEST_F(WebViewManagerTest, AScreenSizeChangeReframesTheViewInTheFirstFrameAfterIt) {
    Open();
    RunTo(1);
    // No frame runs between the change and Watch, so the waits see it in the frame at 1.25, well
    // before their 3 s are up. The new width is 1080 - 300 - 50 = 730.
    w->screen.width = 1080;
    w->screen.height = 1920;
    const std::string frame = "1.25 [web view] SetFrame (0, 0, 730, 1920)";
    EXPECT_EQ(Only(Watch(10), "SetFrame"), (Lines{frame, frame, frame})) << "all three waits end at once";
}

TEST_F(WebViewManagerTest, BackTearsDownResumesTheAppsAudioAndLoadsSceneZero) {
    struct Case {
        const char* name;
        // A function rather than a finished script, because the steps need the app that the loop
        // creates for each case.
        Script (*script)(WebGameApp& app);
        Lines expected;
    };
    // At 61.5 the countdown has shown 3 and 2, and the 1 due at 62 must not appear. Going back at
    // 1 s comes before the size waits end at 3 s, so that list has no SetFrame line.
    const Case cases[] = {
        {"during a countdown: it stops, the overlay goes off, no request follows",
         [](WebGameApp& app) { return Script{{61.5, [&app] { app.backButton->Click(); }}}; },
         Join({Opening(),
               {"60 overlay on", "60 [web view] Hide", "60 [web view] EvaluateJavaScript", "60 text 3",
                "60.25 Mute command sent. Result: 0", "61 text 2", "61.5 Back button clicked",
                "61.5 [web view] Hide", "61.5 [web view] StopLoading", "61.5 overlay off"}})},
        {"while the game plays, before the size waits end",
         [](WebGameApp& app) { return Script{{1, [&app] { app.manager->Back(); }}}; },
         {"0.5 Page Finished: " + kGameUrl + " with status code: 200", "1 Back button clicked", "1 [web view] Hide",
          "1 [web view] StopLoading"}},
        {"with the view already gone: only the line, the audio and the load",
         [](WebGameApp& app) {
             // With the view destroyed at 5 s, the mute at 7 s logs nothing. Going back at 10 s
             // then has no view to hide or stop, so its own line is the only one left.
             return Script{{5, [&app] { app.w->Destroy(*app.w->Find("WebView")); }},
                           {7, [&app] { app.manager->MuteScratchGame(); }},
                           {10, [&app] { app.manager->Back(); }}};
         },
         Join({Opening(), {"10 Back button clicked"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebGameApp app;
        app.Open();
        // Watching on to 200 s passes the times at which breaks at 60 and 123 would have come, so
        // a routine that survived going back would add lines.
        const Lines lines = app.Watch(200, c.script(app));
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(app.w->ActiveSceneIndex(), 0);
        EXPECT_EQ(app.w->Find("WebView"), nullptr);
        EXPECT_TRUE(app.View().destroyed);
        EXPECT_FALSE(app.audio->IsWvActive);
        EXPECT_FALSE(app.music->IsPaused()) << "the app's music resumes";
        EXPECT_EQ(app.w.log.Logged("🔹 Showing interstitial ad..."), 0);
    }
}

// No frame runs between the click and the checks, so the view and overlay must be dealt with
// inside the click itself. The game scene's objects can still be read at that point.
TEST_F(WebViewManagerTest, TheTeardownTakesEffectInTheFrameOfTheClick) {
    Open();
    RunTo(61.5);
    ASSERT_TRUE(overlay->ActiveSelf());
    backButton->Click();
    EXPECT_FALSE(manager->webView);
    EXPECT_EQ(w->Find("WebView"), nullptr);
    EXPECT_TRUE(View().destroyed);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_TRUE(canvas->ActiveSelf()) << "the canvas itself stays active";
    EXPECT_EQ(digits->text, "2") << "the countdown stopped";
}

TEST_F(WebViewManagerTest, WithoutAUsableOverlayBreaksAndBackReportItAndRunTheRest) {
    struct Case {
        const char* name;
        Overlay overlay;
        int found;
    };
    const Case cases[] = {
        {"no AdsBreakCanvas: not found, nothing logged by the lookup", Overlay::Missing, 0},
        {"AdsBreakCanvas without a child: found", Overlay::WithoutChild, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebGameApp app;
        Options options;
        options.overlay = c.overlay;
        app.Open(options);
        EXPECT_EQ(app.w.log.Logged("Found AdsBreakCanvas by name"), c.found);

        // The usual break is expected with just its two overlay lines swapped for errors: a
        // missing overlay must not stop the countdown, the mute, the ad request or the view's
        // return.
        Lines breakLines = Break(60);
        breakLines.front() = "60 error: " + NoOverlay("on");
        std::replace(breakLines.begin(), breakLines.end(), std::string("63 overlay off"),
                     "63 error: " + NoOverlay("off"));
        // Back is pressed at 65, after the break has ended at 63, so the last error comes from the
        // teardown's own attempt to switch the overlay off.
        const Lines lines = app.Watch(66, {{65, [&app] { app.backButton->Click(); }}});
        EXPECT_EQ(lines, Join({Opening(), breakLines,
                               {"65 Back button clicked", "65 [web view] Hide", "65 [web view] StopLoading",
                                "65 error: " + NoOverlay("off")}}));
        EXPECT_EQ(app.w->ActiveSceneIndex(), 0);
        EXPECT_FALSE(app.music->IsPaused());
    }
}

} // namespace
