#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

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
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (NearlyEqual(std::fabs(dot), 1.0f, kEps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

class TransformTest : public ::testing::Test {
protected:
    // Grand -> Parent -> Child, each with its own local pose.
    void SetUp() override {
        grand = &w->CreateObject("Grand");
        parent = &w->CreateObject("Parent", grand);
        child = &w->CreateObject("Child", parent);
        grand->transform.localPosition = {10, 0, 0};
        grand->transform.localRotation = Quaternion::Euler(0, 90, 0);
        grand->transform.localScale = {2, 2, 2};
        parent->transform.localPosition = {0, 0, 1};
        parent->transform.localRotation = Quaternion::Euler(90, 0, 0);
        parent->transform.localScale = {1, 3, 1};
        child->transform.localPosition = {0, 0, 1};
    }

    TestWorld w;
    SceneObject* grand = nullptr;
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
};

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
    // Grand turns +z into +x and doubles: the parent sits 2 along +x from it.
    EXPECT_TRUE(Near(parent->transform.Position(), {12, 0, 0}));
    // The parent pitches forward down, then Grand's yaw: its forward is world -y.
    EXPECT_TRUE(Near(parent->transform.Forward(), {0, -1, 0}));
    EXPECT_TRUE(Near(parent->transform.Right(), {0, 0, -1}));
    // The child's local +z is the parent's forward, scaled by the chain (z: 1 * 2).
    EXPECT_TRUE(Near(child->transform.Position(), {12, -2, 0}));
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)));
    EXPECT_TRUE(Near(child->transform.LossyScale(), {2, 6, 2}));
}

TEST_F(TransformTest, SettingWorldValuesRoundTripsThroughTheChain) {
    const Vector3 target{-3, 4.5f, 7};
    const Quaternion turn = Quaternion::Euler(10, 20, 30);
    child->transform.SetPosition(target);
    child->transform.SetRotation(turn);
    EXPECT_TRUE(Near(child->transform.Position(), target));
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), turn));

    const Vector3 local{1, -2, 0.5f};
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
    EXPECT_THROW((void)parent->Child(3), EngineError);
    EXPECT_THROW((void)parent->Child(-1), EngineError);

    second.SetParent(nullptr);
    EXPECT_EQ(&parent->Child(1), &third);
    second.SetParent(parent);
    EXPECT_EQ(&parent->Child(2), &second) << "a new child goes last";
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    const Vector3 position = child->transform.Position();
    const Quaternion rotation = child->transform.Rotation();

    child->SetParent(nullptr);
    EXPECT_TRUE(Near(child->transform.Position(), position));
    EXPECT_TRUE(Near(child->transform.localPosition, position));
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), rotation));

    child->SetParent(grand);
    EXPECT_EQ(child->Parent(), grand);
    EXPECT_TRUE(Near(child->transform.Position(), position));
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), rotation));

    const Vector3 local = child->transform.localPosition;
    child->SetParent(parent, false);
    EXPECT_TRUE(Near(child->transform.localPosition, local)) << "the local pose is kept instead";
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
    EXPECT_THROW(grand->SetParent(child), EngineError);
    EXPECT_THROW(grand->SetParent(grand), EngineError);
    EXPECT_EQ(grand->Parent(), nullptr);
    EXPECT_EQ(child->Parent(), parent);
}

TEST_F(TransformTest, AssigningATransformCopiesTheLocalPoseOnly) {
    SceneObject& other = w->CreateObject("Other");
    other.transform = child->transform;
    EXPECT_EQ(other.transform.localPosition, child->transform.localPosition);
    EXPECT_TRUE(Near(other.transform.Position(), child->transform.localPosition)) << "still at the root";
    other.transform.localPosition = {0, 0, 0};
    EXPECT_TRUE(Near(child->transform.Position(), {12, -2, 0})) << "the source is untouched";
}

// Euler angles in degrees: z first, then x, then y; read back in [0, 360).
struct EulerCase {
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
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q));
    const Vector3 back = q.EulerAngles();
    for (float a : {back.x, back.y, back.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    // The product of single turns, applied z, x, y.
    const Quaternion product =
        Quaternion::Euler(0, c.degrees.y, 0) * Quaternion::Euler(c.degrees.x, 0, 0) * Quaternion::Euler(0, 0, c.degrees.z);
    EXPECT_TRUE(SameRotation(q, product));
}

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
    EXPECT_TRUE(Near(Quaternion::Euler(GetParam().in).EulerAngles(), GetParam().out, 2e-3f));
}

INSTANTIATE_TEST_SUITE_P(Table, EulerReadBackTest,
                         ::testing::Values(EulerReadBack{{10, 20, 30}, {10, 20, 30}},
                                           EulerReadBack{{-10, -20, -30}, {350, 340, 330}},
                                           EulerReadBack{{0, 450, 0}, {0, 90, 0}},
                                           EulerReadBack{{80, 270, 5}, {80, 270, 5}},
                                           EulerReadBack{{0, 0, 359}, {0, 0, 359}}));

} // namespace
