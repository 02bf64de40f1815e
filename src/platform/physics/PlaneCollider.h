#pragma once
// PlaneCollider: an infinite ground plane through its object's position, facing along the
// object's up axis (y up for an unrotated object), solid below (see Collider.h for its life).
// It is static only: on an object with a Rigidbody it logs one error and is left out of the
// body's shape.

#include "platform/physics/Collider.h"

class PlaneCollider final : public Collider {
private:
    [[nodiscard]] bool Describe(Vector3 scale, PhysicsShape& shape) const override;
};
