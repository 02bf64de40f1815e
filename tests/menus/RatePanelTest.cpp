/*
 * Presses a RatePanel under scripted conditions and checks which review calls it makes, which URLs
 * it opens and what it logs. Each test builds the panel in a TestWorld, scripts an answer where
 * the default will not do, presses, and runs frames until no review step is pending. An answer has
 * to be scripted before the step that uses it begins. A run goes from client to request to launch.
 * When the request or the launch fails, the panel turns to the store URI, and to the web page if
 * that URI cannot be opened.
 */
#include "menus/Rate_Panel.h"
#include "menus/StoreWeb.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Answer = SimulatedReviewService::Answer;
using CallKind = SimulatedReviewService::CallKind;
using Lines = std::vector<std::string>;

constexpr const char* kPackage = "com.dorvel.hub";
constexpr const char* kMarketUrl = "market://details?id=com.dorvel.hub";
// Starts with the origin that RatingApp sets, so the two must change together.
constexpr const char* kWebUrl = "https://store.test/store/apps/details?id=com.dorvel.hub";
// The log texts are compared in full, so a change of wording in the panel must be made here too.
constexpr const char* kCompleted = "Android in-app review flow completed.";
constexpr const char* kInProgress = "Review request already in progress.";
constexpr const char* kBlank = "Android package name is empty. Opening store page is not possible.";

// A rating panel on its own object, and the store's web origin pointed at a test host.
struct RatingApp {
    TestWorld w;
    RatePanel* panel = nullptr;
    // Initialised before the constructor body changes the origin, so it holds the earlier value.
    // Instances can nest: one made inside a test saves and restores the fixture's test origin, and
    // the fixture then restores the first one.
    std::string savedOrigin = StoreWebOrigin();

    RatingApp() { SetStoreWebOrigin("https://store.test"); }
    ~RatingApp() { SetStoreWebOrigin(savedOrigin); }
    // A copy would restore the origin a second time, and its panel would point into another
    // instance's world.
    RatingApp(const RatingApp&) = delete;
    RatingApp& operator=(const RatingApp&) = delete;

    // Call it before the first frame: the start flag is acted on in that frame, so a later change
    // would miss it. The world owns the panel, and the pointer must not be used once its object is
    // destroyed and the frame has ended.
    void Build(bool requestOnStart = false, std::string packageName = kPackage) {
        panel = &w->CreateObject("RatePanel").AddComponent<RatePanel>();
        panel->SetRequestReviewOnStart(requestOnStart);
        panel->SetAndroidPackageName(std::move(packageName));
    }
    // Frames until no review step is pending (a few at most with the default answers).
    void Settle() {
        // The bound ends the loop when a step is scripted never to answer: it then runs ten frames
        // plus the one below. That last frame runs even when nothing was pending, so the panel
        // gets a frame to react after the last answer.
        for (int i = 0; i < 10 && w.review.Pending() > 0; ++i) w.Frame();
        w.Frame();
    }
    [[nodiscard]] Lines Logged() const { return w.log.Texts(); }
};

// Inherits RatingApp so that a test can use w and panel directly. Tests that loop over cases make
// a RatingApp for each case instead, which gives every case an empty log and fresh call counts.
class RatePanelTest : public ::testing::Test, protected RatingApp {};

TEST_F(RatePanelTest, WithoutTheStartFlagOrAPressNothingHappens) {
    Build();
    w.Run(1.0);
    EXPECT_TRUE(w.review.Calls().empty());
    EXPECT_TRUE(w.log.lines.empty());
    EXPECT_TRUE(w.urls.opened.empty());
    EXPECT_FALSE(panel->IsRequestInProgress());
}

TEST_F(RatePanelTest, TheStartFlagRunsOneReviewThatCompletesWithoutAStorePage) {
    Build(/*requestOnStart=*/true);
    w.Frame();
    EXPECT_TRUE(panel->IsRequestInProgress());
    ASSERT_EQ(w.review.Count(CallKind::Request), 1) << "requested at the first frame";
    Settle();
    EXPECT_EQ(Logged(), (Lines{kCompleted}));
    EXPECT_EQ(w.review.Count(CallKind::Launch), 1);
    // The calls are listed in order: client at 0, request at 1, launch last. This compares the
    // launch's info with the request's.
    EXPECT_EQ(w.review.Calls().back().info, w.review.Calls()[1].info) << "launched with the info the request gave";
    EXPECT_TRUE(w.urls.opened.empty());
    EXPECT_TRUE(w.urls.failed.empty());
    EXPECT_FALSE(panel->IsRequestInProgress());
}

TEST_F(RatePanelTest, TwoPressesInOneFrameStartOneFlowAndTheNextPressAfterItStartsAnother) {
    Build();
    w.Frame();
    panel->RateButton();
    EXPECT_TRUE(panel->IsRequestInProgress()) << "set before the press returns";
    // The flag from the first press is still set, so this press only logs and makes no second
    // client.
    panel->RateButton();
    EXPECT_EQ(Logged(), (Lines{kInProgress}));
    EXPECT_EQ(w.review.Count(CallKind::CreateClient), 1);
    Settle();
    EXPECT_EQ(Logged(), (Lines{kInProgress, kCompleted}));

    // Enters the same flow without the button. It can start only because the completed run cleared
    // the flag; otherwise a second kInProgress would be logged.
    panel->RequestReview();
    Settle();
    EXPECT_EQ(w.review.Count(CallKind::CreateClient), 2) << "each run makes its own client";
    EXPECT_EQ(Logged(), (Lines{kInProgress, kCompleted, kCompleted}));
}

TEST_F(RatePanelTest, ABlankPackageNameWarnsAndOpensNothingAndAPressRightAfterTriesAgain) {
    // Unicode white space counts; a name with anything else in it is not blank.
    struct Case {
        const char* name;
        std::string packageName;
        bool blank;
    };
    // The last case is a lone byte that also ends the two-byte no-break space above it. It is not
    // white space by itself, so the check has to look at whole characters, not single bytes.
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"spaces", "   ", true},
        {"tabs and line breaks", "\t\r\n\v\f", true},
        {"no-break and ideographic spaces", "\xC2\xA0\xE3\x80\x80\xE2\x80\x89", true},
        {"a letter among spaces", "  x  ", false},
        {"a stray byte", "\xA0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RatingApp app;
        app.Build(false, c.packageName);
        app.w.Frame();
        // The second press shows that the first left no flag behind: a flag still set would log
        // kInProgress in place of the second expected line.
        for (int press = 0; press < 2; ++press) {
            app.panel->RateButton();
            // A name that is not blank has a run in progress at this point, so the condition binds
            // only the blank cases.
            EXPECT_FALSE(app.panel->IsRequestInProgress() && c.blank) << "cleared at once";
            app.Settle();
        }
        if (c.blank) {
            EXPECT_EQ(app.Logged(), (Lines{kBlank, kBlank}));
            EXPECT_TRUE(app.w.review.Calls().empty());
        } else {
            EXPECT_EQ(app.Logged(), (Lines{kCompleted, kCompleted}));
        }
        EXPECT_TRUE(app.w.urls.opened.empty());
    }
}

TEST_F(RatePanelTest, EachFailingStepWarnsWithTheCodesNameAndOpensTheStorePage) {
    struct Case {
        bool launch; // the launch fails, else the request
        ReviewErrorCode code;
        const char* warning;
    };
    // Codes are also paired with the step they do not belong to. The prefix of the warning must
    // come from the step that failed and the name from the code, so ErrorLaunchingFlow on a
    // request still reads as a RequestReviewFlow failure.
    const std::vector<Case> cases = {
        {false, ReviewErrorCode::ErrorRequestingFlow, "RequestReviewFlow failed: ErrorRequestingFlow"},
        {false, ReviewErrorCode::ErrorLaunchingFlow, "RequestReviewFlow failed: ErrorLaunchingFlow"},
        {false, ReviewErrorCode::PlayStoreNotFound, "RequestReviewFlow failed: PlayStoreNotFound"},
        {true, ReviewErrorCode::ErrorLaunchingFlow, "LaunchReviewFlow failed: ErrorLaunchingFlow"},
        {true, ReviewErrorCode::ErrorRequestingFlow, "LaunchReviewFlow failed: ErrorRequestingFlow"},
        {true, ReviewErrorCode::PlayStoreNotFound, "LaunchReviewFlow failed: PlayStoreNotFound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        RatingApp app;
        app.Build();
        app.w.Frame();
        if (c.launch) {
            app.w.review.ScriptLaunch(SimulatedReviewService::Fail(c.code));
        } else {
            app.w.review.ScriptRequest(SimulatedReviewService::Fail(c.code));
        }
        app.panel->RateButton();
        app.Settle();
        EXPECT_EQ(app.w.log.Texts(LogLevel::Warning), (Lines{c.warning}));
        EXPECT_EQ(app.w.log.Texts(LogLevel::Info), (Lines{std::string("Opened Play Store page: ") + kMarketUrl}));
        EXPECT_EQ(app.w.urls.opened, (Lines{kMarketUrl}));
        EXPECT_EQ(app.w.review.Count(CallKind::Launch), c.launch ? 1 : 0) << "no launch after a failed request";
        EXPECT_FALSE(app.panel->IsRequestInProgress());
    }
}

TEST_F(RatePanelTest, ARequestWithoutReviewInformationWarnsAndOpensTheStorePageWithoutALaunch) {
    Build();
    w.Frame();
    // The request itself succeeds here but brings no info to launch with, so it takes the store
    // page path with a warning of its own.
    w.review.ScriptRequest(SimulatedReviewService::WithoutInfo());
    panel->RateButton();
    Settle();
    EXPECT_EQ(w.log.Texts(LogLevel::Warning), (Lines{"RequestReviewFlow succeeded but the review info is null."}));
    EXPECT_EQ(w.urls.opened, (Lines{kMarketUrl}));
    EXPECT_EQ(w.review.Count(CallKind::Launch), 0);
    EXPECT_FALSE(panel->IsRequestInProgress());
}

TEST_F(RatePanelTest, AStoreUriThatCannotBeOpenedFallsBackToTheWebPage) {
    struct Case {
        const char* name;
        std::string packageName;
        bool webFails;
        // Opened and failed list the URLs in the order they were tried. With both schemes failing,
        // opened is empty, failed holds the store URI and then the web page, and there are two
        // warnings and no info line.
        Lines opened;
        Lines failed;
        Lines info;
        Lines warnings;
    };
    const std::string odd = "a b&c=d";
    const std::string oddWeb = "https://store.test/store/apps/details?id=" + odd;
    const std::string requestFailed = "RequestReviewFlow failed: PlayStoreNotFound";
    const std::vector<Case> cases = {
        {"web page opens", kPackage, false, {kWebUrl}, {kMarketUrl}, {std::string("Opened fallback web Play Store page: ") + kWebUrl},
         {requestFailed}},
        {"the name appended unescaped", odd, false, {oddWeb}, {"market://details?id=" + odd},
         {"Opened fallback web Play Store page: " + oddWeb}, {requestFailed}},
        {"web page fails too", kPackage, true, {}, {kMarketUrl, kWebUrl}, {},
         {requestFailed, std::string("Could not open the fallback web Play Store page either: ") + kWebUrl}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RatingApp app;
        // The store URI fails in every case; webFails adds the web page to that.
        app.w.urls.failSchemes.insert("market");
        if (c.webFails) app.w.urls.failSchemes.insert("https");
        app.Build(false, c.packageName);
        app.w.Frame();
        app.w.review.ScriptRequest(SimulatedReviewService::Fail(ReviewErrorCode::PlayStoreNotFound));
        app.panel->RateButton();
        app.Settle();
        EXPECT_EQ(app.w.urls.opened, c.opened);
        EXPECT_EQ(app.w.urls.failed, c.failed);
        EXPECT_EQ(app.w.log.Texts(LogLevel::Info), c.info);
        EXPECT_EQ(app.w.log.Texts(LogLevel::Warning), c.warnings);
        EXPECT_FALSE(app.panel->IsRequestInProgress());
    }
}

TEST_F(RatePanelTest, ARoutineStoppedWhileTheServiceIsPendingLeavesTheFlagSet) {
    Build();
    w.Frame();
    // An answer that never comes holds the routine at the request, so the test decides when it is
    // interrupted.
    w.review.ScriptRequest(SimulatedReviewService::Never());
    panel->RateButton();
    w.Run(0.5);
    ASSERT_EQ(w.review.Pending(), 1);

    // Deactivating the object stops its routine at once. The pending operation is released with
    // it, and is marked as released early because no answer had arrived.
    panel->Owner().SetActive(false);
    EXPECT_EQ(w.review.Pending(), 0) << "the routine's operation went with it";
    EXPECT_TRUE(w.review.Calls().back().releasedEarly);
    EXPECT_TRUE(panel->IsRequestInProgress());

    panel->Owner().SetActive(true);
    w.Frame();
    panel->RateButton();
    Settle();
    EXPECT_EQ(Logged(), (Lines{kInProgress}));
    EXPECT_EQ(w.review.Count(CallKind::CreateClient), 1);
}

TEST_F(RatePanelTest, DestroyingThePanelWhileALaunchIsPendingIsSafe) {
    Build();
    w.Frame();
    // The request keeps its default answer and completes, so the run gets as far as the launch and
    // waits there.
    w.review.ScriptLaunch(SimulatedReviewService::Never());
    panel->RateButton();
    w.Run(0.2);
    ASSERT_EQ(w.review.Count(CallKind::Launch), 1);
    w->Destroy(panel->Owner());
    w.Run(0.2);
    EXPECT_EQ(w.review.Pending(), 0);
    // The interrupted launch counts neither as completed nor as failed, so no line is logged and
    // no store page is reported.
    EXPECT_TRUE(w.log.lines.empty());
}

TEST_F(RatePanelTest, PlayLoadsSceneOneAlsoWhileAReviewRuns) {
    // The scene function calls Build, so panel is set only once LoadSceneNow has run.
    w->RegisterScene(0, [this](World&) { Build(); });
    w->RegisterScene(1, [](World& world) { world.CreateObject("Game"); });
    w->LoadSceneNow(0);
    w.Frame();
    w.review.ScriptRequest(SimulatedReviewService::Never());
    panel->RateButton();
    // Play asks for the scene, and the change happens when the frame ends. After the next Frame
    // the panel is gone with scene 0, so the checks below use the world and the service, not the
    // pointer.
    panel->Play();
    EXPECT_EQ(w->ActiveSceneIndex(), 0) << "at the end of the frame";
    w.Frame();
    EXPECT_EQ(w->ActiveSceneIndex(), 1);
    EXPECT_NE(w->Find("Game"), nullptr);
    EXPECT_EQ(w.review.Pending(), 0) << "the panel went with its scene";
}

} // namespace
