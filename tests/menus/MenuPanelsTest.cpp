/*
 * Tests four small pieces of menu behaviour, each with its own builder: the start menu, the
 * tap-to-clear panel, the lock overlay of a game button and the loading bar. Objects are created
 * as scene data would leave them, usually in the state opposite to the expected one, and then
 * methods or button clicks are followed by checks of the panels' own active flags. Most of the
 * tests also use the log, to see that nothing was reported or in which order things happened.
 */
#include "menus/ButtonUIData.h"
#include "menus/GamePlay.h"
#include "menus/LoadingPanelL.h"
#include "menus/StartMenu.h"
#include "rigs/AdsRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A binary fraction, so the loading bar's values below add up exactly.
constexpr double kDt = 0.25;
// Must match the ad controller's log text exactly, as RequestAndLoad keeps only lines equal to it
// or to the scene 4 line.
constexpr const char* kRequestLine = "🔹 Showing interstitial ad...";

// --- Start menu --------------------------------------------------------------------------

struct MenuApp {
    TestWorld w;
    AdsRig ads;
    StartMenu* menu = nullptr;
    SceneObject* startPanel = nullptr;
    SceneObject* background = nullptr;

    // The value is static and would otherwise carry over from one MenuApp to the next within the
    // same test program.
    MenuApp() { AdsMediation::lastTimeShowAds = 0; } // a new program run

    // Scene 0: the ad object (when asked) and the menu, its start panel hidden and its
    // background shown by the scene data; scene 4: a level that says when it is built.
    void Launch(bool withAds = true) {
        w->RegisterScene(0, [this, withAds](World& world) {
            // The ad object is built before the menu, and leaving it out gives a scene in which no
            // controller is registered.
            if (withAds) ads = AdsRig::Build(world);
            startPanel = &world.CreateObject("StartPanel");
            startPanel->SetActive(false);
            background = &world.CreateObject("Background");
            menu = &world.CreateObject("Menu").AddComponent<StartMenu>();
            menu->StartPanel = startPanel;
            menu->Background = background;
        });
        w->RegisterScene(4, [](World& world) {
            world.CreateObject("Level");
            // Puts the scene change into the same log as the ad request, which makes their order
            // visible.
            world.log.Info("scene 4 built");
        });
        w->LoadSceneNow(0);
        w.Frame(kDt);
    }
    void StartAds() {
        w.ads.SucceedStart();
        w.Frame(kDt);
        w.Frame(kDt);
    }
    // The interstitial request and the new scene's line, in the order logged.
    [[nodiscard]] std::vector<std::string> RequestAndLoad() const {
        // Works on a copy, so the world's log is unchanged. Removing lines keeps the rest in
        // order, and other log lines may come and go without upsetting the comparison.
        std::vector<std::string> lines = w.log.Texts();
        std::erase_if(lines, [](const std::string& l) { return l != kRequestLine && l != "scene 4 built"; });
        return lines;
    }
};

class StartMenuTest : public ::testing::Test, protected MenuApp {};

TEST_F(StartMenuTest, TheFirstFrameShowsTheStartPanelAndPlaySwapsItForTheBackground) {
    Launch();
    // Without this the controller's start-up lines would break the final check for an empty log.
    w.log.Clear(); // the ad controller's start
    EXPECT_TRUE(startPanel->ActiveSelf());
    EXPECT_FALSE(background->ActiveSelf());

    menu->Play();
    EXPECT_FALSE(startPanel->ActiveSelf());
    EXPECT_TRUE(background->ActiveSelf());
    menu->Init();
    EXPECT_TRUE(startPanel->ActiveSelf());
    EXPECT_FALSE(background->ActiveSelf());

    SceneObject& panel = w->CreateObject("Panel");
    panel.SetActive(false);
    menu->OpenPanel(&panel);
    EXPECT_TRUE(panel.ActiveSelf());
    menu->ClosePanel(&panel);
    EXPECT_FALSE(panel.ActiveSelf());
    menu->RateUs();
    EXPECT_TRUE(w.log.lines.empty()) << "the menu logs nothing";
}

// With no ad ready the request is still logged but nothing is shown. With RemoveAds at 1 even the
// request line is missing although an ad is ready, so the setting is looked at before the request
// is made.
TEST_F(StartMenuTest, OpenSceneRequestsAnInterstitialBeforeTheSceneChangesWhateverTheAdsState) {
    struct Case {
        const char* name;
        int removeAds;
        bool adReady;
        std::vector<std::string> lines; // from the call to the new scene's build
        int shows;
    };
    const std::vector<Case> cases = {
        {"an ad ready", 0, true, {kRequestLine, "scene 4 built"}, 1},
        {"no ad ready", 0, false, {kRequestLine, "scene 4 built"}, 0},
        {"ads removed", 1, true, {"scene 4 built"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuApp t;
        // The preference is in place before the scene and its ad controller are built.
        t.w.prefs.SetInt("RemoveAds", c.removeAds);
        t.Launch();
        t.StartAds();
        t.w.ads.SetReady(SimulatedAdService::Format::Interstitial, c.adReady);
        // Drops everything logged during the start, so the expected lines begin with the OpenScene
        // call.
        t.w.log.Clear();

        t.menu->OpenScene(4);
        EXPECT_EQ(t.w->ActiveSceneIndex(), 0) << "the load waits for the end of the frame";
        // Read before the next frame: the ad is asked for inside OpenScene, while scene 0 is still
        // active.
        EXPECT_EQ(t.w.ads.Newest(SimulatedAdService::Format::Interstitial)->shows, c.shows) << "asked at once";
        t.w.Frame(kDt);
        EXPECT_EQ(t.w->ActiveSceneIndex(), 4);
        ASSERT_NE(t.w->Find("Level"), nullptr);
        EXPECT_EQ(t.RequestAndLoad(), c.lines);
        EXPECT_EQ(t.w.log.Count(LogLevel::Error, ""), 0);
    }
}

TEST_F(StartMenuTest, OpenSceneWithoutARegisteredControllerSaysSoAndStillChangesTheScene) {
    Launch(/*withAds=*/false);
    // A missing controller costs only the interstitial: the menu logs the error and goes on to
    // load the scene.
    menu->OpenScene(4);
    w.Frame(kDt);
    EXPECT_EQ(w->ActiveSceneIndex(), 4);
    EXPECT_EQ(w.log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "StartMenu on 'Menu': no AdsController is registered; scene 4 opens without an interstitial request"}));
}

// --- Tap-to-clear panel ------------------------------------------------------------------

class GamePlayTest : public ::testing::Test {
protected:
    // The members are filled by Build, which a test calls once with the number of buttons it
    // needs.
    TestWorld w;
    GamePlay* game = nullptr;
    SceneObject* playPanel = nullptr;
    SceneObject* finalPanel = nullptr;
    std::vector<Button*> buttons;

    // The play panel with `count` buttons, each bound to OnclickBtb with its own object,
    // and the final panel hidden.
    void Build(int count) {
        playPanel = &w->CreateObject("PlayPanel");
        finalPanel = &w->CreateObject("FinalPanel");
        finalPanel->SetActive(false);
        game = &w->CreateObject("Game").AddComponent<GamePlay>();
        game->playpanel = playPanel;
        game->Finalpanel = finalPanel;
        for (int i = 0; i < count; ++i) {
            SceneObject& o = w->CreateObject("Bubble" + std::to_string(i), playPanel);
            Button& b = o.AddComponent<Button>();
            // A tap destroys the very object its button sits on. A Ref turns false when its object
            // is gone, which a plain pointer could not show.
            Ref<GamePlay> g = game;
            Ref<SceneObject> self = o;
            b.onClick.Bind([g, self] { g->OnclickBtb(self); });
            game->mybtns.push_back(self);
            // Same order as mybtns, so buttons[i] belongs to entry i until the first tap.
            // Afterwards a tapped button's pointer must not be used again.
            buttons.push_back(&b);
        }
        w.Frame();
    }
    [[nodiscard]] bool Panels(bool play, bool final) const {
        return playPanel->ActiveSelf() == play && finalPanel->ActiveSelf() == final;
    }
};

TEST_F(GamePlayTest, EachTapRemovesItsButtonAndTheLastOneBringsTheFinalPanel) {
    Build(3);
    // Taken before the taps, because buttons[0] and buttons[2] can no longer be asked for their
    // owners once these are destroyed.
    Ref<SceneObject> first = buttons[0]->Owner();
    Ref<SceneObject> last = buttons[2]->Owner();
    // The taps go 2, 0, 1, so an entry has to be found by its object and not by its position.
    // `last` means last in the list, not the last tap.
    ASSERT_TRUE(buttons[2]->Click());
    EXPECT_FALSE(last) << "destroyed at once";
    ASSERT_TRUE(buttons[0]->Click());
    EXPECT_FALSE(first);
    EXPECT_EQ(game->mybtns.size(), 1u);
    EXPECT_TRUE(Panels(true, false));

    ASSERT_TRUE(buttons[1]->Click());
    EXPECT_TRUE(game->mybtns.empty());
    EXPECT_TRUE(Panels(false, true));
    w.Frame();
    EXPECT_TRUE(Panels(false, true)) << "the final panel stays";
    EXPECT_TRUE(w.log.lines.empty());
}

TEST_F(GamePlayTest, AnObjectOutsideTheListIsDestroyedAllTheSame) {
    Build(2);
    SceneObject& stranger = w->CreateObject("Stranger");
    Ref<SceneObject> ref = stranger;
    // Two entries remain after the call, so the panels do not switch.
    game->OnclickBtb(ref);
    EXPECT_FALSE(ref);
    EXPECT_EQ(game->mybtns.size(), 2u) << "nothing removed";
    EXPECT_TRUE(Panels(true, false));
    EXPECT_TRUE(w.log.lines.empty()) << "nothing reported";
}

// The list is tested for being empty after each call, whether or not that call removed something.
// A second round gives the same result, so the switch is not limited to one time.
TEST_F(GamePlayTest, OnAnEmptyListEveryCallShowsTheFinalPanelAgain) {
    Build(0);
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        // Puts the panels back to the state before the switch; otherwise the second round would
        // pass without any action.
        playPanel->SetActive(true); // something shows the play panel again
        finalPanel->SetActive(false);
        Ref<SceneObject> extra = w->CreateObject("Extra");
        game->OnclickBtb(extra);
        EXPECT_FALSE(extra);
        EXPECT_TRUE(Panels(false, true));
    }
}

// --- Game button view --------------------------------------------------------------------

TEST(ButtonUIDataTest, OpenAndCloseSetTheOverlayAndTheFlagEachTime) {
    TestWorld w;
    SceneObject& lock = w->CreateObject("Lock");
    auto& view = w->CreateObject("GameButton").AddComponent<ButtonUIData>();
    view.LockPanel = lock;
    // Flag and overlay disagree at first: Close is false while the overlay is shown. They match
    // only from the first call on.
    EXPECT_FALSE(view.Close);
    EXPECT_TRUE(lock.ActiveSelf()) << "as the scene data set it until the first call";

    struct Step {
        bool open;
        bool overlay;
        bool close;
    };
    // Each direction comes twice in a row. A toggle would flip back on the second call, whereas
    // these methods set a fixed state.
    for (Step s : {Step{false, true, true}, Step{false, true, true}, Step{true, false, false}, Step{true, false, false},
                   Step{false, true, true}}) {
        if (s.open) {
            view.OpenGame();
        } else {
            view.CloseGame();
        }
        EXPECT_EQ(lock.ActiveSelf(), s.overlay);
        EXPECT_EQ(view.Close, s.close);
    }
}

// --- Loading bar -------------------------------------------------------------------------

struct LoadingBar {
    TestWorld w;
    LoadingPanelL* loader = nullptr;
    SceneObject* panel = nullptr;
    Slider* slider = nullptr;
    // Counts the calls of OnLoadingComplete, so a test can tell one completion from repeated ones.
    int completions = 0;

    // The panel (hidden by the scene data) with its bar of range 0 to `max`, and the loader
    // on an object of its own, its completion bound to a counter.
    void Build(float max, SceneObject* parent = nullptr) {
        panel = &w->CreateObject("LoadingPanel", parent);
        slider = &w->CreateObject("Bar", panel).AddComponent<Slider>();
        slider->maxValue = max;
        // A start other than 0 makes the reset visible: the first frame ends at 0.125, where
        // without the reset it would end at 0.625.
        slider->SetValue(0.5f);
        panel->SetActive(false);
        // The loader has to run while the panel is hidden, since it is what shows the panel in the
        // first frame.
        loader = &w->CreateObject("Loader").AddComponent<LoadingPanelL>();
        loader->loadingPanel = panel;
        loader->loadingSlider = slider;
        // The callback keeps a pointer to this LoadingBar, so the struct must stay where it is
        // while the loader runs.
        loader->OnLoadingComplete.Bind([this] { ++completions; });
    }
    // Frames of kDt; the bar grows 0.125 a frame at the default speed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Frame(kDt);
    }
};

class LoadingPanelTest : public ::testing::Test, protected LoadingBar {};

TEST_F(LoadingPanelTest, ABarOfRangeZeroToOneFillsInTwoSecondsThenHidesAndCompletesOnce) {
    Build(1.0f);
    Frames(1);
    EXPECT_TRUE(panel->ActiveSelf()) << "shown at the first frame";
    EXPECT_EQ(slider->Value(), 0.125f) << "set to 0, then the frame's growth";
    // Seven frames in all, 7 x 0.125 = 0.875, one step short of completion.
    Frames(6);
    EXPECT_EQ(slider->Value(), 0.875f);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(completions, 0);
    Frames(1); // 2 s
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(completions, 1);
    // Enough frames to fill the bar a second time, had it gone on running.
    Frames(8);
    EXPECT_EQ(completions, 1) << "the hidden panel stops the bar";
    EXPECT_TRUE(w.log.lines.empty());
}

// With a maximum of 0.8 the slider holds the value at 0.8, it never reaches 1, and after 40 frames
// the panel is still up. With a maximum of 2 completion comes at 1.0, when the bar is only half
// full; at 7 frames it stands at 0.875 and nothing has happened yet.
TEST_F(LoadingPanelTest, CompletionComparesWithOneNotWithTheSlidersMaximum) {
    struct Case {
        float max;
        int frames;        // run this long
        float value;       // then the bar stands here
        bool panelShown;
        int completions;
    };
    for (Case c : {Case{0.8f, 40, 0.8f, true, 0}, Case{1.0f, 8, 1.0f, false, 1}, Case{2.0f, 8, 1.0f, false, 1},
                   Case{2.0f, 7, 0.875f, true, 0}}) {
        SCOPED_TRACE(c.max);
        // The fixture's own bar stays unbuilt; each case needs a new loader because the bar is
        // reset only in a loader's first frame.
        LoadingBar t;
        t.Build(c.max);
        t.Frames(c.frames);
        EXPECT_EQ(t.slider->Value(), c.value);
        EXPECT_EQ(t.panel->ActiveSelf(), c.panelShown);
        EXPECT_EQ(t.completions, c.completions);
    }
}

TEST_F(LoadingPanelTest, APanelShownAgainAfterCompletingHidesAtTheNextFrameAndCompletesAgain) {
    Build(1.0f);
    Frames(8);
    ASSERT_EQ(completions, 1);
    panel->SetActive(true);
    EXPECT_EQ(slider->Value(), 1.0f) << "only the first frame resets the bar";
    // The value is still 1, so the first frame with the panel shown meets the condition for
    // completing at once.
    Frames(1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(completions, 2);
}

TEST_F(LoadingPanelTest, TheBarStandsStillWhileTheTimeScaleIsZero) {
    Build(1.0f);
    Frames(3);
    w->time.timeScale = 0;
    Frames(20);
    EXPECT_EQ(slider->Value(), 0.375f);
    EXPECT_EQ(completions, 0);
    w->time.timeScale = 1;
    // 0.375 + 5 x 0.125 = 1.0 exactly, so the pause neither lost nor added progress.
    Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(LoadingPanelTest, ThePanelsOwnFlagDecidesEvenUnderAnInactiveParent) {
    SceneObject& screen = w->CreateObject("Screen");
    Build(1.0f, &screen);
    // The panel cannot be seen now, but its own flag is still set by the loader in the first
    // frame. If the loader asked whether the panel is visible, the bar would not move and the
    // count would stay 0.
    screen.SetActive(false);
    Frames(8);
    EXPECT_EQ(completions, 1) << "the panel is active by its own flag";
    EXPECT_FALSE(panel->ActiveSelf());
}

} // namespace
