/*
 * Drives player movement, camera orbit, tutorial and stick placement through real frames over the
 * Bullet backend, then reads velocities, angles and preferences. The constructor makes an empty
 * World. Build fills it and runs the first frame, so a setting meant for a component's first frame
 * must be in place before that. Movement input read in one frame is applied by the physics step of
 * the next, which is why most speed checks run two frames, while stopping shows after one. Log,
 * preferences and physics live in the fixture and outlast a World replaced by Fresh.
 */
#include "shooter/CameraJoystickOrbit.h"
#include "shooter/ChangeJoystickPos.h"
#include "shooter/PlayerMovement.h"
#include "shooter/TutoManager.h"

#include "backends/BulletPhysics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A floating body (no gravity, nothing to touch) with the movement component, a main camera
// with the orbit component, and two sticks of radius 100 px; optionally the tutorial.
class ControlsTest : public ::testing::Test {
protected:
    // Declared before w because members are destroyed in reverse order: the World that holds a
    // pointer to this backend has to go first.
    BulletPhysics bullet;
    TestWorld w;
    PlayerMovement* movement = nullptr;
    Rigidbody* body = nullptr;
    SceneObject* camera = nullptr;
    CameraJoystickOrbit* orbit = nullptr;
    Joystick* moveStick = nullptr;
    Joystick* cameraStick = nullptr;

    ControlsTest() { Fresh(); }

    // A new World on the same services, with physics.
    void Fresh() {
        // The old World goes before its successor is made, and its objects go with it. The
        // pointers below (movement, body, camera, orbit and both sticks) are stale from here until
        // Build sets them again.
        w.world.reset();
        Services services = w.world ? w->GetServices() : Services{};
        services.log = &w.log;
        services.preferences = &w.prefs;
        services.physics = &bullet;
        w.world = std::make_unique<World>(services);
    }

    // Builds the scene; `cameraEuler` is the camera's starting local rotation.
    void Build(Vector3 cameraEuler = {}, bool mainCamera = true, bool withTutorial = false) {
        SceneObject& player = w->CreateObject("Player");
        body = &player.AddComponent<Rigidbody>();
        body->useGravity = false;
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
        player.AddComponent<SphereCollider>();
        movement = &player.AddComponent<PlayerMovement>();

        camera = &w->CreateObject("Camera");
        // The tag, not the Camera component, makes this the main camera: with mainCamera false the
        // object still has its Camera and its orbit, but movement does not find it.
        if (mainCamera) camera->tag = "MainCamera";
        // Must come before the frame at the end of Build, since the orbit takes its starting yaw
        // and pitch from this rotation in its first frame.
        camera->transform.SetLocalEulerAngles(cameraEuler);
        camera->AddComponent<Camera>();
        orbit = &camera->AddComponent<CameraJoystickOrbit>();

        SceneObject& canvas = w->CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        moveStick = &Stick(canvas, "MoveStick", {300, 300});
        cameraStick = &Stick(canvas, "CameraStick", {1500, 300});
        // The movement component gets no stick here, so it reads the axes until a test sets
        // MovementJoystick.
        orbit->rightJoystick = cameraStick;

        if (withTutorial) {
            TutoManager& tutorial = w->CreateObject("TutoManager").AddComponent<TutoManager>();
            for (int i = 0; i < 5; ++i) tutorial.panelList.push_back(w->CreateObject("Panel" + std::to_string(i)));
        }
        w.Frame(); // first frames
    }

    Joystick& Stick(SceneObject& canvas, const char* name, Vector2 at) {
        SceneObject& o = w->CreateObject(name, &canvas);
        RectTransform& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = {200, 200};
        rect.SetWorldPosition(at);
        o.AddComponent<Image>();
        Joystick& stick = o.AddComponent<Joystick>();
        // Half of the 200 px side, so a pull of 50 px from the centre is a value of 0.5.
        stick.radius = 100;
        return stick;
    }
    // Presses `stick` and pulls it by `pixels` (a value of pixels / 100), from the next frame on.
    void Pull(Joystick& stick, Vector2 pixels) {
        // The press lands on the centre first, so the pull is measured from there and `pixels`
        // maps straight to the stick's value.
        const Vector2 centre = stick.GetComponent<RectTransform>()->WorldRect().Center();
        w->input.PointerDown(centre);
        w->input.PointerMove(centre + pixels);
    }
    // Takes effect in the next frame, so the tests run one before they press again.
    void Release(Joystick& stick) { w->input.PointerUp(stick.GetComponent<RectTransform>()->WorldRect().Center()); }
    void Axes(float h, float v) {
        w->input.SetAxis("Horizontal", h);
        w->input.SetAxis("Vertical", v);
    }
    static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
    // The velocity the physics step applies: one frame reads the input, the next applies it.
    Vector3 VelocityFor(float h, float v) {
        // The axes stay held after the call; a test that wants the body to stop has to set them
        // back to 0.
        Axes(h, v);
        w.Frame();
        w.Frame();
        return body->Velocity();
    }
};

TEST_F(ControlsTest, AnyInputThatIsNotPracticallyZeroMovesAtFullSpeed) {
    struct Case {
        float h, v;
        float speed;
    };
    // Direction counts and strength does not: (1, 1) gives about 3.54 on both axes rather than 5,
    // and 0.05 is already full speed. The last case, a millionth, is taken as no input.
    const Case cases[] = {{0, 1, 5}, {1, 1, 5}, {0.05f, 0, 5}, {-0.3f, 0.2f, 5}, {0, -1, 5}, {0.000001f, 0, 0}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ", " + std::to_string(c.v));
        const Vector3 velocity = VelocityFor(c.h, c.v);
        EXPECT_NEAR(std::hypot(velocity.x, velocity.z), c.speed, 1e-4f);
        EXPECT_EQ(velocity.y, 0.0f);
        EXPECT_EQ(movement->_move, c.speed > 0);
        EXPECT_EQ(movement->Move, c.speed > 0);
        if (c.speed > 0) {
            const float length = std::hypot(c.h, c.v);
            // The camera is not turned, so h maps to x and v to z. For (-0.3, 0.2) the length is
            // about 0.361 and the expected velocity about (-4.16, 0, 2.77).
            ExpectNear(velocity, Vector3{c.h, 0, c.v} * (5 / length));
        }
    }

    Axes(0, 1); // the stick, once set, is read instead of the axes
    movement->MovementJoystick = moveStick;
    Pull(*moveStick, {5, 0}); // a value of 0.05: no dead zone here
    w.Frame();
    w.Frame();
    // The axes still ask for forward, which would give (0, 0, 5); a velocity along x shows that
    // the stick is what is read.
    ExpectNear(body->Velocity(), {5, 0, 0});
    Release(*moveStick);
    // One frame is enough here: stopping does not wait for a further physics step as starting
    // does.
    w.Frame();
    ExpectNear(body->Velocity(), {0, 0, 0});
}

TEST_F(ControlsTest, MovementFollowsTheCameraProjectedOnTheGround) {
    struct Case {
        const char* name;
        Vector3 euler;
        float h, v;
        Vector3 velocity;
    };
    // The camera's forward is flattened and brought back to full length, so a pitch of 30 still
    // gives 5 and not 4.33. Looking straight down leaves no forward part to follow, while right
    // stays usable. At yaw 45, forward and right are (0.71, 0, 0.71) and (0.71, 0, -0.71), whose
    // sum points along x.
    const Case cases[] = {
        {"yaw 90, forward", {0, 90, 0}, 0, 1, {5, 0, 0}},
        {"yaw 90, right", {0, 90, 0}, 1, 0, {0, 0, -5}},
        {"pitched down, forward", {30, 0, 0}, 0, 1, {0, 0, 5}},
        {"straight down, forward", {90, 0, 0}, 0, 1, {0, 0, 0}},
        {"straight down, right", {90, 0, 0}, 1, 0, {5, 0, 0}},
        {"yaw 45, forward and right", {0, 45, 0}, 1, 1, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, because the orbit reads the camera's angles in its first
        // frame and not again.
        Fresh();
        Build(c.euler);
        ExpectNear(VelocityFor(c.h, c.v), c.velocity);
    }
}

TEST_F(ControlsTest, WithoutAMainCameraTheWorldAxesAndAWarningEveryFrame) {
    Build({0, 90, 0}, false);
    // Drops the warning of Build's own frame. The two calls below run two frames each, hence the
    // count of 4.
    w.log.Clear();
    ExpectNear(VelocityFor(0, 1), {0, 0, 5});
    ExpectNear(VelocityFor(1, 0), {5, 0, 0});
    EXPECT_EQ(w.log.Count(LogLevel::Warning, "No main camera"), 4) << "one a frame";
    camera->tag = "MainCamera";
    ExpectNear(VelocityFor(1, 0), {0, 0, -5}); // looked up again while missing
}

TEST_F(ControlsTest, NoInputStopsTheBodyAltogether) {
    Build();
    // Gravity changes the vertical speed during the step, so an exact zero proves that the whole
    // velocity is overwritten afterwards, not just x and z.
    body->useGravity = true;
    body->SetVelocity({2, 3, 4});
    w.Frame();
    EXPECT_EQ(body->Velocity(), Vector3::Zero()) << "its vertical part too, after gravity's step";
    EXPECT_FALSE(movement->Move);
}

TEST_F(ControlsTest, EveryJumpStartsFromNoVerticalSpeedAndTwoJumpsLeaveAThirdOfTheSpeed) {
    Build();
    movement->moveSpeed = 6; // read at the first frame only: InitialSpeedF keeps 5
    EXPECT_EQ(movement->InitialSpeedF, 5);
    body->mass = 2;
    w.Frame();
    // Set after the frame, since a frame without input would have stopped the body.
    body->SetVelocity({1, -4, 2});
    movement->Jump();
    ExpectNear(body->Velocity(), {1, 5, 2}); // jumpForce 10 over a mass of 2
    // Added to the speed already there, this jump would give 10; the vertical part is cleared
    // first, so it is 5 again.
    movement->Jump();
    ExpectNear(body->Velocity(), {1, 5, 2});
    // The third is taken from moveSpeed, 6 / 3 = 2, so a second jump sets the same value instead
    // of dividing once more.
    EXPECT_EQ(movement->InitialSpeedF, 2) << "a third of moveSpeed, not a ninth";
    const Vector3 velocity = VelocityFor(1, 0);
    EXPECT_NEAR(velocity.x, 2, 1e-4f);
}

// The expected yaw is the stick's value times 100 degrees a second times a frame of 0.02 s: 10 px
// is 0.1 and turns 0.2 degrees, 100 px turns 2.
TEST_F(ControlsTest, TheCameraStickTurnsAtItsDeadZoneAndNotBelowIt) {
    struct Case {
        float pixels;
        float yaw;
    };
    // A pull of 10 px is a value of exactly 0.1, the dead zone; 9.99 px is just below.
    const Case cases[] = {{10, 0.1f * 100 * 0.02f}, {9.99f, 0}, {-10, -0.1f * 100 * 0.02f}, {100, 2}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        // The yaw adds up over the cases, so each is measured as a difference.
        const float before = orbit->RotationX();
        Pull(*cameraStick, {c.pixels, 0});
        w.Frame();
        EXPECT_NEAR(orbit->RotationX() - before, c.yaw, 1e-5f);
        Release(*cameraStick);
        w.Frame();
    }
}

TEST_F(ControlsTest, ThePitchIsClampedAndTheYawNeverWraps) {
    Build();
    Pull(*cameraStick, {0, 100});
    w.Run(1); // 100 degrees of pitch asked
    EXPECT_EQ(orbit->RotationY(), 60);
    Release(*cameraStick);
    w.Frame();
    Pull(*cameraStick, {100, 0});
    // Four seconds at 100 degrees a second: the yaw reads 400 and is not brought back to 40.
    w.Run(4);
    EXPECT_NEAR(orbit->RotationX(), 400, 1e-2f);
    EXPECT_EQ(orbit->RotationY(), 60);
    // RotationY counts upwards while a positive Euler x looks down, hence the minus sign.
    const Quaternion expected = Quaternion::Euler(-60, orbit->RotationX(), 0);
    ExpectNear(camera->transform.Forward(), expected * Vector3::Forward());
    ExpectNear(camera->transform.Up(), expected * Vector3::Up());
}

TEST_F(ControlsTest, TheFirstFrameTakesThePitchFromTheEulerAnglesUnclamped) {
    struct Case {
        Vector3 euler;
        float yaw, pitch;
    };
    // The pitch is the Euler x as a signed angle, negated: 350 is -10 and gives 10, 30 gives -30.
    // 180 gives -180, far outside the limits of -60 and 60.
    const Case cases[] = {{{350, 45, 0}, 45, 10}, {{30, 0, 0}, 0, -30}, {{180, 0, 0}, 0, -180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.euler.x);
        Fresh();
        Build(c.euler);
        EXPECT_NEAR(orbit->RotationX(), c.yaw, 1e-3f);
        EXPECT_NEAR(orbit->RotationY(), c.pitch, 1e-3f);
    }
    // The pitch of -180 stays until the first frame with input, which clamps it.
    w.Frame();
    EXPECT_NEAR(orbit->RotationY(), -180, 1e-3f);
    // A sideways pull asks for no pitch, yet handling any input of the stick clamps the pitch as
    // well.
    Pull(*cameraStick, {20, 0});
    w.Frame();
    EXPECT_EQ(orbit->RotationY(), -60);
}

TEST_F(ControlsTest, TheTutorialsFirstTwoStepsGoInOrder) {
    Build({}, true, true);
    // -1 stands for a key not written yet, which tells "no step reached" from a stored step 0.
    auto step = [&] { return w.prefs.GetInt("TutoStep", -1); };
    Pull(*cameraStick, {50, 0});
    w.Frame();
    EXPECT_EQ(step(), -1) << "turning before moving does nothing";
    Release(*cameraStick);
    w.Frame();

    Axes(0, 1);
    w.Frame(); // the input is read
    EXPECT_EQ(step(), -1);
    w.Frame(); // the physics step that moves
    EXPECT_EQ(step(), 1);
    EXPECT_TRUE(w->Find("Panel1"));
    Axes(0, 0);
    w.Frame();

    w->time.timeScale = 0; // an interstitial: nothing turns, but the step is reached
    Pull(*cameraStick, {50, 0});
    const float yaw = orbit->RotationX();
    w.Frame();
    EXPECT_EQ(orbit->RotationX(), yaw);
    EXPECT_EQ(step(), 2);
    w->time.timeScale = 1;

    // The camera stick is still pulled from above, so moving and turning are both going on here,
    // and step 2 holds against both.
    Axes(0, 1);
    w.Run(0.1);
    EXPECT_EQ(step(), 2) << "moving at another step changes nothing";

    // Back at step 0 with the axis still held, moving would lead to step 1 if the tutorial were
    // not marked as finished.
    w.prefs.SetInt("TutoStep", 0);
    w.prefs.SetInt("Tutorial", 1);
    w.Run(0.1);
    EXPECT_EQ(step(), 0) << "a finished tutorial is left alone";
}

// Works in the empty World from the constructor, without Build, as neither player nor camera is
// needed.
TEST_F(ControlsTest, TheStickIsPutOnItsAnchorOnceAtItsFirstFrame) {
    SceneObject& canvas = w->CreateObject("Canvas");
    RectTransform& screen = canvas.AddComponent<RectTransform>();
    // Stretched over the screen with no margin, so the children's positions are screen pixels.
    screen.anchorMin = {0, 0};
    screen.anchorMax = {1, 1};
    screen.sizeDelta = {0, 0};
    SceneObject& anchor = w->CreateObject("Anchor", &canvas);
    RectTransform& anchorRect = anchor.AddComponent<RectTransform>();
    // Anchored to the lower left corner, which makes anchoredPosition equal to the world position
    // compared below.
    anchorRect.anchorMin = anchorRect.anchorMax = {0, 0};
    anchorRect.anchoredPosition = {250, 200};
    SceneObject& stick = w->CreateObject("Stick", &canvas);
    RectTransform& stickRect = stick.AddComponent<RectTransform>();
    stick.AddComponent<ChangeJoystickPos>().joystickpos = anchorRect;
    SceneObject& lone = w->CreateObject("Lone", &canvas);
    RectTransform& loneRect = lone.AddComponent<RectTransform>();
    lone.AddComponent<ChangeJoystickPos>();
    w.Frame();
    EXPECT_EQ(stickRect.WorldPosition(), (Vector2{250, 200}));
    anchorRect.anchoredPosition = {400, 400};
    w.Frame();
    EXPECT_EQ(stickRect.WorldPosition(), (Vector2{250, 200})) << "placed once";
    // (960, 540) is the centre of a 1920 by 1080 screen, where a rect with default placement sits.
    // The single error after two frames shows that the missing anchor is reported in the first
    // frame alone.
    EXPECT_EQ(loneRect.WorldPosition(), (Vector2{960, 540})) << "without an anchor it stays";
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no joystickpos anchor"), 1);
}

} // namespace
