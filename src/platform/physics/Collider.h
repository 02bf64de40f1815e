#pragma once
// Collider: the base of the shapes an object takes part in physics with.
//
//   Fields     isTrigger
//   Queries    AttachedRigidbody
//   Kinds      BoxCollider, SphereCollider, CapsuleCollider, PlaneCollider (their own headers)
//
// Added to an object by the scene data or code (the object owns it) and destroyed with it.
// It is in the simulation while it is active and enabled: enabling, or activating its object,
// adds it at once, and disabling, deactivating or destroying takes it out at once (a raycast
// in the same frame no longer hits it). Without a Rigidbody on its object it is static: it
// stays at its object's pose and moves when code moves the transform (at the next physics
// step). With one, it is part of that body's shape (a compound when there are several).
// Sizes follow the object's world scale. A change of a collider's fields or of the object's
// layer reaches the simulation at the next physics step. A field that is not finite is
// refused with one error: the collider keeps its last good shape.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>

class Rigidbody;
struct PhysicsEntry;
struct PhysicsShape;

class Collider : public Component {
public:
    bool isTrigger = false; // default false; a trigger reports contacts, pushes nothing, is not hit by raycasts

    // The enabled rigid body on the same object, or nullptr.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;

protected:
    Collider() = default;
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics;
    // This collider's shape in its object's frame, scaled by `scale`; false when a field is
    // not finite.
    [[nodiscard]] virtual bool Describe(Vector3 scale, PhysicsShape& shape) const = 0;

    PhysicsEntry* entry_ = nullptr; // set while in the simulation
    std::uint32_t contactId_ = 0;   // names it in contact pairs while attached
    bool invalidLogged_ = false;
    bool planeOnBodyLogged_ = false;
};
