/*
 * Turns stick or axis input into a flat direction relative to the camera and drives a Rigidbody
 * with it. OnUpdate samples the input and leaves its result in direction and _move; OnFixedUpdate
 * later turns those two into velocity, so input and physics may run at different rates. Jump acts
 * on the same body at once and lowers the speed that the following physics steps use.
 */
#include "shooter/PlayerMovement.h"

#include "platform/input/InputAxes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Joystick.h"
#include "shooter/TutoManager.h"

namespace {
constexpr float kMoveThreshold = 0.1f;
} // namespace

void PlayerMovement::OnStart() {
    // Replaces any scene value of InitialSpeedF; a later change to moveSpeed takes effect only
    // through Jump.
    InitialSpeedF = moveSpeed;
    rb = GetComponent<Rigidbody>();
    mainCamera = Camera::Main(GetWorld());
}

Rigidbody* PlayerMovement::Body() {
    Rigidbody* body = rb.Get();
    if (!body && !noBodyLogged_) {
        noBodyLogged_ = true;
        GetWorld().ReportError(this, "Update", "no Rigidbody on the player: it cannot move or jump");
    }
    return body;
}

void PlayerMovement::OnUpdate() {
    World& world = GetWorld();
    if (!mainCamera) mainCamera = Camera::Main(world);
    Vector3 forward = Vector3::Forward();
    Vector3 right = Vector3::Right();
    if (const Camera* camera = mainCamera.Get()) {
        forward = camera->Owner().transform.Forward();
        right = camera->Owner().transform.Right();
    } else {
        world.log.Warning("No main camera: the scene's camera must be tagged \"MainCamera\"; moving along the world axes");
    }
    // Flattened, then rescaled to length 1: a camera pitched 60 degrees down leaves forward only
    // 0.5 long, and without rescaling equal h and v would veer toward right.
    forward.y = 0;
    right.y = 0;
    forward = forward.Normalized();
    right = right.Normalized();

    float h = 0;
    float v = 0;
    if (const Joystick* stick = MovementJoystick.Get()) {
        h = stick->Horizontal();
        v = stick->Vertical();
    } else {
        h = world.input.axes.GetAxis(InputAxes::kHorizontal);
        v = world.input.axes.GetAxis(InputAxes::kVertical);
    }
    direction = (forward * v + right * h).Normalized();
    // The length here is 1 or 0, so a stick at (0.3, 0.4) counts as full input.
    if (direction.Magnitude() >= kMoveThreshold) {
        _move = true;
    } else {
        if (Rigidbody* body = Body()) body->SetVelocity(Vector3::Zero());
        _move = false;
    }
}

void PlayerMovement::OnFixedUpdate() {
    Rigidbody* body = Body();
    if (!body) return; // nothing moves, so nothing finishes the tutorial's first step either
    if (!_move) {
        body->SetVelocity(Vector3::Zero());
        Move = false;
        return;
    }
    const Vector3 v = body->Velocity();
    // Keeping v.y lets falling and jumping continue while moving. Direction (0.6, 0, 0.8) at speed
    // 5 gives (3, v.y, 4).
    body->SetVelocity({direction.x * InitialSpeedF, v.y, direction.z * InitialSpeedF});
    Move = true;
    if (!TutoManager::instance) return;
    const Preferences& prefs = GetWorld().Prefs();
    // NextStep(1) makes the second test false, so later physics steps pass by.
    if (prefs.GetInt(TutoManager::kTutorialKey, 0) == 0 && prefs.GetInt(TutoManager::kTutoStepKey, 0) == 0) {
        TutoManager::instance->NextStep(1);
    }
}

void PlayerMovement::Jump() {
    isGrounded = false;
    // Derived from moveSpeed, not from the current speed, so repeated jumps don't compound: 5
    // gives about 1.67 every time.
    InitialSpeedF = moveSpeed / 3;
    Rigidbody* body = Body();
    if (!body) return;
    const Vector3 v = body->Velocity();
    // With the vertical speed cleared, the impulse gives the same lift whether the body was rising
    // or falling.
    body->SetVelocity({v.x, 0, v.z});
    body->AddImpulse({0, jumpForce, 0});
}
