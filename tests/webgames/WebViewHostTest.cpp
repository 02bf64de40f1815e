/*
 * Exercises the procedures players share for hosting a web view, using a minimal player that
 * records what reaches it. The tests follow a view's life: creation, the wait that ends in a size
 * update, page events, the ad-break overlay and teardown. Results are read from the player's own
 * records, the captured log and the call list the simulated service keeps for each view. That list
 * outlives the view, so calls can be checked after destruction too.
 */
#include "WebGameApp.h"

#include "webgames/WebViewHost.h"

#include <gtest/gtest.h>

namespace {

// The least a player supplies to the host: its view, the four procedures, and a record of
// what reached it. Its UpdateSize only notes the real time since the probe began.
class ProbePlayer : public Component {
public:
    Ref<WebView> webView;
    std::vector<double> updates;      // real time of each UpdateSize
    Lines pagesStarted;               // URLs given to its page-started reaction
    int ticks = 0;                    // frames seen by its own routine
    double began = 0;

    // Creation leaves the new view in webView and one size wait running, so a test that also calls
    // StartWait has two waits in flight.
    void CreateView() {
        WebViewHost::CreateView(*this, [this](const std::string& url) { pagesStarted.push_back(url); });
    }
    void InitializeWebView() { WebViewHost::InitializeWebView(*this); }
    void SetUpWebView() { WebViewHost::SetUpWebView(*this); }
    Routine WaitToUpdateWebViewSize() { return WebViewHost::SizeWait(this); }
    // Real time is noted rather than scaled time, so a test that changes the time scale can see
    // how long a wait really took.
    void UpdateSize() { updates.push_back(GetWorld().time.realtimeSinceStartup - began); }
    void StartWait() { StartRoutine(WaitToUpdateWebViewSize()); }
    void StartTicking() { StartRoutine(Tick()); }

private:
    // Never ends by itself. The count stands still only once the player's routines are stopped,
    // which is how the teardown test detects that.
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};

class WebViewHostTest : public ::testing::Test, protected WebViewWorld {
protected:
    ProbePlayer* player = nullptr;

    void SetUp() override {
        player = &w->CreateObject("Player").AddComponent<ProbePlayer>();
        player->began = w->time.realtimeSinceStartup;
    }
    [[nodiscard]] double Now() const { return w.world->time.realtimeSinceStartup - player->began; }
    // Advances in whole frames and stops at the first one that reaches t, so t should be a
    // multiple of kDt when exact times are compared.
    void RunTo(double t) {
        while (Now() < t) w.Frame(kDt);
    }
    // An active "AdsBreakCanvas" whose first child, the overlay, is `overlayOn`.
    SceneObject& BuildCanvas(bool overlayOn) {
        // The children's creation order matters: the overlay must be child 0. The second child is
        // there to show that switching the overlay leaves its siblings alone.
        SceneObject& canvas = w->CreateObject("AdsBreakCanvas");
        w->CreateObject("AdsBreakOverlay", &canvas).SetActive(overlayOn);
        w->CreateObject("Second", &canvas);
        return canvas;
    }
};

// A wait compares the screen size at each frame and otherwise counts scaled time, so each case
// mixes the two and gives the real times at which UpdateSize must run.
TEST_F(WebViewHostTest, TheSizeWaitEndsAtTheFirstFrameWithANewSizeOrAfterThreeScaledSeconds) {
    using Step = std::function<void(World&, ProbePlayer&)>;
    auto scale = [](float s) { return Step([s](World& world, ProbePlayer&) { world.time.timeScale = s; }); };
    const Step wider = [](World& world, ProbePlayer&) { world.screen.width += 100; };
    const Step taller = [](World& world, ProbePlayer&) { world.screen.height += 100; };
    const Step another = [](World&, ProbePlayer& p) { p.StartWait(); };
    struct Case {
        const char* name;
        std::vector<std::pair<double, Step>> script; // steps between frames, at real times
        std::vector<double> expected;                // real times of UpdateSize
    };
    // With half the time scale, 3 scaled seconds take 6 real ones. With the scale at 0 from 1 s to
    // 5 s, one second has already counted and two remain, so the wait ends at 7. A second wait
    // started at 1 s ends at 4 by itself, but a size change at 2 s ends both in the frame at 2.25.
    const Case cases[] = {
        {"the size never changes: 3 s", {}, {3}},
        {"the width changes one second in: the next frame", {{1, wider}}, {1.25}},
        {"the height changes one second in: the next frame", {{1, taller}}, {1.25}},
        {"half time scale: 3 s of scaled time", {{0, scale(0.5f)}}, {6}},
        {"time scale 0 throughout: only a size change ends it", {{0, scale(0)}, {8, wider}}, {8.25}},
        {"time scale 0 for four seconds: the wait stands still meanwhile", {{1, scale(0)}, {5, scale(1)}}, {7}},
        {"overlapping waits each end on their own", {{1, another}}, {3, 4}},
        {"overlapping waits all end at one size change", {{1, another}, {2, wider}}, {2.25, 2.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebViewWorld world;
        auto& p = world.w->CreateObject("Player").AddComponent<ProbePlayer>();
        p.StartWait();
        std::size_t next = 0;
        // Steps due at t run before the frame that moves time on to t + 0.25, which is why a
        // change at 1 is noticed at 1.25. A step of 0.25 is exact in binary, so the times can be
        // compared for equality.
        for (double t = 0; t < 12; t += kDt) {
            while (next < c.script.size() && c.script[next].first <= t) c.script[next++].second(*world.w, p);
            world.w.Frame(kDt);
        }
        EXPECT_EQ(p.updates, c.expected);
    }
}

TEST_F(WebViewHostTest, CreationGivesAHiddenOpaqueBlackViewWithoutToolbarOnANewWebViewObject) {
    player->CreateView();
    // The list is compared in order because the last background colour set is the one that stays.
    EXPECT_EQ(View().calls, (Lines{"SetBackgroundColor (0, 0, 0, 0)", "HideToolbar", "SetBackgroundColor (0, 0, 0, 1)",
                                   "Hide"}))
        << "SetUpWebView's transparent background comes first and loses";
    EXPECT_FALSE(View().visible);
    EXPECT_EQ(View().background, Color::Black());
    EXPECT_FALSE(View().toolbarShown);

    SceneObject* object = w->Find("WebView");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(player->webView.Get(), object->GetComponent<WebView>());
    EXPECT_EQ(object->Components().size(), 1u);
    // Not being kept across loads is what lets a scene change take the view away with its scene.
    EXPECT_FALSE(object->KeptAcrossLoads());

    const WebViewTransition t = WebViewHost::Transition();
    EXPECT_FALSE(t.fade);
    EXPECT_EQ(t.edge, WebViewEdge::None);
    EXPECT_EQ(t.duration, 0.4f);
    EXPECT_FALSE(t.onComplete);

    RunTo(3);
    EXPECT_EQ(player->updates, std::vector<double>{3}) << "creation started one size wait";

    // Called again on its own, the same set-up step turns the black view transparent, since no
    // black background follows it this time.
    player->SetUpWebView();
    EXPECT_EQ(View().background, Color::Clear());
}

TEST_F(WebViewHostTest, EachCreationReplacesTheViewAndASceneLoadDestroysTheLastOne) {
    w->RegisterScene(0, [](World& world) { world.CreateObject("Holder"); });
    w->RegisterScene(1, [](World& world) { world.CreateObject("Other"); });
    w->LoadSceneNow(0);
    auto& p = w->CreateObject("Player").AddComponent<ProbePlayer>();
    p.CreateView();
    const WebView* first = p.webView.Get();
    p.CreateView();
    // Comparing addresses is sound here because the first view is still alive, so its memory
    // cannot have been reused for the second.
    EXPECT_NE(p.webView.Get(), first);
    ASSERT_EQ(views.Views().size(), 2u);
    EXPECT_FALSE(views.Views()[0]->destroyed) << "nothing destroys the older view before its scene ends";

    w->LoadSceneNow(1);
    EXPECT_TRUE(views.Views()[0]->destroyed);
    EXPECT_TRUE(views.Views()[1]->destroyed);
    EXPECT_EQ(w->Find("WebView"), nullptr);
}

TEST_F(WebViewHostTest, PageEventsReachTheReactionAndThePageFinishedLine) {
    for (int status : {200, 404, 0}) {
        SCOPED_TRACE(status);
        WebViewWorld world;
        // Set before the load, so that the finish event of this page carries it.
        world.views.pageStatus = status;
        auto& p = world.w->CreateObject("Player").AddComponent<ProbePlayer>();
        p.CreateView();
        world.w.log.Clear();
        p.webView->Load(kGameUrl);
        world.w.Frame(kDt);
        EXPECT_EQ(p.pagesStarted, Lines{kGameUrl}) << "page started at the next frame";
        EXPECT_EQ(world.w.log.Texts(), Lines{"[web view] Load " + kGameUrl});
        // The finish event comes later than the start event: three frames after Load both have
        // arrived, while after one frame the log still holds just the load.
        world.w.Frame(kDt);
        world.w.Frame(kDt);
        EXPECT_EQ(world.w.log.Texts(),
                  (Lines{"[web view] Load " + kGameUrl,
                         "Page Finished: " + kGameUrl + " with status code: " + std::to_string(status)}))
            << "one line, and nothing else done on an error status";
    }
}

TEST_F(WebViewHostTest, TheOverlayLookupFindsOnlyAnActiveAdsBreakCanvasAndLogsOnlyAFind) {
    struct Case {
        const char* name;
        int canvas; // 0 none, 1 active, 2 inactive
        bool found;
    };
    const Case cases[] = {
        {"an active canvas", 1, true},
        {"no canvas", 0, false},
        {"an inactive canvas", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebViewWorld world;
        if (c.canvas) world.w->CreateObject("AdsBreakCanvas").SetActive(c.canvas == 1);
        const Ref<SceneObject> found = WebViewHost::FindOverlay(*world.w);
        EXPECT_EQ(static_cast<bool>(found), c.found);
        EXPECT_EQ(world.w.log.Texts(), c.found ? Lines{"Found AdsBreakCanvas by name"} : Lines{});
    }
}

TEST_F(WebViewHostTest, TheOverlayIsTheCanvasFirstChildAndAMissingOneIsReported) {
    SceneObject& canvas = BuildCanvas(false);
    WebViewHost::SetOverlay(*w, canvas, true);
    EXPECT_TRUE(canvas.Child(0).ActiveSelf());
    EXPECT_TRUE(canvas.Child(1).ActiveSelf()) << "only the first child is the overlay";
    WebViewHost::SetOverlay(*w, canvas, false);
    EXPECT_FALSE(canvas.Child(0).ActiveSelf());
    EXPECT_TRUE(canvas.ActiveSelf());
    EXPECT_TRUE(w.log.lines.empty());

    // A null reference and a canvas without children take the same path: an error line is logged
    // and the caller carries on. The two texts differ only in the direction asked for.
    SceneObject& childless = w->CreateObject("Childless");
    WebViewHost::SetOverlay(*w, Ref<SceneObject>(), true);
    WebViewHost::SetOverlay(*w, childless, false);
    EXPECT_EQ(w.log.Texts(LogLevel::Error),
              (Lines{"cannot switch the ad-break overlay on: the scene has no active 'AdsBreakCanvas' with a child",
                     "cannot switch the ad-break overlay off: the scene has no active 'AdsBreakCanvas' with a child"}));
}

// By 1 s two size waits, a ticking routine and a page load are all under way, so the teardown has
// something of each kind to end.
TEST_F(WebViewHostTest, TeardownEndsEverythingInOneFrameAndNoWaitReframesAfterIt) {
    SceneObject& canvas = BuildCanvas(true);
    player->CreateView();
    player->StartWait();
    player->StartTicking();
    RunTo(1);
    const int ticks = player->ticks;
    player->webView->Load(kGameUrl); // its page events are still to come

    WebViewHost::Teardown(*player, canvas);
    EXPECT_FALSE(player->webView);
    EXPECT_EQ(w->Find("WebView"), nullptr) << "gone at once; the hide transition does not delay it";
    EXPECT_TRUE(View().destroyed);
    EXPECT_EQ(View().stops, 1);
    const Lines& calls = View().calls;
    ASSERT_GE(calls.size(), 2u);
    // Only the tail is compared, because the list also holds the calls made during creation.
    EXPECT_EQ(Lines(calls.end() - 2, calls.end()), (Lines{"Hide", "StopLoading"}));
    EXPECT_FALSE(canvas.Child(0).ActiveSelf());
    EXPECT_TRUE(canvas.ActiveSelf());

    w.log.Clear();
    // Both waits would have ended at 3 s and the page events within a few frames, so running on to
    // 10 s gives each of them ample time to show up.
    RunTo(10);
    EXPECT_TRUE(player->updates.empty()) << "the size waits were stopped";
    EXPECT_EQ(player->ticks, ticks) << "every routine of the player was stopped";
    EXPECT_TRUE(w.log.lines.empty()) << "no page event after the view is gone";
    EXPECT_EQ(Lines(View().calls.end() - 2, View().calls.end()), (Lines{"Hide", "StopLoading"}))
        << "no SetFrame after the teardown";
}

} // namespace
