#pragma once
// BoxCollider: a box about a centre, in its object's frame (see Collider.h for its life).

#include "platform/physics/Collider.h"

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1}; // default (1, 1, 1); edge lengths before the object's scale (signs ignored)
    Vector3 center{};      // default (0, 0, 0); offset from the object's origin, local units

private:
    [[nodiscard]] bool Describe(Vector3 scale, PhysicsShape& shape) const override;
};
