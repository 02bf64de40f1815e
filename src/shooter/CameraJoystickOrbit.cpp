/*
 * Orbits a camera by turning the stick's value into yaw and pitch each frame, and moves the
 * tutorial on when the stick is used. OnStart() takes the angles from the target's current
 * rotation, so the first input continues from there.
 */
#include "shooter/CameraJoystickOrbit.h"

#include "platform/scene/World.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Joystick.h"
#include "shooter/TutoManager.h"

#include <cmath>

Transform& CameraJoystickOrbit::Target() {
    if (Transform* t = cameraTransform.Get()) return *t;
    return Owner().transform;
}

void CameraJoystickOrbit::OnStart() {
    const Vector3 angles = Target().LocalEulerAngles();
    rotationX = angles.y;
    // Maps angles above 180 to negative ones, so the pitch limits compare correctly: 350 becomes
    // -10, and rotationY starts at 10.
    const float pitch = angles.x > 180 ? angles.x - 360 : angles.x;
    rotationY = -pitch;
}

void CameraJoystickOrbit::OnUpdate() {
    const Joystick* stick = rightJoystick.Get();
    if (!stick) return;
    float h = stick->Horizontal();
    float v = stick->Vertical();
    if (std::fabs(h) < deadZone) h = 0;
    if (std::fabs(v) < deadZone) v = 0;
    if (h == 0 && v == 0) return;

    World& world = GetWorld();
    const float dt = world.time.deltaTime;
    rotationX += h * orbitSpeedX * dt;
    rotationY += v * orbitSpeedY * dt;
    if (rotationY < minimumY) {
        rotationY = minimumY;
    } else if (rotationY > maximumY) {
        rotationY = maximumY;
    }
    Target().localRotation = Quaternion::Euler(-rotationY, rotationX, 0);

    // Reached only in a frame with stick input beyond the dead zone, so an idle stick never
    // advances the tutorial.
    if (!TutoManager::instance) return;
    const Preferences& prefs = world.Prefs();
    if (prefs.GetInt(TutoManager::kTutorialKey, 0) == 0 && prefs.GetInt(TutoManager::kTutoStepKey, 0) == 1) {
        TutoManager::instance->NextStep(2);
    }
}
