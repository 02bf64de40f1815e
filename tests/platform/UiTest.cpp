/*
 * Checks how UI objects are laid out on a screen, how a slider constrains its value, when a button
 * accepts a click and which sprite rectangles are accepted. The layout, slider and button fixtures
 * own a TestWorld, create scene objects in it and keep references to components that live there.
 * Layout tests describe a chain of nested rectangles as data, build it root first and compare the
 * measured numbers. Slider and button tests attach listeners that append to a vector, so the
 * vector's contents show who was notified and in what order. Sprite tests work on a 64 x 32
 * texture and need a world only to hold an image.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compares x and y separately with a tolerance of 0.001, since layout results pass through float
// multiplication and division. EXPECT rather than ASSERT lets both axes be reported in one run,
// and `what` tells apart several checks in the same test.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " y";
}

// Compares the minimum corner and the size through the overload above, so a failure names which of
// the two is off.
void ExpectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    ExpectNear(actual.Min(), expected.Min(), what + " min");
    ExpectNear(actual.Size(), expected.Size(), what + " size");
}

// --- RectTransform --------------------------------------------------------------------------

// The fields of one RectTransform; defaults are the component's.
struct Layout {
    // Anchors are fractions of the parent rectangle: {0, 0} is its bottom left corner and {1, 1}
    // its top right. Where the two anchors differ on an axis, the size on that axis follows the
    // parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // A fraction of the object's own rectangle, and the point that stays put under scaling. Values
    // outside 0 to 1 are legal, as PivotOutsideTheRectangleIsNotClamped expects.
    Vector2 pivot{0.5f, 0.5f};
    // Added to the span between the anchors, so it equals the size only when the anchors coincide
    // on that axis. A negative value insets a stretched object: 800 - 20 = 780.
    Vector2 sizeDelta{100, 100};
    // Distance of the pivot from its anchor point, in the parent's units, so the parent's scale
    // multiplies it on the way to the screen.
    Vector2 anchoredPosition{};
    Vector3 scale{1, 1, 1};
};

// Size is parent size * (anchorMax - anchorMin) + sizeDelta. The pivot lands between the anchors
// at the pivot's own fraction, then moves by anchoredPosition. For the TopRightCorner case that is
// (800, 600) + (-10, -20) = (790, 580), and with pivot {1, 1} the 50 x 30 rectangle starts at
// (740, 550).
struct LayoutCase {
    const char* name;
    std::vector<Layout> chain; // from the root down; the last one is measured
    // In screen units with the accumulated scale applied. Width and height stay positive under a
    // mirrored scale: a pivot at x = 200 with width 100 and scale -1 covers 100 to 200.
    Rect rect;                 // expected WorldRect
    // The pivot's place on the screen, not the rectangle's centre: a full screen stretch with
    // pivot {0, 0} expects (0, 0).
    Vector2 position;          // expected WorldPosition
    // Before scaling, unlike rect: a 100 x 100 object scaled by {2, 0.5} expects size {100, 100}
    // but a 200 x 50 rect.
    Vector2 size;              // expected Size
};

// GoogleTest prints parameters with this operator, so a failing case shows its name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

class RectTransformTest : public ::testing::Test {
protected:
    // The expected numbers in the layout tests are worked out for this screen, so changing it
    // invalidates them.
    RectTransformTest() {
        world->screen.width = 800;
        world->screen.height = 600;
    }

    // A chain of UI objects, each under the previous one; returns the last.
    RectTransform& Build(const std::vector<Layout>& chain) {
        // A null parent makes the first object of the chain a root, which is laid out against the
        // screen.
        SceneObject* parent = nullptr;
        RectTransform* rect = nullptr;
        for (const Layout& l : chain) {
            SceneObject& o = world->CreateObject("ui", parent);
            rect = &o.AddComponent<RectTransform>();
            rect->anchorMin = l.anchorMin;
            rect->anchorMax = l.anchorMax;
            rect->pivot = l.pivot;
            rect->sizeDelta = l.sizeDelta;
            rect->anchoredPosition = l.anchoredPosition;
            o.transform.localScale = l.scale;
            // The next Layout becomes a child of this object, which is what makes the chain nested
            // rather than a row of siblings.
            parent = &o;
        }
        // The chain must hold at least one Layout, because rect is still null after an empty loop.
        // Pass {{}} for a single object with default fields.
        return *rect;
    }

    TestWorld world;
};

class RectTransformLayoutTest : public RectTransformTest, public ::testing::WithParamInterface<LayoutCase> {};

// Screen 800 x 600. A Layout is {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, scale}.
const LayoutCase kLayouts[] = {
    {"DefaultsCentreOnTheScreen", {{}}, {350, 250, 100, 100}, {400, 300}, {100, 100}},
    {"StretchFillsTheScreen", {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}}}, {0, 0, 800, 600}, {400, 300}, {800, 600}},
    {"StretchWithNegativeSizeDeltaInsets", {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}}}, {10, 20, 780, 560},
     {400, 300}, {780, 560}},
    {"StretchWithCornerPivotPutsThePivotPointInTheCorner", {{{0, 0}, {1, 1}, {0, 0}, {0, 0}}}, {0, 0, 800, 600},
     {0, 0}, {800, 600}},
    {"BottomLeftCornerOffsetByAnchoredPosition", {{{0, 0}, {0, 0}, {0, 0}, {50, 30}, {10, 20}}},
     {10, 20, 50, 30}, {10, 20}, {50, 30}},
    {"TopRightCornerOffsetInward", {{{1, 1}, {1, 1}, {1, 1}, {50, 30}, {-10, -20}}}, {740, 550, 50, 30},
     {790, 580}, {50, 30}},
    {"TopEdgeStripSpansTheWidth", {{{0, 1}, {1, 1}, {0.5f, 1}, {0, 80}}}, {0, 520, 800, 80}, {400, 600},
     {800, 80}},
    {"RightEdgeStripSpansTheHeight", {{{1, 0}, {1, 1}, {1, 0.5f}, {120, 0}}}, {680, 0, 120, 600}, {800, 300},
     {120, 600}},
    {"PivotOutsideTheRectangleIsNotClamped", {{{0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, 1.5f}}},
     {450, 150, 100, 100}, {400, 300}, {100, 100}},
    {"ChildStretchesInsideItsParent",
     {{{0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 50}}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}}},
     {110, 60, 180, 80}, {200, 100}, {180, 80}},
    {"ChildAnchoredToItsParentsTopRightCorner", {{}, {{1, 1}, {1, 1}, {0, 0}, {20, 20}}}, {450, 350, 20, 20},
     {450, 350}, {20, 20}},
    {"ScaleStretchesAboutACentredPivot", {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {}, {2, 0.5f, 1}}},
     {300, 275, 200, 50}, {400, 300}, {100, 100}},
    {"ScaleKeepsACornerPivotInPlace", {{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {10, 10}, {2, 2, 2}}},
     {10, 10, 200, 200}, {10, 10}, {100, 100}},
    {"MirroredScaleKeepsAPositiveWidth", {{{0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 0}, {-1, 1, 1}}},
     {100, 0, 100, 50}, {200, 0}, {100, 50}},
    // Parent at the centre, scale 2: the child's offset and size are in the parent's units.
    {"ParentScaleStretchesTheChildsOffsetAndSize",
     {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {}, {2, 2, 1}},
      {{1, 1}, {1, 1}, {0.5f, 0.5f}, {20, 20}, {10, 0}, {0.5f, 0.5f, 1}}},
     {510, 390, 20, 20}, {520, 400}, {20, 20}},
    // Screen-wide root at half scale, a bottom strip in it, an inset child in the strip.
    {"ScaleAccumulatesDownThreeLevels",
     {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}, {0.5f, 0.5f, 1}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 100}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -50}}},
     {225, 162.5f, 350, 25}, {400, 175}, {700, 50}},
};

// Tracing ScaleAccumulatesDownThreeLevels: the root at half scale covers (200, 150) to (600, 450).
// The strip is 800 x 100 in its own units and 400 x 50 on the screen, along the root's bottom
// edge. The last child is 800 - 100 by 100 - 50, so 700 x 50 unscaled and 350 x 25 on the screen,
// centred at (400, 175).
TEST_P(RectTransformLayoutTest, LaysOutInItsParentRectangle) {
    const LayoutCase& c = GetParam();
    RectTransform& rect = Build(c.chain);
    ExpectNear(rect.WorldRect(), c.rect, "WorldRect");
    ExpectNear(rect.WorldPosition(), c.position, "WorldPosition");
    ExpectNear(rect.Size(), c.size, "Size");
}

// The case name becomes part of the test name, so names in kLayouts must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, RectTransformLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The rectangles must follow the current screen size with no call in between to refresh them. At
// 600 x 800 the corner's pivot is at (590, 780), hence a minimum of (540, 750). The strip hangs
// from the top of a stretched root, so its bottom edge moves to 800 - 80 = 720, which shows the
// change reaching a grandchild of the screen.
TEST_F(RectTransformTest, ScreenSizeChangeMovesRootChildrenAndTheirDescendants) {
    RectTransform& corner = Build({{{1, 1}, {1, 1}, {1, 1}, {50, 30}, {-10, -20}}});
    RectTransform& strip = Build({{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}}, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 80}}});
    ExpectNear(corner.WorldRect(), {740, 550, 50, 30}, "corner before");

    world->screen.width = 600;
    world->screen.height = 800;

    ExpectNear(corner.WorldRect(), {540, 750, 50, 30}, "corner after");
    ExpectNear(strip.WorldRect(), {0, 720, 600, 80}, "strip after");
}

TEST_F(RectTransformTest, ParentWithoutRectTransformLaysOutAgainstTheScreen) {
    SceneObject& holder = world->CreateObject("holder");
    // A scale of 3 would show up as a 2400 x 1800 rectangle if the holder took part in the layout.
    // The expected 800 x 600 means that a parent without a RectTransform passes on neither a
    // rectangle nor its scale.
    holder.transform.localScale = {3, 3, 3};
    SceneObject& ui = world->CreateObject("ui", &holder);
    auto& rect = ui.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};

    ExpectNear(rect.WorldRect(), {0, 0, 800, 600}, "WorldRect");
}

TEST_F(RectTransformTest, SetWorldPositionMovesThePivotPointThroughAScaledParent) {
    // The parent's scale differs per axis, so mixing up x and y or skipping the division would
    // give a wrong anchoredPosition. On the screen the parent covers 200 x 400 from (300, 100).
    RectTransform& child = Build({{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {}, {2, 4, 1}},
                                  {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 5}}});
    Vector2 sizeBefore = child.Size();

    // The child is anchored to the parent's bottom left corner, 50 units from its pivot on both
    // axes. Added to the 50 and 100 units measured from the pivot, that gives the expected (100,
    // 150).
    child.SetWorldPosition({500, 700});

    ExpectNear(child.WorldPosition(), {500, 700}, "WorldPosition");
    // The parent's pivot is at (400, 300): 100 and 400 screen pixels are 50 and 100 of its units.
    ExpectNear(child.anchoredPosition, {100, 150}, "anchoredPosition");
    ExpectNear(child.Size(), sizeBefore, "Size");
}

// The requested size is reached by changing sizeDelta while the anchors stay. Horizontally the
// anchors span 800, so a width of 300 needs 300 - 800 = -500; vertically they coincide, so
// sizeDelta is the height itself. LocalRect is measured from the pivot, so a centred 300 x 60
// starts at (-150, -30).
TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
    RectTransform& rect = Build({{{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 40}}});

    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
    rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, 60);

    ExpectNear(rect.Size(), {300, 60}, "Size");
    ExpectNear(rect.sizeDelta, {-500, 60}, "sizeDelta");
    ExpectNear(rect.LocalRect(), {-150, -30, 300, 60}, "LocalRect");
}

TEST_F(RectTransformTest, WorldRectContainsItsEdgesAndNothingBeyond) {
    RectTransform& rect = Build({{{0, 0}, {0, 0}, {0, 0}, {50, 30}, {10, 20}}});
    const Rect r = rect.WorldRect();

    EXPECT_TRUE(r.Contains({10, 20}));
    // The far corner, (10 + 50, 20 + 30), counts as inside: both ends of the range are inclusive.
    EXPECT_TRUE(r.Contains({60, 50}));
    EXPECT_TRUE(r.Contains(r.Center()));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    EXPECT_FALSE(r.Contains({30, 50.1f}));
}

// Where a UI object is: its rectangle; how it is turned and scaled: its transform.
TEST_F(RectTransformTest, TheTransformTurnsAndScalesAUiObjectButDoesNotPlaceIt) {
    RectTransform& disc = Build({{{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {300, 200}}});
    SceneObject& pictureObject = world->CreateObject("picture", &disc.Owner());
    RectTransform& picture = pictureObject.AddComponent<RectTransform>();
    // Anchored to the middle of the disc's right edge, so any change to the disc's rectangle shows
    // in the picture's position.
    picture.anchorMin = picture.anchorMax = {1, 0.5f};
    picture.sizeDelta = {40, 40};
    // Taken before the transforms are touched, as the baseline for the checks that nothing moved.
    const Rect discRect = disc.WorldRect();
    const Rect pictureRect = picture.WorldRect();
    ExpectNear(picture.WorldPosition(), {400, 200}, "picture at the disc's right edge");

    // Moving or turning the transforms moves nothing on the screen.
    disc.Owner().transform.localPosition = {500, -300, 7};
    pictureObject.transform.SetPosition({-40, 90, 1});
    disc.Owner().transform.localRotation = Quaternion::Euler(0, 0, 30);
    ExpectNear(disc.WorldRect(), discRect, "disc");
    ExpectNear(picture.WorldRect(), pictureRect, "picture");
    ExpectNear(picture.WorldPosition(), {400, 200}, "picture");

    // The rotation is the transform's, down the chain of UI objects.
    EXPECT_NEAR(pictureObject.transform.EulerAngles().z, 30, 1e-3f);
    // Setting the world rotation to identity under a parent turned by 30 degrees needs a local
    // rotation of -30, which reads back as 330.
    pictureObject.transform.SetRotation(Quaternion::Identity());
    EXPECT_NEAR(pictureObject.transform.LocalEulerAngles().z, 330, 1e-3f) << "upright on a turned disc";

    // So is the scale: the layout reads it.
    disc.Owner().transform.localScale = {2, 2, 1};
    ExpectNear(disc.LossyScale(), {2, 2}, "disc scale");
    ExpectNear(picture.LossyScale(), {2, 2}, "picture scale");
    ExpectNear(disc.WorldRect(), {100, 0, 400, 400}, "scaled disc");
    ExpectNear(picture.WorldPosition(), {500, 200}, "the picture follows the scaled edge");
}

TEST_F(RectTransformTest, TheRectangleIsWhereCodeAsksAndSetsAUiObjectsWorldPosition) {
    RectTransform& anchor = Build({{{1, 0}, {1, 0}, {0.5f, 0.5f}, {80, 80}, {-120, 120}}});
    RectTransform& stick = Build({{}});
    const Vector3 before = stick.Owner().transform.Position();

    // Copies a place between objects with different anchors: (800 - 120, 0 + 120) = (680, 120) for
    // one anchored bottom right, applied to one anchored at the centre.
    stick.SetWorldPosition(anchor.WorldPosition());

    ExpectNear(stick.WorldPosition(), {680, 120}, "stick on the anchor");
    EXPECT_EQ(stick.Owner().transform.Position(), before) << "the transform's position is not the screen's";
}

// --- Slider ---------------------------------------------------------------------------------

class SliderTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so world must stay declared before slider,
    // which refers to a component inside it.
    SliderTest() : slider(world->CreateObject("slider").AddComponent<Slider>()) {
        slider.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }

    TestWorld world;
    Slider& slider;
    // The values passed to the listener, in call order. Silent changes leave no entry.
    std::vector<float> changes;
};

struct RangeCase {
    float min, max;
    bool wholeNumbers;
    float input;
    float expected;
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c) {
    return out << "[" << c.min << ", " << c.max << "]" << (c.wholeNumbers ? " whole" : "") << " set " << c.input;
}

class SliderRangeTest : public SliderTest, public ::testing::WithParamInterface<RangeCase> {};

// Checks the notifying and the silent setter against the same expectation, since both must
// constrain their input. The fields are written before any value is set, so the range and rounding
// in force are those of the case.
TEST_P(SliderRangeTest, KeepsTheValueWithinTheRange) {
    const RangeCase& c = GetParam();
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.wholeNumbers;

    slider.SetValue(c.input);
    EXPECT_FLOAT_EQ(slider.Value(), c.expected);

    // Moves the value to the range's first end, so that where the expected value differs from it,
    // a silent setter that did nothing would be noticed.
    slider.SetValueWithoutNotify(c.min);
    slider.SetValueWithoutNotify(c.input);
    EXPECT_FLOAT_EQ(slider.Value(), c.expected);
}

// Rounding must not push the value out of the range. Between 0.2 and 0.8 there is no whole number,
// so 0.7 ends at 0.8 rather than at 1.
INSTANTIATE_TEST_SUITE_P(Ranges, SliderRangeTest,
                         ::testing::Values(RangeCase{0, 1, false, 0.25f, 0.25f}, RangeCase{0, 1, false, 1.5f, 1},
                                           RangeCase{0, 1, false, -2, 0}, RangeCase{-5, 5, false, -7, -5},
                                           RangeCase{0, 10, true, 3.4f, 3}, RangeCase{0, 10, true, 3.5f, 4},
                                           RangeCase{0, 10, true, 12, 10},
                                           // Fractional ends: the nearest whole number inside.
                                           RangeCase{0.5f, 2.5f, true, 2.6f, 2},
                                           RangeCase{0.5f, 2.5f, true, 0.2f, 1},
                                           RangeCase{0.2f, 0.8f, true, 0.7f, 0.8f},
                                           // Swapped ends read as the same range.
                                           RangeCase{1, 0, false, 2, 1}, RangeCase{1, 0, false, 0.5f, 0.5f}));

// A change is judged by the constrained value against the stored one, not by the input or by what
// listeners last heard. The calls with 2 and 5 both come to 1, so only the first notifies. NaN
// neither notifies nor replaces the stored 1.
TEST_F(SliderTest, NotifiesOnlyWhenTheValueChanges) {
    slider.SetValue(0.3f);
    slider.SetValue(0.3f);           // unchanged
    slider.SetValueWithoutNotify(0.6f);
    slider.SetValue(0.6f);           // unchanged, although nobody was told of 0.6
    slider.SetValue(2);              // clamped to 1
    slider.SetValue(5);              // clamped to 1 again: unchanged
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());

    EXPECT_THAT(changes, ElementsAre(0.3f, 1.0f));
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

// The code listener is added before the scene binding, yet the binding must run first: the order
// depends on the kind of listener, not on registration time. Both receive 7, the rounded form of
// 6.7, which std::to_string prints with six decimals.
TEST_F(SliderTest, ListenersSeeTheConstrainedValueSceneBindingsFirst) {
    std::vector<std::string> order;
    slider.onValueChanged.AddListener([&](float v) { order.push_back("code " + std::to_string(v)); });
    slider.onValueChanged.Bind([&](float v) { order.push_back("scene " + std::to_string(v)); });
    slider.wholeNumbers = true;
    slider.maxValue = 10;

    slider.SetValue(6.7f);

    EXPECT_THAT(order, ElementsAre("scene 7.000000", "code 7.000000"));
}

TEST_F(SliderTest, RangeChangesKeepTheValueInsideWithoutNotifying) {
    slider.SetValueWithoutNotify(0.8f);

    // The stored 0.8 is above the new maximum, so it reads as 0.5, and the listener must hear
    // nothing of it.
    slider.SetRange(0, 0.5f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);

    // Scene data writes the fields directly; the value still reads within the range.
    slider.minValue = 2;
    // With the range now 2 to 5, the earlier 0.5 reads as 2 although no setter ran, so reading has
    // to apply the range too.
    slider.maxValue = 5;
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    slider.wholeNumbers = true;
    slider.SetValueWithoutNotify(3.4f);
    slider.wholeNumbers = false;
    // The value set under whole numbers is below 4, so raising the minimum is enough to make it
    // read as 4.
    slider.minValue = 4;
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);

    EXPECT_THAT(changes, IsEmpty());
}

// --- Button ---------------------------------------------------------------------------------

class ButtonTest : public ::testing::Test {
protected:
    // The code listener is registered before the scene binding on purpose for the tests: a journal
    // of "scene" then "code" cannot come from plain registration order. The initialisers rely on
    // world, parent, object and button being declared in that order.
    ButtonTest()
        : parent(world->CreateObject("panel")), object(world->CreateObject("button", &parent)),
          button(object.AddComponent<Button>()) {
        button.onClick.AddListener([this] { journal.push_back("code"); });
        button.onClick.Bind([this] { journal.push_back("scene"); });
    }

    TestWorld world;
    SceneObject& parent;
    SceneObject& object;
    Button& button;
    std::vector<std::string> journal;
};

TEST_F(ButtonTest, ClickRunsSceneBindingsThenCodeListeners) {
    button.onClick.AddListener([this] { journal.push_back("code 2"); });

    EXPECT_TRUE(button.Click());
    EXPECT_THAT(journal, ElementsAre("scene", "code", "code 2"));
}

struct IgnoredClickCase {
    const char* name;
    // Puts the button into the state under test. The world is passed as well because destroying a
    // component goes through it.
    std::function<void(World&, Button&)> setUp;
};

class ButtonIgnoredClickTest : public ButtonTest, public ::testing::WithParamInterface<IgnoredClickCase> {};

// A refused click has to be visible in two ways: Click returns false and no listener of either
// kind runs. The Destroyed case still calls Click through the reference after Destroy, so it
// depends on the component outliving that call.
TEST_P(ButtonIgnoredClickTest, IgnoresTheClick) {
    GetParam().setUp(*world, button);

    EXPECT_FALSE(button.Click());
    EXPECT_THAT(journal, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    States, ButtonIgnoredClickTest,
    ::testing::Values(IgnoredClickCase{"NotInteractable", [](World&, Button& b) { b.interactable = false; }},
                      IgnoredClickCase{"Disabled", [](World&, Button& b) { b.SetEnabled(false); }},
                      IgnoredClickCase{"ObjectInactive", [](World&, Button& b) { b.Owner().SetActive(false); }},
                      IgnoredClickCase{"ParentInactive",
                                       [](World&, Button& b) { b.Owner().Parent()->SetActive(false); }},
                      IgnoredClickCase{"Destroyed", [](World& w, Button& b) { w.Destroy(b); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Clearing affects only listeners added from code; the scene binding survives, and a listener
// added afterwards works as usual.
TEST_F(ButtonTest, RemoveAllListenersKeepsSceneBindings) {
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([this] { journal.push_back("code after"); });

    button.Click();

    EXPECT_THAT(journal, ElementsAre("scene", "code after"));
}

// The failing binding runs after "scene" and before "code", so the "code" entry proves that the
// remaining listeners still ran. Click returns true because the click itself was accepted. The log
// is expected to give both the cause and the place: the missing type, then the component, object
// and event.
TEST_F(ButtonTest, MissingReferenceInAListenerIsLoggedAndTheNextListenerRuns) {
    Ref<Text> label; // never set
    button.onClick.Bind([&label] { label->text = "pressed"; });

    EXPECT_TRUE(button.Click());

    EXPECT_THAT(journal, ElementsAre("scene", "code"));
    EXPECT_EQ(world.log.Count(LogLevel::Error, "the Text is not set"), 1);
    EXPECT_EQ(world.log.Count(LogLevel::Error, "[Button on 'button', listener of onClick]"), 1);
}

// --- Sprite and Image -----------------------------------------------------------------------

class SpriteTest : public ::testing::Test {
protected:
    SpriteTest() : texture(std::make_shared<Texture>()) {
        texture->width = 64;
        texture->height = 32;
        // Four bytes per pixel, so the buffer length matches the width and height set above: 64 *
        // 32 * 4 = 8192.
        texture->rgba.assign(64 * 32 * 4, 255);
        texture->name = "banner.png";
    }

    TexturePtr texture;
};

// Besides the rectangle and pivot, a new sprite takes its name from the texture.
TEST_F(SpriteTest, CreateKeepsTheRectanglePivotAndTexture) {
    std::shared_ptr<Sprite> whole = Sprite::Create(texture, {0, 0, 64, 32}, {0, 0});
    std::shared_ptr<Sprite> part = Sprite::Create(texture, {16, 8, 32, 16}, {0.5f, 0.5f});

    EXPECT_EQ(whole->texture, texture);
    EXPECT_EQ(whole->rect, (Rect{0, 0, 64, 32}));
    EXPECT_EQ(whole->pivot, (Vector2{0, 0}));
    EXPECT_EQ(whole->name, "banner.png");
    EXPECT_EQ(part->rect, (Rect{16, 8, 32, 16}));
    EXPECT_EQ(part->pivot, (Vector2{0.5f, 0.5f}));

    // The sprite keeps its texture alive for the images that show it.
    TestWorld world;
    auto& image = world->CreateObject("image").AddComponent<Image>();
    EXPECT_EQ(image.color, Color::White());
    image.sprite = whole;
    texture.reset();
    // With the test's own pointer to the sprite gone, the image's reference has to be the one that
    // keeps it alive.
    whole.reset();
    // ASSERT stops the test here, because the next line would dereference an empty reference.
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(image.sprite->texture->width, 64);
}

// The rectangles fail for different reasons: one pixel too wide, a negative start, a start inside
// whose end is 60 + 5 = 65 against a width of 64, a negative width, and NaN. NaN makes every
// ordered comparison false, so a check written only as "reject if less than or greater than" would
// let it through.
TEST_F(SpriteTest, CreateRejectsAMissingTextureAndARectangleOutsideIt) {
    EXPECT_THROW((void)Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}), EngineError);
    for (Rect outside : {Rect{0, 0, 65, 32}, Rect{-1, 0, 10, 10}, Rect{60, 30, 5, 1}, Rect{0, 0, -1, 4},
                         Rect{std::nanf(""), 0, 1, 1}}) {
        EXPECT_THROW((void)Sprite::Create(texture, outside, {0.5f, 0.5f}), EngineError)
            << outside.x << ", " << outside.y << ", " << outside.width << " x " << outside.height;
    }
}

} // namespace
