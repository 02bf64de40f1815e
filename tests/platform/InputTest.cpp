/*
 * Sends host input through a test world and checks what components and the on-screen stick report.
 * Axis values and pointer events are queued by calls on the world's input and take effect when a
 * frame runs, so the tests queue first, call Frame() and only then read the results. Small
 * recording components keep what their hooks receive in vectors and counters that the tests
 * compare. The stick tests share one scene built in SetUp, with helpers that queue a single
 * pointer event and run one frame for it.
 */
#include "platform/input/InputAxes.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// --- Input axes ----------------------------------------------------------------------------

// Reads the axes at its first frame and at every frame.
class AxisReader : public Component {
public:
    // Both hooks look this name up when they run, so a test can change it after adding the
    // component, as long as it does so before the first frame.
    std::string axis = "Horizontal";
    std::vector<float> atStart, atUpdate;

protected:
    void OnStart() override { atStart.push_back(GetWorld().input.axes.GetAxis(axis)); }
    void OnUpdate() override { atUpdate.push_back(GetWorld().input.axes.GetAxis(axis)); }
};

class InputAxesTest : public ::testing::Test {
protected:
    TestWorld w;
    // Reads outside any hook, which lets a test look at an axis between two frames.
    float Axis(const char* name) { return w->input.axes.GetAxis(name); }
};

TEST_F(InputAxesTest, ValuesSetBetweenFramesArriveInTheInputPhaseAndStay) {
    auto& reader = w->CreateObject("Reader").AddComponent<AxisReader>();
    EXPECT_TRUE(w->input.SetAxis("Horizontal", 0.5f));
    EXPECT_TRUE(w->input.SetAxis("Vertical", -0.25f));
    EXPECT_EQ(Axis("Horizontal"), 0) << "queued, not yet delivered";
    // One pending entry for each accepted value; neither is visible through GetAxis until the next
    // frame.
    EXPECT_EQ(w->input.Pending(), 2u);

    w.Frame();
    ASSERT_EQ(reader.atStart.size(), 1u);
    EXPECT_EQ(reader.atStart[0], 0) << "the first-frame hooks run before the frame's input";
    ASSERT_EQ(reader.atUpdate.size(), 1u);
    EXPECT_EQ(reader.atUpdate[0], 0.5f);
    EXPECT_EQ(Axis("Vertical"), -0.25f);

    w.Frame();
    w.Frame();
    EXPECT_EQ(reader.atUpdate.back(), 0.5f) << "a value stays until the host sets another";
    // Zero has to be sent like any other value, since an axis does not fall back to it by itself.
    w->input.SetAxis("Horizontal", 0);
    w.Frame();
    EXPECT_EQ(reader.atUpdate.back(), 0);
}

TEST_F(InputAxesTest, HostValuesAreClampedAndNaNsAndUnknownNamesDropped) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float given;
        bool taken;
        float read; // after the value before it was 0.5
    };
    // A clamped value still counts as taken: 2.0 returns true and reads 1.0. NAN is refused, so
    // the 0.5 queued just before it is what the frame delivers.
    const Case cases[] = {
        {0.75f, true, 0.75f}, {2.0f, true, 1.0f},  {-3.0f, true, -1.0f}, {inf, true, 1.0f},
        {-inf, true, -1.0f},  {NAN, false, 0.5f}, {-0.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        // Queues a known value ahead of the case in the same frame. A refused value then shows as
        // 0.5, not as a leftover of the previous case, and for an accepted one the later of the
        // two queued values wins.
        w->input.SetAxis("Vertical", 0.5f);
        EXPECT_EQ(w->input.SetAxis("Vertical", c.given), c.taken) << c.given;
        w.Frame();
        EXPECT_EQ(Axis("Vertical"), c.read) << c.given;
        EXPECT_FALSE(std::isnan(Axis("Vertical")));
    }
    EXPECT_FALSE(w->input.SetAxis("Jump", 1));
    EXPECT_FALSE(w->input.SetAxis("horizontal", 1)) << "names are case-sensitive";
    // The loop's frames have delivered the values it queued, and the refused names must not leave
    // an entry behind.
    EXPECT_EQ(w->input.Pending(), 0u);
    EXPECT_TRUE(InputAxes::IsAxis("Horizontal"));
    EXPECT_FALSE(InputAxes::IsAxis(""));
}

TEST_F(InputAxesTest, AnUnknownAxisIsAnEngineErrorLoggedAtTheHook) {
    auto& reader = w->CreateObject("Reader").AddComponent<AxisReader>();
    reader.axis = "Fire1";
    w.Frame();
    // The lookup fails while the argument of push_back is being evaluated, so the hook ends
    // without adding an entry.
    EXPECT_TRUE(reader.atStart.empty());
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no input axis named 'Fire1'"), 2) << "first frame and every frame";
    // Both messages name the component class and the object it sits on, so a wrong axis name can
    // be traced to its place in the scene.
    EXPECT_EQ(w.log.Count(LogLevel::Error, "AxisReader on 'Reader'"), 2);
}

// --- Press hooks ---------------------------------------------------------------------------

// Records the press events it takes, and drags when asked to handle them.
class PressLog : public Component {
public:
    std::vector<std::string> events;
    float movedX = 0;

protected:
    // The coordinate is cut to a whole number so that events can be compared as plain text, such
    // as "down 500".
    void OnPointerDown(const PointerEvent& e) override { events.push_back("down " + std::to_string(int(e.position.x))); }
    void OnPointerMove(const PointerEvent& e) override {
        events.push_back("move");
        // Summing the deltas shows whether they join up without gaps or repeats: the total must
        // equal the distance from the press to the last move.
        movedX += e.delta.x;
    }
    void OnPointerUp(const PointerEvent& e) override { events.push_back("up " + std::to_string(int(e.position.x))); }
};

// Takes drags but has no press hooks, so a drag taker and a press taker can sit on the same object
// as separate components.
class DragLog : public Component {
public:
    int begins = 0;

protected:
    void OnBeginDrag(const PointerEvent&) override { ++begins; }
};

TEST(PressHooksTest, TheNearestTakerHearsTheWholePressAndClicksAndDragsStillHappen) {
    TestWorld w;
    SceneObject& panel = w->CreateObject("Panel");
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.sizeDelta = {400, 400};
    panelRect.SetWorldPosition({500, 500});
    auto& outer = panel.AddComponent<PressLog>(); // farther than the row's: hears nothing
    SceneObject& row = w->CreateObject("Row", &panel);
    row.AddComponent<RectTransform>().sizeDelta = {400, 400};
    auto& drags = row.AddComponent<DragLog>();
    auto& presses = row.AddComponent<PressLog>();
    SceneObject& item = w->CreateObject("Item", &row);
    item.AddComponent<RectTransform>().sizeDelta = {100, 100};
    // The item is the one object with an image, so the press lands there. The search for a press
    // taker then goes up through the parents and stops at the row, before it gets to the panel.
    item.AddComponent<Image>();
    int clicks = 0;
    item.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    w.Frame();

    // The three events wait in the queue and are handled within one frame, in the order they were
    // sent.
    w->input.PointerDown({500, 500});
    w->input.PointerMove({503, 500}); // under the drag threshold
    w->input.PointerUp({503, 500});
    w.Frame();
    EXPECT_EQ(presses.events, (std::vector<std::string>{"down 500", "move", "up 503"}));
    EXPECT_EQ(clicks, 1) << "a press taker does not stop the tap";
    EXPECT_EQ(drags.begins, 0);

    presses.events.clear();
    presses.movedX = 0;
    w->input.PointerDown({500, 500});
    // Goes past the drag threshold in four moves, at 510, 520, 530 and 540.
    for (int x = 510; x <= 540; x += 10) w->input.PointerMove({float(x), 500});
    w->input.PointerUp({900, 900}); // off the panel
    w.Frame();
    // One press, four moves and one release: moves queued for the same frame are delivered one by
    // one, not merged.
    EXPECT_EQ(presses.events.size(), 6u);
    EXPECT_EQ(presses.events.back(), "up 900") << "the release reaches the taker wherever it is";
    // The four deltas of 10 add up to 540 - 500 = 40. The release at 900 is not a move and adds
    // nothing.
    EXPECT_FLOAT_EQ(presses.movedX, 40);
    EXPECT_EQ(drags.begins, 1) << "the drag goes on as before";
    // Still the click of the first press, because this one became a drag and ended away from the
    // item.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(outer.events.empty());

    w->input.PointerDown({100, 100}); // on nothing
    w->input.PointerUp({100, 100});
    w.Frame();
    // The count stays at the six events of the press before: a press that hits nothing has no
    // taker, so its release is not reported either.
    EXPECT_EQ(presses.events.size(), 6u);
}

// --- On-screen sticks ----------------------------------------------------------------------

// Records the drags that reach it.
class DragCounter : public Component {
public:
    int drags = 0;

protected:
    void OnBeginDrag(const PointerEvent&) override { ++drags; }
};

class JoystickTest : public ::testing::Test {
protected:
    TestWorld w;
    // These point at objects that the world holds. SetUp fills them in before each test body runs.
    SceneObject* panel = nullptr;
    Joystick* stick = nullptr;
    RectTransform* knob = nullptr;
    DragCounter* panelDrags = nullptr;

    // A stick 200 pixels square centred at (400, 300), with a knob, on a panel that drags.
    void SetUp() override {
        panel = &w->CreateObject("Panel");
        auto& panelRect = panel->AddComponent<RectTransform>();
        panelRect.sizeDelta = {800, 600};
        panelRect.SetWorldPosition({400, 300});
        panelDrags = &panel->AddComponent<DragCounter>();

        SceneObject& o = w->CreateObject("Stick", panel);
        auto& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = {200, 200};
        rect.SetWorldPosition(kCentre);
        // The image is what lets a press hit the stick; the panel has none, so a press beside the
        // stick hits nothing.
        o.AddComponent<Image>();
        stick = &o.AddComponent<Joystick>();

        SceneObject& k = w->CreateObject("Knob", &o);
        knob = &k.AddComponent<RectTransform>();
        knob->sizeDelta = {60, 60};
        k.AddComponent<Image>();
        // The stick moves this handle as it is pulled. The knob is a child with an image of its
        // own, so it covers the middle of the stick.
        stick->handle = knob;
        // Gets the first-frame hooks out of the way, so that a test starts with a scene already
        // running.
        w.Frame();
    }

    Vector2 Value() const { return {stick->Horizontal(), stick->Vertical()}; }
    // Offsets are pixels from the stick's centre. The frame is part of the helper because the
    // event has no effect before it.
    void Press(Vector2 offset) {
        w->input.PointerDown(kCentre + offset);
        w.Frame();
    }
    void MoveTo(Vector2 offset) {
        w->input.PointerMove(kCentre + offset);
        w.Frame();
    }
    void Release(Vector2 offset = {}) {
        w->input.PointerUp(kCentre + offset);
        w.Frame();
    }

    static constexpr Vector2 kCentre{400, 300};
};

// Compares with a small tolerance, since the values come from floating-point divisions. The text
// names the step that failed, as one test calls this many times.
void ExpectValue(Vector2 got, Vector2 want, const char* when) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << when;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << when;
}

TEST_F(JoystickTest, FollowsThePointerFromThePressWithinTheUnitCircleAndCentresOnRelease) {
    Press({30, -40});
    EXPECT_TRUE(stick->Held());
    // No radius is set, so half the width of 200 counts: 30 / 100 = 0.3 and -40 / 100 = -0.4.
    ExpectValue(Value(), {0.3f, -0.4f}, "at the press, before any move");
    MoveTo({5, 0});
    ExpectValue(Value(), {0.05f, 0}, "a move under the drag threshold counts");
    MoveTo({100, 0});
    ExpectValue(Value(), {1, 0}, "at the rim");
    // This offset is 1000 long, ten times the radius, so it is divided by its own length: -600 /
    // 1000 and 800 / 1000.
    MoveTo({-600, 800});
    ExpectValue(Value(), {-0.6f, 0.8f}, "far outside: the direction, length 1");
    w.Frame();
    ExpectValue(Value(), {-0.6f, 0.8f}, "held without moving");
    // The panel above the stick takes drags too and would count one here if the stick let the drag
    // go up to its parent.
    EXPECT_EQ(panelDrags->drags, 0) << "the stick takes the drag of its press";

    Release({-600, 800}); // released off the stick
    EXPECT_FALSE(stick->Held());
    ExpectValue(Value(), {0, 0}, "after the release");
    EXPECT_EQ(knob->WorldPosition(), kCentre);

    MoveTo({50, 50}); // a move with nothing pressed
    ExpectValue(Value(), {0, 0}, "no press");
}

TEST_F(JoystickTest, ValuesStayInRangeForAnyRadiusAndPull) {
    struct Case {
        float radius;
        Vector2 pull;
        Vector2 want;
    };
    // The pull is divided by the radius and shortened only when longer than 1. (25, 25) / 50 has a
    // length of about 0.71 and stays as it is, while (0, -75) / 50 is 1.5 long and is cut to (0,
    // -1). For the tiny radius just the direction of (3, 4) is left: 3 / 5 and 4 / 5.
    const Case cases[] = {
        {0, {50, 0}, {0.5f, 0}},         // the default: half the rectangle's width
        {50, {25, 25}, {0.5f, 0.5f}},    // a scene-set radius
        {50, {0, -75}, {0, -1}},
        {1e-30f, {3, 4}, {0.6f, 0.8f}},  // a tiny radius: full deflection, no overflow
        {-20, {100, 0}, {1, 0}},         // not a positive radius: the rectangle's
        {NAN, {0, 50}, {0, 0.5f}},
        {5, {0, 0}, {0, 0}},             // at the centre
    };
    for (const Case& c : cases) {
        stick->radius = c.radius;
        Press(c.pull);
        const Vector2 v = Value();
        ExpectValue(v, c.want, "pulled");
        // The length gets a little slack, because rounding can put a shortened vector just above
        // 1. Each coordinate on its own has to be within -1 and 1 exactly.
        EXPECT_LE(v.Magnitude(), 1.0f + 1e-6f);
        EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= -1 && v.y <= 1) << c.radius;
        // Ends the press, so that the next case starts with a new one under its own radius.
        Release(c.pull);
    }
}

TEST_F(JoystickTest, APressOnTheKnobMovesTheStickAndTheKnobFollows) {
    stick->radius = 80;
    Press({0, 0}); // the knob, a child, is on top at the centre
    EXPECT_TRUE(stick->Held());
    MoveTo({40, 0});
    ExpectValue(Value(), {0.5f, 0}, "pulled from the knob");
    // 40 of 80 pixels gives the value 0.5, and the knob moves by the pull itself: 400 + 40 = 440.
    EXPECT_EQ(knob->WorldPosition(), (Vector2{440, 300}));
    // Pulls 200 pixels with a radius of 80, so the knob stops at 300 - 80 = 220.
    MoveTo({0, -200});
    EXPECT_EQ(knob->WorldPosition(), (Vector2{400, 220})) << "at the radius";
    Release();
}

TEST_F(JoystickTest, AStickThatStopsBeingActiveLosesThePressAndReadsZero) {
    Press({50, 0});
    stick->Owner().SetActive(false);
    // Read without a frame in between: the value has to drop to zero within the SetActive call.
    ExpectValue(Value(), {0, 0}, "deactivated while held");
    stick->Owner().SetActive(true);
    // The pointer is still down, so this move would steer the stick if it had kept the press
    // across the deactivation.
    MoveTo({0, 50});
    ExpectValue(Value(), {0, 0}, "the press is not its own any more");
    Release({0, 50});

    Press({-50, 0});
    stick->SetEnabled(false);
    ExpectValue(Value(), {0, 0}, "disabled while held");
    // The old press ends while the stick is disabled, so the press after enabling is a new one.
    Release();
    stick->SetEnabled(true);
    Press({0, 20});
    ExpectValue(Value(), {0, 0.2f}, "a new press works again");
    Release();
}

TEST_F(JoystickTest, APressElsewhereLeavesTheStickAlone) {
    w->input.PointerDown({700, 500}); // on the panel, which has no image: on nothing
    w->input.PointerMove(kCentre);
    w->input.PointerUp(kCentre);
    w.Frame();
    // A press belongs to whatever it went down on; moving over the stick later does not hand it
    // over.
    EXPECT_FALSE(stick->Held());
    ExpectValue(Value(), {0, 0}, "pressed elsewhere, moved over the stick");
}

TEST_F(JoystickTest, AStickWithoutARectangleLogsTheMissingOneAndReadsZero) {
    SceneObject& bare = w->CreateObject("BareStick");
    Joystick& lost = bare.AddComponent<Joystick>();
    // The stick's object has no rectangle to be hit, so a child with an image receives the press
    // and passes it up to the stick.
    SceneObject& face = w->CreateObject("Face", &bare);
    auto& rect = face.AddComponent<RectTransform>();
    rect.sizeDelta = {20, 20};
    rect.SetWorldPosition({600, 600});
    face.AddComponent<Image>();
    w.Frame();
    w->input.PointerDown({600, 600});
    w->input.PointerUp({600, 600});
    w.Frame();
    EXPECT_EQ(lost.Horizontal(), 0);
    // One error for the whole tap: the press reports the missing rectangle and the release does
    // not repeat it.
    EXPECT_EQ(w.log.Count(LogLevel::Error, "RectTransform"), 1);
    EXPECT_EQ(w.log.Count(LogLevel::Error, "Joystick on 'BareStick', pointer down"), 1);
}

} // namespace
