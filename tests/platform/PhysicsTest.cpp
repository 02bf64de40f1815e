// Rigid bodies, colliders, raycasts and contacts on the Bullet backend.
#include "backends/BulletPhysics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "support/CapturedLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::SizeIs;

// Stands for a value that is not a number in the masses, rays, velocities, sizes and poses below.
// NaN compares unequal to itself, so the tests check its effects and the logged errors, not the
// value.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kGravity = 9.81f;
// Equals the World's fixed step, so a frame of this length runs one simulation step at normal time
// scale. The expected values below are built on that: a distance is speed times kStep times the
// number of steps.
constexpr double kStep = 0.02;

// Records the contacts its object receives.
class ContactProbe : public Component {
public:
    // The name is held as a string of its own, so it can still be read after the other object is
    // destroyed. The collider pointers own nothing; compare them with live colliders and do not
    // follow them once their object is gone.
    struct Seen {
        std::string other;
        const Collider* collider;
        const Collider* own;
        Vector3 normal;
        bool trigger;
    };
    std::vector<Seen> seen;
    // Optional reaction of a test to the contact. It stays empty unless set, and calling an empty
    // std::function throws, hence the check in OnContact.
    std::function<void(const Contact&)> onContact;

protected:
    void OnContact(const Contact& c) override {
        // Recorded before the callback runs, because the callback may destroy this object or the
        // other one.
        seen.push_back({c.otherObject->name, c.collider, c.thisCollider, c.normal, c.isTrigger});
        if (onContact) onContact(c);
    }
};

// Writes a velocity in every physics step, before the simulation.
class SteadyVelocity : public Component {
public:
    Vector3 velocity{};

protected:
    // Needs a Rigidbody on the same object, since the result of GetComponent is followed without a
    // check. Writing the velocity anew in the hook keeps the speed steady whatever the last step
    // did to it.
    void OnFixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
};

// Members are destroyed in reverse order of declaration: the world goes first, then the backend
// and the log it was given pointers to. Moving the world above them would leave it with dangling
// pointers while it is torn down.
class PhysicsTest : public ::testing::Test {
protected:
    // Takes the addresses of log and bullet, which are already constructed here because they are
    // declared before world.
    PhysicsTest() {
        Services services;
        services.log = &log;
        services.physics = &bullet;
        world = std::make_unique<World>(services);
    }

    // One call of Step is one frame. A longer dt can run several fixed steps in a frame, so count
    // is a number of frames and not of simulation steps.
    void Frames(int count, double dt = kStep) {
        for (int i = 0; i < count; ++i) world->Step(dt);
    }

    // A static plane through the origin facing up, as it gets no Rigidbody. Tests that need
    // another height move its transform afterwards.
    SceneObject& Ground() {
        SceneObject& o = world->CreateObject("Ground");
        o.AddComponent<PlaneCollider>();
        return o;
    }
    // The sphere has its default radius of 0.5, so a ball at rest on Ground has its centre at y =
    // 0.5. The mass is handed over unchecked, which lets tests pass zero, negative and NaN masses.
    SceneObject& Ball(Vector3 position, float mass = 1, bool gravity = true) {
        SceneObject& o = world->CreateObject("Ball");
        o.transform.localPosition = position;
        o.AddComponent<SphereCollider>();
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.mass = mass;
        body.useGravity = gravity;
        return o;
    }
    // A unit cube without a Rigidbody, so it stays static unless a test adds one. Its near face is
    // half a unit before its centre: a box at z = 5 is hit from the origin at distance 4.5.
    SceneObject& Box(const std::string& name, Vector3 position, int layer = 0, bool trigger = false) {
        SceneObject& o = world->CreateObject(name);
        o.layer = layer;
        o.transform.localPosition = position;
        o.AddComponent<BoxCollider>().isTrigger = trigger;
        return o;
    }
    // The ray from the origin along +z.
    [[nodiscard]] bool CastForward(RaycastHit& hit, float distance = 100, LayerMask mask = LayerMask::Everything()) {
        return world->physics.Raycast({0, 0, 0}, Vector3::Forward(), distance, mask, hit);
    }
    // Folds a miss into the returned text, so a single EXPECT_EQ checks both whether something was
    // hit and what it was.
    [[nodiscard]] std::string HitName(float distance = 100, LayerMask mask = LayerMask::Everything()) {
        RaycastHit hit;
        return CastForward(hit, distance, mask) ? hit.object->name : "";
    }

    CapturedLog log;
    BulletPhysics bullet; // outlives the World
    std::unique_ptr<World> world;
};

// --- Bodies ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, AFallingBodyLandsOnTheGroundPlaneAndRests) {
    Ground();
    SceneObject& ball = Ball({0, 5, 0});
    Rigidbody& body = *ball.GetComponent<Rigidbody>();

    Frames(25); // 0.5 s: semi-implicit steps fall g dt^2 n(n+1)/2
    // With n = 25 the drop is 9.81 * 0.0004 * 325 = 1.275, so y is about 3.725. The continuous
    // formula g t^2 / 2 gives 1.226, which is outside the tolerance, so this also pins down the
    // integration scheme.
    EXPECT_NEAR(ball.transform.Position().y, 5 - kGravity * kStep * kStep * 25 * 26 / 2, 1e-3);

    // Reaching the ground from y = 5 takes just under a second. These 2.5 s more leave the ball
    // ample time to come to rest.
    Frames(125);
    EXPECT_NEAR(ball.transform.Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(body.Velocity().y, 0, 0.05f);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// The simulation steps with the World's fixed steps: several in a long frame, none while paused.
struct SimulatedTimeCase {
    // Becomes the suffix of the generated test name, so it must be unique in its table and made of
    // letters and digits, as GoogleTest demands. The other case tables follow the same rule.
    const char* name;
    double frame;
    float timeScale;
    int frames;
    int steps;
};

// Joins the fixture to a table of cases: a new World is built for each row, so no state passes
// from one row to the next.
class SimulatedTimeTest : public PhysicsTest, public ::testing::WithParamInterface<SimulatedTimeCase> {};

TEST_P(SimulatedTimeTest, OneSimulationStepPerFixedStep) {
    const SimulatedTimeCase& c = GetParam();
    SceneObject& ball = Ball({0, 100, 0});
    world->time.timeScale = c.timeScale;
    Frames(c.frames, c.frame);
    // Speed in free fall grows by the same amount in each step, so it serves as a step counter: 10
    // steps give -9.81 * 0.02 * 10 = -1.962. There is no ground here that could stop the ball.
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Velocity().y, -kGravity * kStep * c.steps, 1e-4);
    if (c.steps == 0) {
        // Compared exactly, as a paused world must not write the position at all.
        EXPECT_EQ(ball.transform.Position().y, 100);
    }
}

// A frame of 0.1 s holds five steps of 0.02 s, so two of them make 10. At half speed a frame adds
// 0.01 s, so a step falls due in every second frame and ten frames make 5.
INSTANTIATE_TEST_SUITE_P(Table, SimulatedTimeTest,
                         ::testing::Values(SimulatedTimeCase{"OnePerFrame", 0.02, 1, 10, 10},
                                           SimulatedTimeCase{"FivePerLongFrame", 0.1, 1, 2, 10},
                                           SimulatedTimeCase{"HalfSpeed", 0.02, 0.5f, 10, 5},
                                           SimulatedTimeCase{"Paused", 0.02, 0, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ImpulseCase {
    const char* name;
    float mass;
    Vector3 impulse;
    Vector3 change; // expected change of velocity
};

class ImpulseTest : public PhysicsTest, public ::testing::WithParamInterface<ImpulseCase> {};

// The velocity is read back before any frame has run, so both the impulse and the mass field must
// count without waiting for a step.
TEST_P(ImpulseTest, ChangesTheVelocityByImpulseOverMassAtOnce) {
    const ImpulseCase& c = GetParam();
    Rigidbody& body = *Ball({0, 10, 0}, c.mass, false).GetComponent<Rigidbody>();
    // Starting from a velocity other than zero tells adding the impulse from overwriting the
    // velocity.
    body.SetVelocity({1, 0, 0});
    body.AddImpulse(c.impulse);
    const Vector3 expected = Vector3{1, 0, 0} + c.change;
    const Vector3 now = body.Velocity();
    EXPECT_NEAR(now.x, expected.x, 1e-5);
    EXPECT_NEAR(now.y, expected.y, 1e-5);
    EXPECT_NEAR(now.z, expected.z, 1e-5);
    Frames(3); // no gravity, nothing to touch: the velocity stays
    EXPECT_NEAR(body.Velocity().y, expected.y, 1e-5);
}

// The change is impulse / mass: 10 / 4 = 2.5 for Heavy, and 2 / 0.5 = 4 with -1 / 0.5 = -2 for
// Light. The three refused masses count as 1, so an impulse of 3 changes the speed by 3.
INSTANTIATE_TEST_SUITE_P(Table, ImpulseTest,
                         ::testing::Values(ImpulseCase{"UnitMass", 1, {0, 10, 0}, {0, 10, 0}},
                                           ImpulseCase{"Heavy", 4, {0, 10, 0}, {0, 2.5f, 0}},
                                           ImpulseCase{"Light", 0.5f, {2, 0, -1}, {4, 0, -2}},
                                           // Refused masses weigh 1.
                                           ImpulseCase{"ZeroMass", 0, {0, 3, 0}, {0, 3, 0}},
                                           ImpulseCase{"NegativeMass", -2, {0, 3, 0}, {0, 3, 0}},
                                           ImpulseCase{"NaNMass", kNaN, {0, 3, 0}, {0, 3, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AMassThatIsNotPositiveLogsOneError) {
    Rigidbody& body = *Ball({0, 10, 0}, 0).GetComponent<Rigidbody>();
    Frames(5);
    // Five steps have run with the bad mass, yet the error appears once and not once per step.
    EXPECT_EQ(log.Count(LogLevel::Error, "mass"), 1);
    body.mass = 2; // corrected: no more errors, and the body takes it at the next step
    // Needed before the impulse: the corrected mass is taken over in this step.
    Frames(1);
    body.AddImpulse({0, 4, 0});
    // Six steps of gravity give -1.177 and the impulse adds 4 / 2 = 2, so about 0.823 is expected.
    // With the substitute mass of 1 the impulse would add 4 instead. Gravity accelerates both
    // masses alike, so the change of mass leaves the first part untouched.
    EXPECT_NEAR(body.Velocity().y, -kGravity * kStep * 6 + 2, 1e-4);
    EXPECT_EQ(log.Count(LogLevel::Error, "mass"), 1);
}

TEST_F(PhysicsTest, AVelocityWrittenInAPhysicsStepHookMovesTheBodyInThatStep) {
    SceneObject& ball = Ball({0, 1, 0}, 1, false);
    ball.AddComponent<SteadyVelocity>().velocity = {3, 0, 0};
    Frames(1);
    // One step at speed 3 gives 0.06. Were the hook to run after the simulation, the ball would
    // still be at x = 0 here.
    EXPECT_NEAR(ball.transform.Position().x, 3 * kStep, 1e-5);
    Frames(4);
    EXPECT_NEAR(ball.transform.Position().x, 3 * kStep * 5, 1e-4);
}

TEST_F(PhysicsTest, AVelocityWrittenBetweenFramesTakesEffectInTheNextStep) {
    SceneObject& ball = Ball({0, 1, 0}, 1, false);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    Frames(2);
    body.SetVelocity({0, 0, -5});
    // Exact comparison, since no step has run between the write and this line.
    EXPECT_EQ(ball.transform.Position().z, 0); // nothing moves until the step
    Frames(1);
    EXPECT_NEAR(ball.transform.Position().z, -5 * kStep, 1e-5);
    EXPECT_NEAR(body.Velocity().z, -5, 1e-5);
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsTransformAndIgnoresGravity) {
    SceneObject& ball = Ball({0, 3, 0});
    // Gravity stays switched on, so the unchanged height below is due to the kinematic flag alone.
    ball.GetComponent<Rigidbody>()->isKinematic = true;
    Frames(10);
    EXPECT_EQ(ball.transform.Position().y, 3);
    ball.transform.localPosition = {0, 0, 4};
    // The transform is carried to the collider in a step; after it the sphere centred at z = 4 is
    // hit at 4 - 0.5 = 3.5.
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3);
}

struct FreezeCase {
    const char* name;
    bool freeze;
};

class FreezeRotationTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeRotationTest, ABallSlidingOnTheGroundRollsUnlessItsRotationIsFrozen) {
    Ground();
    SceneObject& ball = Ball({0, 0.5f, 0});
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    // All three axes are set together: the rolling about z and the spin about y set below must
    // both be suppressed.
    body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = GetParam().freeze;
    // Starts the ball already touching the plane and gives it a few steps there before it is
    // pushed sideways, so that friction can act on the slide.
    Frames(5);
    body.SetVelocity({4, 0, 0});
    body.SetAngularVelocity({0, 2, 0});
    Frames(20);
    const float spin = body.AngularVelocity().Magnitude();
    if (GetParam().freeze) {
        // Exactly zero, although an angular velocity was set by code: a frozen body takes on no
        // spin from the setter or from friction. The rotation therefore stays the exact identity
        // too.
        EXPECT_EQ(spin, 0);
        EXPECT_EQ(ball.transform.Rotation(), Quaternion::Identity());
    } else {
        EXPECT_GT(spin, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FreezeRotationTest,
                         ::testing::Values(FreezeCase{"Free", false}, FreezeCase{"Frozen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABodyWithoutAColliderFallsAsAPointMassWithOneError) {
    Ground();
    SceneObject& o = world->CreateObject("Bare");
    o.transform.localPosition = {0, 1, 0};
    o.AddComponent<Rigidbody>();
    // 50 steps drop the point mass by 9.81 * 0.0004 * 1275, about 5 units, so it ends near y = -4,
    // well below the plane.
    Frames(50);
    EXPECT_LT(o.transform.Position().y, -1); // through the ground: it touches nothing
    EXPECT_EQ(log.Count(LogLevel::Error, "no solid collider"), 1);
}

// The plane is dropped from the shape but the sphere still counts, so the body keeps falling and
// the error about a missing solid collider does not apply.
TEST_F(PhysicsTest, APlaneColliderOnABodyIsLeftOutWithOneError) {
    SceneObject& o = Ball({0, 1, 0});
    o.AddComponent<PlaneCollider>();
    Frames(5);
    EXPECT_EQ(log.Count(LogLevel::Error, "PlaneCollider"), 1);
    EXPECT_LT(o.transform.Position().y, 1);
}

// --- Transforms moved by code -----------------------------------------------------------------

TEST_F(PhysicsTest, AStaticColliderMovedByCodeIsHitWhereItWasMovedAfterTheNextStep) {
    SceneObject& box = Box("Box", {0, 0, 5});
    Frames(1);
    box.transform.localPosition = {0, 0, 20};
    RaycastHit hit;
    // The ray still meets the old near face at 4.5. A transform write alone does not reach the
    // backend; it takes a step or SyncTransforms.
    ASSERT_TRUE(CastForward(hit)); // not yet synced
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    Frames(1);
    ASSERT_TRUE(CastForward(hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3);

    box.transform.localPosition = {0, 0, 8};
    // Pushes the new pose without a step, for code that moves a collider and casts a ray in the
    // same frame.
    world->physics.SyncTransforms(); // at once
    ASSERT_TRUE(CastForward(hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
}

TEST_F(PhysicsTest, ADynamicBodyMovedByCodeIsTeleportedAndKeepsFallingFromThere) {
    SceneObject& ball = Ball({0, 10, 0});
    Frames(10);
    // Written from outside the simulation, so the next step must take this pose as its start and
    // not overwrite it with the one it computed before.
    ball.transform.SetPosition({7, 50, 0});
    Frames(1);
    EXPECT_NEAR(ball.transform.Position().x, 7, 1e-4);
    EXPECT_LT(ball.transform.Position().y, 50);
    // The ball has fallen for ten steps, so one more moves it by about 0.043. The bounds allow for
    // that drop but not for a return to the old height near 10.
    EXPECT_GT(ball.transform.Position().y, 49.9f);
}

TEST_F(PhysicsTest, ScaleResizesColliders) {
    SceneObject& box = Box("Box", {0, 0, 5});
    // The box becomes 4 deep, so its near face lies at 5 - 2 = 3.
    box.transform.localScale = {1, 1, 4};
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));
    EXPECT_NEAR(hit.distance, 3, 1e-3);
}

// --- Raycasts ---------------------------------------------------------------------------------

// Along +z: a trigger at 3 (layer 8), A at 5 (layer 8), B at 10 (layer 9); unit boxes.
struct RayCase {
    const char* name;
    LayerMask mask;
    float distance;
    const char* hit; // "" for none
};

class RaycastMaskTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Near faces are at 2.5, 4.5 and 9.5. The trigger shares layer 8 with A and lies before it, so the
// mask cannot be what removes it: triggers are skipped in their own right. No frame runs first, so
// new colliders must be found at once.
TEST_P(RaycastMaskTest, HitsTheNearestColliderInTheMaskWithinTheDistanceSkippingTriggers) {
    Box("Trigger", {0, 0, 3}, 8, true);
    Box("A", {0, 0, 5}, 8);
    Box("B", {0, 0, 10}, 9);
    EXPECT_EQ(HitName(GetParam().distance, GetParam().mask), GetParam().hit);
}

// The two short rays bracket the face of A at 4.5: 4.4 misses and 4.6 hits. In BothLayers the mask
// names B's layer first, yet A wins because the nearest hit counts.
INSTANTIATE_TEST_SUITE_P(Table, RaycastMaskTest,
                         ::testing::Values(RayCase{"Everything", LayerMask::Everything(), 100, "A"},
                                           RayCase{"LayerOfA", LayerMask::Layer(8), 100, "A"},
                                           RayCase{"LayerOfBOnly", LayerMask::Layer(9), 100, "B"},
                                           RayCase{"BothLayers", LayerMask::Layers({9, 8}), 100, "A"},
                                           RayCase{"OtherLayer", LayerMask::Layer(0), 100, ""},
                                           RayCase{"EmptyMask", LayerMask{}, 100, ""},
                                           RayCase{"ShortOfA", LayerMask::Everything(), 4.4f, ""},
                                           RayCase{"JustReachesA", LayerMask::Everything(), 4.6f, "A"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ARaycastReportsTheNearestHitsPointNormalDistanceAndCollider) {
    // Created before the nearer box, so returning the first collider made would fail the test.
    Box("Far", {0, 0, 12});
    SceneObject& nearBox = Box("Near", {0, 0, 6});
    Box("Aside", {3, 0, 2});
    RaycastHit hit;
    // The direction is 10 long. Without normalising, the distance could come out as 0.55 rather
    // than the 5.5 world units expected below.
    ASSERT_TRUE(world->physics.Raycast({0, 0, 0}, {0, 0, 10}, 100, LayerMask::Everything(), hit)); // normalised
    EXPECT_EQ(hit.object, &nearBox);
    EXPECT_EQ(hit.collider, nearBox.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4);
}

// Both colliders belong to one body, so the object alone does not tell which part was struck;
// hit.collider must name the very component.
TEST_F(PhysicsTest, ARaycastNamesTheHitColliderOfACompoundBody) {
    SceneObject& o = world->CreateObject("Pair");
    o.transform.localPosition = {0, 0, 10};
    BoxCollider& front = o.AddComponent<BoxCollider>();
    // An offset in the object's own space: 10 - 3 = 7 for the centre, so the near face is at 6.5.
    front.center = {0, 0, -3};
    BoxCollider& side = o.AddComponent<BoxCollider>();
    side.center = {5, 0, 0};
    o.AddComponent<Rigidbody>().useGravity = false;
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));
    EXPECT_EQ(hit.collider, &front);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3);
    ASSERT_TRUE(world->physics.Raycast({5, 0, 0}, Vector3::Forward(), 100, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, &side);
}

TEST_F(PhysicsTest, TheGroundPlaneIsHitFromAbove) {
    SceneObject& ground = Ground();
    ground.transform.localPosition = {0, -2, 0};
    RaycastHit hit;
    // The ray drops from y = 3 to y = -2, 5 units down and 5 across, so its length is 5 * sqrt(2),
    // about 7.07. The plane was moved after its collider was added, and the first query must
    // already see that.
    ASSERT_TRUE(world->physics.Raycast({0, 3, 0}, {1, -1, 0}, 100, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.object, &ground);
    EXPECT_NEAR(hit.point.y, -2, 1e-4);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    EXPECT_NEAR(hit.distance, 5 * std::sqrt(2.0f), 1e-3);
}

struct DegenerateRay {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float distance;
    bool hits;
};

class DegenerateRayTest : public PhysicsTest, public ::testing::WithParamInterface<DegenerateRay> {};

// The box stands in the way along +z, so where a case looks that way, a miss comes from the
// refused input and not from an empty path.
TEST_P(DegenerateRayTest, HitsNothingAndClearsTheHit) {
    Box("A", {0, 0, 5});
    const DegenerateRay& c = GetParam();
    RaycastHit hit;
    // A stale value from an earlier cast; a miss must reset it, so that callers who reuse a
    // RaycastHit cannot read old data.
    hit.distance = 42;
    EXPECT_EQ(world->physics.Raycast(c.origin, c.direction, c.distance, LayerMask::Everything(), hit), c.hits);
    if (!c.hits) {
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_EQ(hit.distance, 0);
    }
}

// Also used by the impulse test further down, so it must stay at namespace scope and before both.
constexpr float kInf = std::numeric_limits<float>::infinity();
// A direction of length 1e-6 counts as no direction at all. An infinite distance is accepted as a
// ray without end, whereas a NaN distance is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, DegenerateRayTest,
    ::testing::Values(DegenerateRay{"ZeroDirection", {}, {0, 0, 0}, 100, false},
                      DegenerateRay{"TinyDirection", {}, {0, 0, 1e-6f}, 100, false},
                      DegenerateRay{"ZeroDistance", {}, {0, 0, 1}, 0, false},
                      DegenerateRay{"NegativeDistance", {}, {0, 0, 1}, -10, false},
                      DegenerateRay{"NaNDistance", {}, {0, 0, 1}, kNaN, false},
                      DegenerateRay{"NaNDirection", {}, {0, kNaN, 1}, 100, false},
                      DegenerateRay{"NaNOrigin", {kNaN, 0, 0}, {0, 0, 1}, 100, false},
                      DegenerateRay{"InfiniteDistanceHits", {}, {0, 0, 1}, kInf, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, WithoutCollidersEveryRaycastMisses) {
    RaycastHit hit;
    EXPECT_FALSE(CastForward(hit));
}

// --- Life of bodies and colliders ---------------------------------------------------------------

struct LifeCase {
    const char* name;
    // Takes the box or its parent out of the simulation. After a case that destroys an object, the
    // reference to it must not be used again.
    std::function<void(SceneObject& box, SceneObject& parent)> leave;
    std::function<void(SceneObject& box, SceneObject& parent)> comeBack; // empty: cannot come back
};

class ColliderLifeTest : public PhysicsTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(ColliderLifeTest, LeavesAndReturnsToTheSimulationAtOnce) {
    SceneObject& parent = world->CreateObject("Parent");
    SceneObject& box = Box("Box", {0, 0, 5});
    box.SetParent(&parent);
    box.AddComponent<Rigidbody>().useGravity = false;
    Frames(1);
    ASSERT_EQ(HitName(), "Box");

    GetParam().leave(box, parent);
    // Cast before any frame runs: removal takes effect at once, unlike a moved transform, which
    // waits for a sync.
    EXPECT_EQ(HitName(), ""); // same frame
    // Two steps go by to show that syncing the remaining objects does not bring the box back.
    Frames(2);
    EXPECT_EQ(HitName(), "");
    if (!GetParam().comeBack) {
        // Checked just for the destroyed cases: nothing may be left behind in the simulation once
        // the box is gone for good.
        EXPECT_EQ(world->physics.ObjectCount(), 0u);
        return;
    }
    GetParam().comeBack(box, parent);
    EXPECT_EQ(HitName(), "Box");
    Frames(1);
    EXPECT_EQ(HitName(), "Box");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColliderLifeTest,
    ::testing::Values(
        LifeCase{"Deactivated", [](SceneObject& b, SceneObject&) { b.SetActive(false); },
                 [](SceneObject& b, SceneObject&) { b.SetActive(true); }},
        LifeCase{"ParentDeactivated", [](SceneObject&, SceneObject& p) { p.SetActive(false); },
                 [](SceneObject&, SceneObject& p) { p.SetActive(true); }},
        LifeCase{"ColliderDisabled", [](SceneObject& b, SceneObject&) { b.GetComponent<BoxCollider>()->SetEnabled(false); },
                 [](SceneObject& b, SceneObject&) { b.GetComponent<BoxCollider>()->SetEnabled(true); }},
        LifeCase{"Destroyed", [](SceneObject& b, SceneObject&) { b.GetWorld().Destroy(b); }, {}},
        LifeCase{"ParentDestroyed", [](SceneObject&, SceneObject& p) { p.GetWorld().Destroy(p); }, {}},
        LifeCase{"ColliderDestroyed",
                 [](SceneObject& b, SceneObject&) {
                     b.GetWorld().Destroy(*b.GetComponent<BoxCollider>());
                     // The body has to go as well: a Rigidbody without a collider is still
                     // simulated, as a point mass, and the count would not be expected to reach
                     // zero.
                     b.GetWorld().Destroy(*b.GetComponent<Rigidbody>());
                 },
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AReactivatedBodyKeepsItsVelocity) {
    SceneObject& ball = Ball({0, 0, 0}, 1, false);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    // Set before the ball is deactivated; three frames pass without movement, and the first step
    // after the return moves it by 2 * 0.02 = 0.04.
    body.SetVelocity({0, 0, 2});
    ball.SetActive(false);
    Frames(3);
    EXPECT_EQ(ball.transform.Position().z, 0);
    ball.SetActive(true);
    Frames(1);
    EXPECT_NEAR(ball.transform.Position().z, 2 * kStep, 1e-5);
}

TEST_F(PhysicsTest, AColliderAddedByCodeIsHitAsItsFieldsAreSetRightAfter) {
    SceneObject& o = world->CreateObject("Late");
    SphereCollider& sphere = o.AddComponent<SphereCollider>();
    // Radius and position are both written after AddComponent and no frame follows. The cast must
    // use the current values: 10 - 2 = 8, where the default radius would give 9.5.
    sphere.radius = 2;
    o.transform.localPosition = {0, 0, 10};
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));
    EXPECT_NEAR(hit.distance, 8, 1e-3);
}

TEST_F(PhysicsTest, AnInstantiatedObjectIsHitAtItsPlacedPoseInTheFrameItIsMade) {
    // The template builds the object without placing it; the pose comes from Instantiate. The hit
    // at 9 - 0.5 = 8.5 shows that the collider is at the placed pose and not where the template
    // left it.
    const ObjectTemplate enemy = [](World& w) -> SceneObject& {
        SceneObject& o = w.CreateObject("Enemy");
        o.tag = "Target";
        o.AddComponent<CapsuleCollider>();
        return o;
    };
    world->Instantiate(enemy, {0, 0, 9}, Quaternion::Identity());
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));
    EXPECT_EQ(hit.object->tag, "Target");
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3);
}

// --- Contacts ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, ALandingIsOneContactForEveryComponentOfBothObjects) {
    SceneObject& ground = Ground();
    ContactProbe& groundProbe = ground.AddComponent<ContactProbe>();
    SceneObject& ball = Ball({0, 1.5f, 0});
    ContactProbe& first = ball.AddComponent<ContactProbe>();
    ContactProbe& second = ball.AddComponent<ContactProbe>();
    // The ball rests on the plane for about 1.5 s of these 2 s, and that lasting touch must not be
    // reported again.
    Frames(100); // lands after about 0.45 s, then rests

    // ASSERT rather than EXPECT, because the lines below index the first entry and an empty vector
    // would make that undefined behaviour.
    ASSERT_THAT(first.seen, SizeIs(1));
    EXPECT_THAT(second.seen, SizeIs(1));
    ASSERT_THAT(groundProbe.seen, SizeIs(1));
    EXPECT_EQ(first.seen[0].other, "Ground");
    EXPECT_EQ(first.seen[0].collider, ground.GetComponent<PlaneCollider>());
    EXPECT_EQ(first.seen[0].own, ball.GetComponent<SphereCollider>());
    EXPECT_NEAR(first.seen[0].normal.y, 1, 1e-3); // from the ground towards the ball
    EXPECT_FALSE(first.seen[0].trigger);
    EXPECT_EQ(groundProbe.seen[0].other, "Ball");
    // The sign is turned for the other side: each receiver gets the normal pointing from the other
    // object towards itself.
    EXPECT_NEAR(groundProbe.seen[0].normal.y, -1, 1e-3);
}

TEST_F(PhysicsTest, ABallDroppedAgainTouchesAgain) {
    Ground();
    SceneObject& ball = Ball({0, 1, 0});
    ContactProbe& probe = ball.AddComponent<ContactProbe>();
    Frames(60);
    ASSERT_THAT(probe.seen, SizeIs(1));
    // At mass 1 this gives 6 units per second upwards and roughly 1.2 s in the air. Leaving the
    // ground ends the first contact, so the landing counts as a new one within the 2.4 s that
    // follow.
    ball.GetComponent<Rigidbody>()->AddImpulse({0, 6, 0});
    Frames(120);
    EXPECT_THAT(probe.seen, SizeIs(2));
}

TEST_F(PhysicsTest, ATriggerReportsTheTouchAndLetsTheBodyThrough) {
    Ground();
    SceneObject& zone = Box("Zone", {0, 3, 0}, 0, true);
    ContactProbe& zoneProbe = zone.AddComponent<ContactProbe>();
    SceneObject& ball = Ball({0, 6, 0});
    ContactProbe& ballProbe = ball.AddComponent<ContactProbe>();
    Frames(150);

    // The ball overlaps the zone for several steps on its way through, yet the touch is reported
    // once.
    ASSERT_THAT(zoneProbe.seen, SizeIs(1));
    EXPECT_EQ(zoneProbe.seen[0].other, "Ball");
    EXPECT_TRUE(zoneProbe.seen[0].trigger);
    ASSERT_THAT(ballProbe.seen, SizeIs(2)); // the zone, then the ground
    EXPECT_EQ(ballProbe.seen[0].other, "Zone");
    EXPECT_EQ(ballProbe.seen[1].other, "Ground");
    EXPECT_FALSE(ballProbe.seen[1].trigger);
    EXPECT_NEAR(ball.transform.Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, AContactHookMayDestroyEitherObject) {
    SceneObject& ground = Ground();
    ContactProbe& groundProbe = ground.AddComponent<ContactProbe>();
    std::vector<Ref<SceneObject>> balls;
    for (int i = 0; i < 3; ++i) {
        SceneObject& ball = Ball({i * 2.0f, 1, 0});
        balls.emplace_back(ball);
        // Captures the object itself, which the World owns, so the reference stays valid after the
        // loop iteration ends.
        ball.AddComponent<ContactProbe>().onContact = [&ball](const Contact&) { ball.GetWorld().Destroy(ball); };
    }
    // Both sides ask for the same ball to be destroyed over one contact. Handling the contact must
    // bear the second request, and a ball that is already on its way out, without an error.
    groundProbe.onContact = [](const Contact& c) { c.otherObject->GetWorld().Destroy(*c.otherObject); };
    Frames(60);
    // A Ref tests false once its object is destroyed, which a raw pointer could not tell.
    for (const auto& ball : balls) EXPECT_FALSE(ball);
    // What remains is the ground. The balls are 2 apart and 1 wide, so they do not touch one
    // another and the plane is their sole contact.
    EXPECT_EQ(world->physics.ObjectCount(), 1u);
    EXPECT_THAT(log.Texts(LogLevel::Error), ::testing::IsEmpty());
}

// --- Values that are not finite -----------------------------------------------------------------

TEST_F(PhysicsTest, AVelocityOrImpulseThatIsNotFiniteIsRefusedWithOneError) {
    SceneObject& ball = Ball({0, 0, 0}, 1, false);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetVelocity({1, 0, 0});
    body.SetVelocity({kNaN, 0, 0});
    body.AddImpulse({0, kInf, 0});
    body.SetAngularVelocity({kNaN, kNaN, kNaN});
    // A refused call leaves the earlier velocity whole; the good components of a bad vector are
    // not taken over either.
    EXPECT_EQ(body.Velocity(), (Vector3{1, 0, 0}));
    Frames(2);
    EXPECT_NEAR(ball.transform.Position().x, 2 * kStep, 1e-5);
    // Three calls were refused, through three different setters, but they share one error for the
    // body.
    EXPECT_EQ(log.Count(LogLevel::Error, "not a finite number"), 1);
}

TEST_F(PhysicsTest, ATransformThatIsNotFiniteDoesNotReachTheSimulation) {
    SceneObject& wall = Box("Wall", {0, 0, 5});
    SceneObject& ball = Ball({0, 10, 0}, 1, false);
    ball.GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    Frames(1);
    wall.transform.localPosition = {kNaN, 0, 5};
    // The x written here is finite but differs from the simulated one, which shows below whether
    // the pose is refused as a whole.
    ball.transform.localPosition = {0, kNaN, 0};
    Frames(3);
    EXPECT_EQ(HitName(), "Wall"); // where it was
    // The dynamic body wrote its last good pose back over the bad one.
    EXPECT_NEAR(ball.transform.Position().y, 10, 1e-4);
    // One step before the bad write and three after it give 4 * 0.02 = 0.08. Had the x of 0 been
    // accepted, the result would be 0.06.
    EXPECT_NEAR(ball.transform.Position().x, 4 * kStep, 1e-4);
    EXPECT_EQ(log.Count(LogLevel::Error, "not finite"), 2); // once per object
}

TEST_F(PhysicsTest, AColliderSizeThatIsNotFiniteKeepsTheLastGoodShape) {
    SceneObject& box = Box("Box", {0, 0, 5});
    BoxCollider& collider = *box.GetComponent<BoxCollider>();
    collider.size = {1, 1, 3};
    Frames(1);
    collider.size = {1, 1, kNaN};
    Frames(3);
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));
    // The last good depth of 3 puts the near face at 5 - 1.5 = 3.5. Falling back to the unit size
    // would give 4.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3);
    EXPECT_EQ(log.Count(LogLevel::Error, "not a finite number"), 1);
}

// --- Without a physics service ------------------------------------------------------------------

TEST(PhysicsWithoutServiceTest, ComponentsLogOneErrorAndDoNothing) {
    CapturedLog log;
    Services services;
    services.log = &log;
    World world(services);
    SceneObject& ball = world.CreateObject("Ball");
    ball.transform.localPosition = {0, 0, 5};
    ball.AddComponent<SphereCollider>();
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    world.CreateObject("Ground").AddComponent<PlaneCollider>();
    body.SetVelocity({1, 2, 3});
    body.AddImpulse({0, 10, 0});
    for (int i = 0; i < 10; ++i) world.Step(kStep);

    EXPECT_EQ(ball.transform.Position(), (Vector3{0, 0, 5}));
    // The velocity that was set can be read back, but the impulse is ignored: y stays 2 and does
    // not become 12. Gravity changes nothing either, as no simulation runs.
    EXPECT_EQ(body.Velocity(), (Vector3{1, 2, 3}));
    RaycastHit hit;
    EXPECT_FALSE(world.physics.Raycast({}, Vector3::Forward(), 100, LayerMask::Everything(), hit));
    EXPECT_FALSE(world.physics.Available());
    // Two colliders and a body lack the service, yet they share a single error.
    EXPECT_EQ(log.Count(LogLevel::Error, "no physics service"), 1);
}

// --- Layer masks --------------------------------------------------------------------------------

TEST(LayerMaskTest, HoldsTheLayersItWasMadeOf) {
    static_assert(LayerMask{}.IsEmpty());
    static_assert(LayerMask::Nothing().IsEmpty());
    static_assert(LayerMask::Everything().Contains(0) && LayerMask::Everything().Contains(31));
    // 40 and -1 lie outside 0-31 and are dropped. Shifting a 32-bit value by such amounts would be
    // undefined.
    constexpr LayerMask mask = LayerMask::Layers({2, 31, 40, -1});
    static_assert(mask.bits == ((1u << 2) | (1u << 31)));
    static_assert(mask.Contains(2) && mask.Contains(31) && !mask.Contains(3));
    static_assert(!LayerMask::Everything().Contains(32) && !LayerMask::Everything().Contains(-1));
    static_assert((LayerMask::Layer(1) | LayerMask::Layer(4)) == LayerMask{0b10010});
}

TEST_F(PhysicsTest, AnObjectsLayerChangeReachesRaycastsAtTheNextStep) {
    SceneObject& box = Box("Box", {0, 0, 5}, 3);
    EXPECT_EQ(HitName(100, LayerMask::Layer(3)), "Box");
    box.layer = 4;
    // The backend holds the layer it was last given, so a changed field counts for raycasts from
    // the next step on.
    Frames(1);
    EXPECT_EQ(HitName(100, LayerMask::Layer(3)), "");
    EXPECT_EQ(HitName(100, LayerMask::Layer(4)), "Box");
    box.layer = 99; // outside 0-31: taken as 0, with one error
    // Two steps run with the bad layer, to show that the error is logged once and not per step.
    Frames(2);
    EXPECT_EQ(HitName(100, LayerMask::Layer(0)), "Box");
    EXPECT_EQ(log.Count(LogLevel::Error, "outside 0-31"), 1);
}

} // namespace
