#pragma once
// CameraJoystickOrbit: turns the camera from the camera stick: yaw without limit or wrapping,
// pitch between minimumY and maximumY. The first turn finishes tutorial step 1.
//
//   First frame   yaw and pitch from the target's local Euler angles (a pitch of x over 180
//                 is read as x - 360), not clamped
//   Every frame   stick values under deadZone count as 0; with any left, yaw and pitch move
//                 by value * speed * frame time, the pitch is clamped, and the target's local
//                 rotation becomes Euler(-pitch, yaw, 0)
//
// Added by the scene data to the camera or an object that carries it; destroyed with it. The
// target is cameraTransform while it is live, else this object's own transform. Without a
// camera stick it does nothing, without a message.

#include "platform/scene/Component.h"

class Joystick;

class CameraJoystickOrbit : public Component {
public:
    Ref<Joystick> leftJoystick;      // scene-set; nothing reads it
    Ref<Transform> cameraTransform;  // scene-set: the transform turned; missing: this object's own
    Ref<Joystick> rightJoystick;     // scene-set: the camera stick; missing: nothing turns
    float orbitSpeedX = 100;         // default 100: yaw, degrees per second at full deflection
    float orbitSpeedY = 100;         // default 100: pitch, degrees per second at full deflection
    float deadZone = 0.1f;           // default 0.1: a value whose magnitude is below it counts as 0
    float minimumY = -60;            // default -60: lowest pitch, degrees
    float maximumY = 60;             // default 60: highest pitch, degrees

    // Yaw and pitch in degrees, for hosts and tests.
    [[nodiscard]] float RotationX() const { return rotationX; }
    [[nodiscard]] float RotationY() const { return rotationY; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    [[nodiscard]] Transform& Target();

    float rotationX = 0; // yaw, degrees, without limit or wrapping
    float rotationY = 0; // pitch, degrees
};
