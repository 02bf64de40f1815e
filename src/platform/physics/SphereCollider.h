#pragma once
// SphereCollider: a sphere about a centre (see Collider.h for its life). The radius grows
// with the largest of the object's scale axes.

#include "platform/physics/Collider.h"

class SphereCollider final : public Collider {
public:
    float radius = 0.5f; // default 0.5; before the object's scale (sign ignored)
    Vector3 center{};    // default (0, 0, 0); offset from the object's origin, local units

private:
    [[nodiscard]] bool Describe(Vector3 scale, PhysicsShape& shape) const override;
};
