#pragma once
// Rigidbody: makes its object move by the physics simulation.
//
//   Fields      mass, useGravity, isKinematic, freezeRotationX/Y/Z
//   Velocity    Velocity, SetVelocity, AngularVelocity, SetAngularVelocity
//   Impulses    AddImpulse
//   State       IsSleeping
//
// Added to an object by the scene data or code (the object owns it) and destroyed with it; in
// the simulation while active and enabled, like a Collider. Its shape is the colliders on its
// own object (a compound when there are several); without any it logs one error and moves as
// a point mass that touches nothing. After each physics step a dynamic body writes its pose
// to its object's transform; a transform moved by code teleports the body at the next step.
// A kinematic body follows its transform and pushes dynamic ones. Field changes reach the
// simulation at the next physics step. A mass that is not a positive finite number logs one
// error and the body weighs 1. Velocities and impulses that are not finite are refused with
// one error, keeping the last good value. Without a physics service it keeps the velocity
// written and simulates nothing.

#include "platform/scene/Component.h"
#include "platform/math/Math.h"

struct PhysicsEntry;

class Rigidbody final : public Component {
public:
    float mass = 1;               // default 1, kilograms
    bool useGravity = true;       // default true
    bool isKinematic = false;     // default false: moved by its transform only
    bool freezeRotationX = false; // default false; no turning about the world x axis
    bool freezeRotationY = false; // default false; about y
    bool freezeRotationZ = false; // default false; about z

    // Metres per second. A write takes effect in the next step (also from a physics-step
    // hook, which runs before the step) and wakes the body; it does nothing to a kinematic body.
    [[nodiscard]] Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    [[nodiscard]] Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    // An instantaneous change of momentum: the velocity changes by impulse / mass at once
    // (read back at once by Velocity()). Dynamic bodies only.
    void AddImpulse(Vector3 impulse);
    // A dynamic body at rest for a while sleeps until touched, moved or given a velocity.
    [[nodiscard]] bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    [[nodiscard]] bool Refuse(Vector3 value, const char* what);

    PhysicsEntry* entry_ = nullptr; // set while in the simulation
    Vector3 velocity_{};            // kept while outside the simulation
    Vector3 angularVelocity_{};
    bool refusedLogged_ = false;
    bool massLogged_ = false;
    bool noColliderLogged_ = false;
};
