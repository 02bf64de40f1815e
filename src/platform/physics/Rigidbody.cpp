/*
 * Passes a rigid body's velocities and impulses to the simulation. While `entry_` is set the
 * native body holds the velocities; otherwise the component's own fields do. Physics copies them
 * across on attach and back on detach.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/Finite.h"
#include "platform/physics/PhysicsEntry.h"
#include "platform/scene/World.h"

void Rigidbody::OnEnable() { GetWorld().physics.Attach(*this); }

void Rigidbody::OnDisable() {
    // Still null if attaching found no physics service.
    if (entry_) GetWorld().physics.Detach(*this);
}

// Returns true when the value must be dropped; one flag covers all three kinds, so only the first
// refusal is logged.
bool Rigidbody::Refuse(Vector3 value, const char* what) {
    if (IsFinite(value)) return false;
    if (!refusedLogged_) {
        refusedLogged_ = true;
        GetWorld().log.Error("the rigid body on '" + Owner().name + "' refused a " + what +
                             " that is not a finite number; it keeps its last good value");
    }
    return true;
}

Vector3 Rigidbody::Velocity() const { return entry_ ? entry_->native->Velocity() : velocity_; }

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (Refuse(velocity, "velocity")) return;
    if (entry_) {
        entry_->native->SetVelocity(velocity);
    } else {
        velocity_ = velocity;
    }
}

Vector3 Rigidbody::AngularVelocity() const { return entry_ ? entry_->native->AngularVelocity() : angularVelocity_; }

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (Refuse(velocity, "angular velocity")) return;
    if (entry_) {
        entry_->native->SetAngularVelocity(velocity);
    } else {
        angularVelocity_ = velocity;
    }
}

void Rigidbody::AddImpulse(Vector3 impulse) {
    if (Refuse(impulse, "impulse")) return;
    // Outside the simulation an impulse is dropped, not stored.
    if (!entry_) return;
    GetWorld().physics.Refresh(*entry_); // the mass as it is now
    entry_->native->AddImpulse(impulse);
}

bool Rigidbody::IsSleeping() const {
    // Uses the motion last configured, so a change to `isKinematic` shows only after a refresh.
    return entry_ && entry_->config.motion == PhysicsMotion::Dynamic && !entry_->native->IsAwake();
}
