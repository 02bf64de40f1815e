/*
 * Tests the transform maths: world poses through a parent chain, reparenting, the life of a Ref to
 * a transform, Euler angles, look rotations, turns and normalising. The hierarchy tests share a
 * three-level chain built in SetUp, while the maths tests are tables of cases that each run
 * through one test body. Results are compared through Near and SameRotation, which allow for float
 * rounding and print both values on failure. Expected numbers follow one convention: +x is right,
 * +y is up, +z is forward, and a product of rotations applies its right-hand factor first.
 */
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <type_traits>

namespace {

// Default tolerance for positions, directions and the quaternion dot product. Angles in degrees
// reach into the hundreds and carry larger rounding errors, so those checks pass a wider one.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = kEps) {
    if (NearlyEqual(actual.x, expected.x, eps) && NearlyEqual(actual.y, expected.y, eps) &&
        NearlyEqual(actual.z, expected.z, eps)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b) {
    // For unit quaternions the dot is the cosine of half the angle between them: 1 or -1 for the
    // same rotation. Both arguments must have unit length, or the result says nothing about the
    // angle. The cosine is flat near 1, so a gap of 1e-4 still allows a difference of about 1.6
    // degrees; compare turned axes with Near where more precision matters.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (NearlyEqual(std::fabs(dot), 1.0f, kEps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

class TransformTest : public ::testing::Test {
protected:
    // Grand -> Parent -> Child, each with its own local pose.
    void SetUp() override {
        // The objects belong to the world; these pointers are plain views that must not be used
        // once an object has been destroyed and released.
        grand = &w->CreateObject("Grand");
        parent = &w->CreateObject("Parent", grand);
        child = &w->CreateObject("Child", parent);
        grand->transform.localPosition = {10, 0, 0};
        grand->transform.localRotation = Quaternion::Euler(0, 90, 0);
        grand->transform.localScale = {2, 2, 2};
        parent->transform.localPosition = {0, 0, 1};
        parent->transform.localRotation = Quaternion::Euler(90, 0, 0);
        // Scaling y alone makes the chain non-uniform, so code that uses one factor for every axis
        // gives wrong results in the tests below.
        parent->transform.localScale = {1, 3, 1};
        child->transform.localPosition = {0, 0, 1};
    }

    TestWorld w;
    SceneObject* grand = nullptr;
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
};

// Each level scales, then rotates, then moves. Child's (0, 0, 1) becomes (0, -1, 0) by Parent's
// pitch and (0, -1, 1) after its move; Grand doubles that to (0, -2, 2), yaws it to (2, -2, 0) and
// adds 10 on x, which gives (12, -2, 0).
TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
    // Grand turns +z into +x and doubles: the parent sits 2 along +x from it.
    EXPECT_TRUE(Near(parent->transform.Position(), {12, 0, 0}));
    // The parent pitches forward down, then Grand's yaw: its forward is world -y.
    EXPECT_TRUE(Near(parent->transform.Forward(), {0, -1, 0}));
    // The pitch turns about x and leaves it alone, so only Grand's yaw acts on the right axis and
    // takes +x to -z.
    EXPECT_TRUE(Near(parent->transform.Right(), {0, 0, -1}));
    // The child's local +z is the parent's forward, scaled by the chain (z: 1 * 2).
    EXPECT_TRUE(Near(child->transform.Position(), {12, -2, 0}));
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)));
    // Scales multiply per axis down the chain: 2 * 1, 2 * 3, 2 * 1. The child's own scale was
    // never set and counts as 1.
    EXPECT_TRUE(Near(child->transform.LossyScale(), {2, 6, 2}));
}

TEST_F(TransformTest, SettingWorldValuesRoundTripsThroughTheChain) {
    const Vector3 target{-3, 4.5f, 7};
    const Quaternion turn = Quaternion::Euler(10, 20, 30);
    // Position is checked only after the rotation has been set as well, so SetRotation must leave
    // the world position where SetPosition put it.
    child->transform.SetPosition(target);
    child->transform.SetRotation(turn);
    EXPECT_TRUE(Near(child->transform.Position(), target));
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), turn));

    const Vector3 local{1, -2, 0.5f};
    // The inverse has to undo the move, the rotation and the scale of every level in reverse
    // order. The three components differ in size and sign, so swapped axes or a lost sign would
    // show.
    EXPECT_TRUE(Near(child->transform.InverseTransformPoint(child->transform.TransformPoint(local)), local));
}

TEST_F(TransformTest, ChildrenAreOrderedAndReachedByIndex) {
    SceneObject& second = w->CreateObject("Second", parent);
    SceneObject& third = w->CreateObject("Third", parent);
    ASSERT_EQ(parent->ChildCount(), 3);
    EXPECT_EQ(&parent->Child(0), child);
    EXPECT_EQ(&parent->Child(1), &second);
    EXPECT_EQ(&parent->Child(2), &third);
    EXPECT_EQ(third.SiblingIndex(), 2);
    EXPECT_EQ(parent->FindChild("Third"), &third);
    EXPECT_EQ(grand->FindChild("Third"), &third) << "found below the direct children too";
    // Indexes outside 0 to ChildCount() - 1 throw instead of returning a reference to nothing. The
    // cast to void marks the result as deliberately unused.
    EXPECT_THROW((void)parent->Child(3), EngineError);
    EXPECT_THROW((void)parent->Child(-1), EngineError);

    // The same hierarchy, seen from the transforms.
    EXPECT_EQ(parent->transform.ChildCount(), 3);
    // Compares addresses: the transform found by index is the very one inside the child object,
    // not a copy.
    EXPECT_EQ(&parent->transform.Child(2), &third.transform);
    EXPECT_EQ(third.transform.Parent(), &parent->transform);
    EXPECT_EQ(grand->transform.Parent(), nullptr);
    EXPECT_EQ(&third.transform.Owner(), &third);
    EXPECT_THROW((void)parent->transform.Child(3), EngineError);

    // Removing the middle child closes the gap, so Third moves from index 2 to index 1.
    second.SetParent(nullptr);
    EXPECT_EQ(&parent->Child(1), &third);
    second.SetParent(parent);
    // The order is now Child, Third, Second: coming back does not restore the old index.
    EXPECT_EQ(&parent->Child(2), &second) << "a new child goes last";
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    const Vector3 position = child->transform.Position();
    const Quaternion rotation = child->transform.Rotation();

    child->SetParent(nullptr);
    EXPECT_TRUE(Near(child->transform.Position(), position));
    // With no parent, local and world position are the same, so the local one had to be rewritten
    // when the object was detached.
    EXPECT_TRUE(Near(child->transform.localPosition, position));
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), rotation));

    child->SetParent(grand);
    EXPECT_EQ(child->Parent(), grand);
    // To keep the world position (12, -2, 0) under Grand, the local one becomes (0, -1, 1):
    // subtract 10 on x, undo the yaw, halve.
    EXPECT_TRUE(Near(child->transform.Position(), position));
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), rotation));

    const Vector3 local = child->transform.localPosition;
    // Passing false leaves the local values untouched, so the object moves in the world as the new
    // parent's pose applies to it.
    child->SetParent(parent, false);
    EXPECT_TRUE(Near(child->transform.localPosition, local)) << "the local pose is kept instead";
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
    // Child is two levels below Grand, so the check must walk the whole chain of ancestors and not
    // just compare direct parents.
    EXPECT_THROW(grand->SetParent(child), EngineError);
    EXPECT_THROW(grand->SetParent(grand), EngineError);
    // A refused SetParent must leave the hierarchy as it was, on both the object and its would-be
    // parent.
    EXPECT_EQ(grand->Parent(), nullptr);
    EXPECT_EQ(child->Parent(), parent);
}

// A transform acts on its own object only, so there is no way to copy one into another.
static_assert(!std::is_copy_constructible_v<Transform> && !std::is_copy_assignable_v<Transform>);
// Bind a transform to a Transform& or hold it in a Ref; a plain auto variable would need a copy
// and does not compile.
static_assert(!std::is_move_constructible_v<Transform> && !std::is_move_assignable_v<Transform>);

TEST_F(TransformTest, ARefToATransformSharesItsObjectsLife) {
    Ref<Transform> never;
    // The conversion from a Transform makes a Ref tied to the owning object, so destroying that
    // object is what turns it false.
    Ref<Transform> own = child->transform;
    Ref<Transform> below = w->CreateObject("Below", child).transform;
    Ref<Transform> elsewhere = grand->transform;
    EXPECT_FALSE(never);
    ASSERT_TRUE(own && below && elsewhere);
    EXPECT_EQ(&own->Owner(), child);

    // Destroy ends the life of the object and its children for every Ref at once, although the
    // memory stays until the next frame. Grand is an ancestor and is not affected.
    w->Destroy(*child);
    EXPECT_FALSE(own) << "false at once";
    EXPECT_FALSE(below) << "the object's children go with it";
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(own.Get(), nullptr);
    // A try block instead of EXPECT_THROW, because the text of the error is checked too. Without
    // ADD_FAILURE a call that raises nothing would pass unnoticed.
    try {
        (void)own->Position();
        ADD_FAILURE() << "no error raised";
    } catch (const MissingReferenceError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("the Transform is not set"));
    }

    w.Frame(); // the object's memory is released
    // The Refs must still answer false after the memory they referred to is gone, so testing one
    // cannot depend on reading the object.
    EXPECT_FALSE(own);
    EXPECT_FALSE(below);
}

// Euler angles in degrees: z first, then x, then y; read back in [0, 360).
struct EulerCase {
    // Also becomes part of the test name, so it has to be unique within the table and made of
    // letters, digits and underscores.
    const char* name;
    Vector3 degrees;
    Vector3 forward;
    Vector3 right;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, TurnsTheAxesAndReadsBack) {
    const EulerCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.degrees);
    EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward));
    EXPECT_TRUE(Near(q * Vector3::Right(), c.right));
    // The angles read back may differ from those given, since several triples can describe one
    // rotation, so the rotations are compared instead.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q));
    const Vector3 back = q.EulerAngles();
    for (float a : {back.x, back.y, back.z}) {
        EXPECT_GE(a, 0.0f);
        // The upper bound is exclusive: a full turn has to read as 0.
        EXPECT_LT(a, 360.0f);
    }
    // The product of single turns, applied z, x, y.
    const Quaternion product =
        Quaternion::Euler(0, c.degrees.y, 0) * Quaternion::Euler(c.degrees.x, 0, 0) * Quaternion::Euler(0, 0, c.degrees.z);
    // The rightmost factor acts first, so Y * X * Z is the order z, x, y. Changing the order
    // inside Euler would break this check for cases that turn about more than one axis.
    EXPECT_TRUE(SameRotation(q, product));
}

// RollThenPitchThenYaw shows the order at work. Its forward (0, 0, 1) is unchanged by the roll,
// becomes (0, -0.5, 0.866) by the 30 degree pitch and (0.866, -0.5, 0) by the yaw. Its right goes
// to (0, 1, 0), then (0, 0.866, 0.5), then (0.5, 0.866, 0).
INSTANTIATE_TEST_SUITE_P(
    Table, EulerTest,
    ::testing::Values(EulerCase{"Identity", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
                      EulerCase{"YawRight", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                      EulerCase{"YawAround", {0, 180, 0}, {0, 0, -1}, {-1, 0, 0}},
                      EulerCase{"YawLeft", {0, -90, 0}, {-1, 0, 0}, {0, 0, 1}},
                      EulerCase{"PitchDown", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}},
                      EulerCase{"PitchUp", {-45, 0, 0}, {0, 0.70710678f, 0.70710678f}, {1, 0, 0}},
                      EulerCase{"Roll", {0, 0, 90}, {0, 0, 1}, {0, 1, 0}},
                      EulerCase{"RollThenPitchThenYaw", {30, 90, 90}, {0.8660254f, -0.5f, 0}, {0.5f, 0.8660254f, 0}},
                      EulerCase{"Mixed", {20, 40, 60}, {0.6040228f, -0.3420201f, 0.7198463f},
                                {0.5734147f, 0.8137977f, -0.0944929f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EulerReadBack {
    Vector3 in;
    Vector3 out;
};

class EulerReadBackTest : public ::testing::TestWithParam<EulerReadBack> {};

TEST_P(EulerReadBackTest, GivesTheAnglesInDegreesWithinAFullTurn) {
    // The tolerance is in degrees here, hence wider than kEps.
    EXPECT_TRUE(Near(Quaternion::Euler(GetParam().in).EulerAngles(), GetParam().out, 2e-3f));
}

// Every x here lies strictly between -90 and 90 degrees, where the angles of a rotation are unique
// up to full turns, so exact triples can be expected. Negative angles gain 360 (-10 reads as 350)
// and larger ones lose it (450 reads as 90).
INSTANTIATE_TEST_SUITE_P(Table, EulerReadBackTest,
                         ::testing::Values(EulerReadBack{{10, 20, 30}, {10, 20, 30}},
                                           EulerReadBack{{-10, -20, -30}, {350, 340, 330}},
                                           EulerReadBack{{0, 450, 0}, {0, 90, 0}},
                                           EulerReadBack{{80, 270, 5}, {80, 270, 5}},
                                           EulerReadBack{{0, 0, 359}, {0, 0, 359}}));

// --- Look rotation --------------------------------------------------------------------------

struct LookCase {
    const char* name;
    Vector3 forward; // as given
    Vector3 up;      // the hint
    Vector3 turnedForward;
    Vector3 turnedUp;
};

// googletest prints parameters through this operator in its messages; without it a struct like
// this is shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const LookCase& c) { return out << c.name; }

class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, PointsForwardWithTheUpClosestToTheHint) {
    const LookCase& c = GetParam();
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    // Checked on its own because the axes below say little about why a quaternion that is not
    // normalised went wrong.
    EXPECT_TRUE(NearlyEqual(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f)) << "unit length";
    EXPECT_TRUE(Near(q * Vector3::Forward(), c.turnedForward)) << "forward";
    EXPECT_TRUE(Near(q * Vector3::Up(), c.turnedUp)) << "up";
    // A rotation, not a mirror: right stays Cross(up, forward).
    EXPECT_TRUE(Near(q * Vector3::Right(), Vector3::Cross(c.turnedUp, c.turnedForward)));
}

// The sine and cosine of 45 degrees, which is each component of a unit vector halfway between two
// axes.
constexpr float kHalfRoot2 = 0.70710678f;

// The expected up is the hint with its part along forward removed, then normalised. UpASlope: (0,
// 1, 0) minus (0, 0.5, 0.5) leaves (0, 0.5, -0.5), so (0, 0.707, -0.707). TiltedHint: (1, 1, 5)
// loses its z and gives (0.707, 0.707, 0). When nothing remains, or the hint is zero, the result
// is the shortest turn from +z to forward.
INSTANTIATE_TEST_SUITE_P(
    Table, LookRotationTest,
    ::testing::Values(
        LookCase{"AlongForwardIsTheIdentity", {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
        LookCase{"Right", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        LookCase{"Back", {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
        LookCase{"LengthDoesNotMatter", {0, 0, 7}, {0, 3, 0}, {0, 0, 1}, {0, 1, 0}},
        // Up and down a slope: up leans back, square to forward.
        LookCase{"UpASlope", {0, 1, 1}, {0, 1, 0}, {0, kHalfRoot2, kHalfRoot2}, {0, kHalfRoot2, -kHalfRoot2}},
        LookCase{"DownASlope", {1, -1, 0}, {0, 1, 0}, {kHalfRoot2, -kHalfRoot2, 0}, {kHalfRoot2, kHalfRoot2, 0}},
        // The hint rolls the rotation about its forward.
        LookCase{"UpHintAlongRightRolls", {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        LookCase{"UpsideDown", {0, 0, 1}, {0, -1, 0}, {0, 0, 1}, {0, -1, 0}},
        LookCase{"TiltedHint", {0, 0, 1}, {1, 1, 5}, {0, 0, 1}, {kHalfRoot2, kHalfRoot2, 0}},
        // Degenerate: no direction, or a hint that gives no up.
        LookCase{"ZeroForwardIsTheIdentity", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
        LookCase{"TinyForwardIsTheIdentity", {0, 0.000001f, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
        LookCase{"ForwardAlongTheHintTiltsBackShortestWay", {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}},
        LookCase{"ForwardAgainstTheHintTiltsForwardShortestWay", {0, -2, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
        LookCase{"BackAlongTheHintHalfTurnsAboutUp", {0, 0, -1}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}},
        LookCase{"ZeroHintTurnsTheShortestWay", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Forward and up together fix a rotation completely. The up passed in is the rotation's own,
// always square to its forward, so even the 89 degree pitch stays clear of the degenerate cases of
// the table.
TEST(LookRotation, RebuildsAnEulerRotationFromItsForwardAndUp) {
    for (Vector3 e : {Vector3{20, 40, 60}, Vector3{-70, 200, 10}, Vector3{5, -120, 175}, Vector3{89, 0, 0}}) {
        const Quaternion q = Quaternion::Euler(e);
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(q * Vector3::Forward(), q * Vector3::Up()), q))
            << e.x << ", " << e.y << ", " << e.z;
    }
}

// --- Turns about the object's axes and the world's ------------------------------------------

struct TurnCase {
    const char* name;
    Vector3 parentTilt; // Euler of the parent's local rotation
    Vector3 tilt;       // Euler of the object's local rotation
    Vector3 turn;       // Euler angles given to Rotate
    Space space;
    Vector3 forward;    // world forward afterwards
    Vector3 up;         // world up afterwards
};

// Lets googletest name the case in its messages instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const TurnCase& c) { return out << c.name; }

class TurnTest : public ::testing::TestWithParam<TurnCase> {
protected:
    TestWorld w;
};

TEST_P(TurnTest, TurnsAboutTheChosenAxes) {
    const TurnCase& c = GetParam();
    SceneObject& holder = w->CreateObject("holder");
    SceneObject& object = w->CreateObject("object", &holder);
    // The object's world rotation is the parent's times its own local one, so a world turn has to
    // be converted through the parent before it can be stored locally.
    holder.transform.localRotation = Quaternion::Euler(c.parentTilt);
    object.transform.localRotation = Quaternion::Euler(c.tilt);
    // Taken before the turn, as the check at the end rebuilds the expected rotation from it.
    const Quaternion before = object.transform.Rotation();

    object.transform.Rotate(c.turn, c.space);

    EXPECT_TRUE(Near(object.transform.Forward(), c.forward)) << "forward";
    EXPECT_TRUE(Near(object.transform.Up(), c.up)) << "up";
    const Quaternion turn = Quaternion::Euler(c.turn);
    // A world turn is applied after the existing rotation and stands on the left; a turn about the
    // object's own axes comes before it and stands on the right. Swapping the two gives the other
    // Space.
    EXPECT_TRUE(SameRotation(object.transform.Rotation(), c.space == Space::World ? turn * before : before * turn));
}

// Take the pitched object, whose forward is (0, -1, 0) and up (0, 0, 1). A world yaw of 90 leaves
// forward alone and takes up to (1, 0, 0). A yaw about its own up turns forward to (1, 0, 0),
// which the pitch about x does not change, and up ends at (0, 0, 1).
INSTANTIATE_TEST_SUITE_P(
    Table, TurnTest,
    ::testing::Values(
        // Pitched 90 down: its own y axis is world forward, so the two yaws differ.
        TurnCase{"YawAboutWorldUpKeepsAPitchedObjectLookingDown", {}, {90, 0, 0}, {0, 90, 0}, Space::World,
                 {0, -1, 0}, {1, 0, 0}},
        TurnCase{"YawAboutItsOwnUpSwingsAPitchedObjectRight", {}, {90, 0, 0}, {0, 90, 0}, Space::Self,
                 {1, 0, 0}, {0, 0, 1}},
        // Rolled 90: its own x axis is world up.
        TurnCase{"PitchAboutWorldRightOnARolledObject", {}, {0, 0, 90}, {90, 0, 0}, Space::World, {0, -1, 0},
                 {-1, 0, 0}},
        TurnCase{"PitchAboutItsOwnRightOnARolledObject", {}, {0, 0, 90}, {90, 0, 0}, Space::Self, {1, 0, 0},
                 {0, 0, 1}},
        // Under a yawed parent the world's axes are still the world's.
        TurnCase{"RollAboutWorldForwardUnderAYawedParent", {0, 90, 0}, {}, {0, 0, 90}, Space::World, {0, 1, 0},
                 {-1, 0, 0}},
        TurnCase{"RollAboutItsOwnForwardUnderAYawedParent", {0, 90, 0}, {}, {0, 0, 90}, Space::Self, {1, 0, 0},
                 {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Turn, SmallWorldTurnsEachFrameAddUpToAQuarterTurnAboutWorldZ) {
    TestWorld w;
    SceneObject& holder = w->CreateObject("holder");
    SceneObject& object = w->CreateObject("object", &holder);
    holder.transform.localRotation = Quaternion::Euler(10, 70, -30);
    object.transform.localRotation = Quaternion::Euler(45, -20, 15);
    const Quaternion before = object.transform.Rotation();

    // Each step is 90 * 0.02 = 1.8 degrees, and 50 steps make 90. Both objects are tilted about
    // several axes, so each step passes through the conversion between world and local.
    for (int frame = 0; frame < 50; ++frame) object.transform.Rotate(Vector3{0, 0, 1} * 90.0f * 0.02f, Space::World);

    EXPECT_TRUE(SameRotation(object.transform.Rotation(), Quaternion::Euler(0, 0, 90) * before));
    const Quaternion q = object.transform.localRotation;
    // Fifty products can let rounding errors build up in the length, hence a tighter tolerance
    // than for the direction.
    EXPECT_TRUE(NearlyEqual(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f)) << "no drift";
}

// --- Local Euler angles ---------------------------------------------------------------------

struct LocalEulerCase {
    Vector3 given;
    Vector3 read; // in [0, 360)
};

// Prints the angles given, since these cases carry no name.
std::ostream& operator<<(std::ostream& out, const LocalEulerCase& c) {
    return out << "(" << c.given.x << ", " << c.given.y << ", " << c.given.z << ")";
}

class LocalEulerTest : public ::testing::TestWithParam<LocalEulerCase> {
protected:
    TestWorld w;
};

TEST_P(LocalEulerTest, ReadsBackTheGivenAnglesWithinAFullTurn) {
    const LocalEulerCase& c = GetParam();
    SceneObject& holder = w->CreateObject("holder");
    // The parent's yaw separates local from world angles: code that read or wrote the world
    // rotation would be 90 degrees off in y.
    holder.transform.localRotation = Quaternion::Euler(0, 90, 0);
    Transform& t = w->CreateObject("object", &holder).transform;

    t.SetLocalEulerAngles(c.given);

    // The stored rotation is checked as well as the angles, so remembering the numbers without
    // turning the object would not pass.
    EXPECT_TRUE(SameRotation(t.localRotation, Quaternion::Euler(c.given)));
    const Vector3 read = t.LocalEulerAngles();
    EXPECT_TRUE(Near(read, c.read, 1e-3f));
    for (float a : {read.x, read.y, read.z}) {
        EXPECT_GE(a, 0.0f);
        // Adding 360 to a tiny negative angle such as -0.000001 rounds to exactly 360 in a float,
        // so wrapping needs care to stay below the bound.
        EXPECT_LT(a, 360.0f);
    }
}

// Wrapping works per angle: -370 becomes 350, 725 becomes 5 and 360 becomes 0. An x beyond 90,
// such as 180, must survive too, although a decomposition of the rotation would not give it.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalEulerTest,
    ::testing::Values(LocalEulerCase{{350, 0, 0}, {350, 0, 0}}, LocalEulerCase{{30, 0, 0}, {30, 0, 0}},
                      // Equal to (0, 180, 180), but the angles given come back.
                      LocalEulerCase{{180, 0, 0}, {180, 0, 0}}, LocalEulerCase{{180, 45, 0}, {180, 45, 0}},
                      LocalEulerCase{{-10, 0, 0}, {350, 0, 0}}, LocalEulerCase{{-180, -90, -1}, {180, 270, 359}},
                      LocalEulerCase{{-370, 725, 360}, {350, 5, 0}}, LocalEulerCase{{720, -720, 0}, {0, 0, 0}},
                      // A tiny negative angle is 0, not 360.
                      LocalEulerCase{{-0.000001f, 0, -0.0f}, {0, 0, 0}},
                      LocalEulerCase{{20, 200, 300}, {20, 200, 300}}));

TEST(LocalEuler, ARotationSetOtherwiseReadsBackAsItsDecomposition) {
    TestWorld w;
    Transform& t = w->CreateObject("object").transform;
    // An object that has never been turned reads as exactly zero, so no tolerance is used.
    EXPECT_EQ(t.LocalEulerAngles(), Vector3::Zero());

    t.SetLocalEulerAngles({180, 0, 0});
    t.localRotation = Quaternion::Euler(180, 0, 0); // the same rotation, written directly
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {180, 0, 0}, 1e-3f)) << "still the rotation the angles made";

    // Two half turns about y and z again amount to a half turn about x, yet the read now gives the
    // decomposition (0, 180, 180) and not the earlier (180, 0, 0). So not every equal rotation
    // counts as the one the angles made.
    t.localRotation = Quaternion::Euler(0, 0, 180) * Quaternion::Euler(0, 180, 0);
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {0, 180, 180}, 1e-3f)) << "x read in [0, 90] or [270, 360)";

    t.SetLocalEulerAngles({350, 20, 0});
    // Without a Space the turn is about the object's own axes: it adds to the pitch, 350 + 20 =
    // 370, which reads as 10, and leaves the yaw at 20.
    t.Rotate({20, 0, 0});
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {10, 20, 0}, 1e-3f)) << "a turn reads back from the new rotation";
}

TEST(LocalEuler, WorldAnglesFollowTheParentAndEqualTheLocalOnesAtTheRoot) {
    TestWorld w;
    SceneObject& holder = w->CreateObject("holder");
    Transform& root = holder.transform;
    Transform& t = w->CreateObject("object", &holder).transform;

    root.SetEulerAngles({180, 0, 0});
    // With no parent both reads must return the angles as given, compared exactly; a decomposition
    // would have turned 180 about x into other numbers.
    EXPECT_EQ(root.EulerAngles(), (Vector3{180, 0, 0}));
    EXPECT_EQ(root.LocalEulerAngles(), (Vector3{180, 0, 0}));

    root.SetLocalEulerAngles({0, 90, 0});
    t.SetLocalEulerAngles({0, 30, 0});
    // Turns about the same axis add up: 90 from the parent and 30 of its own.
    EXPECT_TRUE(Near(t.EulerAngles(), {0, 120, 0}, 1e-3f));
    t.SetEulerAngles({0, 10, 0});
    // To face 10 in the world under a parent at 90 the local yaw must be -80, which reads as 280.
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {0, 280, 0}, 1e-3f));
    EXPECT_TRUE(SameRotation(t.Rotation(), Quaternion::Euler(0, 10, 0)));
}

// --- Normalising ----------------------------------------------------------------------------

struct NormalizeCase {
    const char* name;
    Vector3 v;
    Vector3 expected;
};

std::ostream& operator<<(std::ostream& out, const NormalizeCase& c) { return out << c.name; }

class NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTest, GivesAUnitVectorOrZeroAtOrBelowTheThreshold) {
    const NormalizeCase& c = GetParam();
    EXPECT_TRUE(Near(c.v.Normalized(), c.expected, 1e-6f)) << "Vector3";
    // Vector2 has to follow the same rule, so each case that lies in the xy plane is run through
    // it too.
    if (c.v.z == 0) {
        const Vector2 n = Vector2{c.v.x, c.v.y}.Normalized();
        EXPECT_TRUE(Near({n.x, n.y, 0}, c.expected, 1e-6f)) << "Vector2";
    }
}

// The smallest float above the threshold, so the table pins the limit to a single float step. It
// is const because std::nextafter is not constexpr before C++23.
const float kJustAbove = std::nextafter(0.00001f, 1.0f);

// A length equal to the threshold gives zero and the next float up gives a unit vector. It is the
// length that counts: in BelowTheThreshold the components add up to 0.000011 in size, but the
// length is about 0.0000078. The flattened view holds nothing but rounding residue, which must not
// be blown up into a direction.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeTest,
    ::testing::Values(NormalizeCase{"Zero", {0, 0, 0}, {0, 0, 0}},
                      NormalizeCase{"Unit", {0, 1, 0}, {0, 1, 0}},
                      NormalizeCase{"Long", {3, -4, 0}, {0.6f, -0.8f, 0}},
                      NormalizeCase{"LongIn3D", {0, 6, 8}, {0, 0.6f, 0.8f}},
                      NormalizeCase{"AtTheThreshold", {0.00001f, 0, 0}, {0, 0, 0}},
                      NormalizeCase{"AtTheThresholdNegative", {0, -0.00001f, 0}, {0, 0, 0}},
                      NormalizeCase{"BelowTheThreshold", {0.000006f, -0.000005f, 0}, {0, 0, 0}},
                      NormalizeCase{"JustAboveTheThreshold", {kJustAbove, 0, 0}, {1, 0, 0}},
                      NormalizeCase{"TwiceTheThreshold", {0, 0, -0.00002f}, {0, 0, -1}},
                      // The forward of a view straight down, flattened onto the ground.
                      NormalizeCase{"FlattenedDownwardView",
                                    {(Quaternion::Euler(90, 0, 0) * Vector3::Forward()).x, 0,
                                     (Quaternion::Euler(90, 0, 0) * Vector3::Forward()).z},
                                    {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
