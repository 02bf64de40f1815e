#pragma once
// PlayerMovement: moves the player's body over the ground, relative to where the main camera
// looks, from the movement stick (or the input axes "Horizontal" and "Vertical" when no stick
// is set), at full speed for any input that is not practically zero; Jump pushes it up and
// slows it to a third of its speed for the rest of the scene. The first movement finishes
// tutorial step 0.
//
//   Every frame         reads the input into the movement direction; no input stops the body
//   Every physics step  applies the last frame's direction to the body's velocity
//   Entry point         Jump (the jump button's binding)
//
// Added by the scene data to the body, which carries a Rigidbody; destroyed with it. Without
// a main camera it warns every frame and moves along the world axes. Without a Rigidbody it
// logs one error and moves nothing.

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"

class Button;
class Camera;
class Joystick;
class Rigidbody;

class PlayerMovement : public Component {
public:
    float jumpForce = 10;            // scene-set: the jump impulse, newton-seconds along world up
    Ref<Transform> groundCheck;      // scene-set; nothing reads it
    float groundDistance = 0.4f;     // scene-set; nothing reads it
    LayerMask groundMask;            // scene-set; nothing reads it
    Ref<Component> animator;         // scene-set; nothing reads it (this engine has no animator)
    Ref<Joystick> MovementJoystick;  // scene-set: the movement stick; missing: the input axes
    Ref<SceneObject> player;         // scene-set; nothing reads it
    float moveSpeed = 5;             // scene-set: full speed, world units per second
    float InitialSpeedF = 0;         // the speed applied: moveSpeed from the first frame, a third after a jump
    float SecSpeedF = 0;             // scene-set; nothing reads it
    float rotationSpeed = 5;         // scene-set; nothing reads it
    Ref<Button> jumpButton;          // scene-set; nothing reads it (the binding reaches Jump)
    Ref<Button> speedButton;         // scene-set; nothing reads it
    bool Move = false;               // true after a physics step that moved the body
    bool _move = false;              // whether the last frame asked for movement

    // Every press, in the air too: speed to a third of moveSpeed, vertical speed to 0, then
    // an impulse of jumpForce along world up.
    void Jump();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    [[nodiscard]] Rigidbody* Body();

    bool isGrounded = false;  // Jump clears it; nothing reads it
    Ref<Rigidbody> rb;        // the body's Rigidbody, taken at the first frame
    Ref<Camera> mainCamera;   // the scene's main camera, looked up again while missing
    Vector3 direction{};      // the last frame's direction: unit or zero, y always 0
    bool noBodyLogged_ = false;
};
