#pragma once
// CapsuleCollider: a capsule along its object's y axis (see Collider.h for its life). The
// radius follows the larger of the x and z scales, the height the y scale; a height below
// twice the radius gives a sphere.

#include "platform/physics/Collider.h"

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f; // default 0.5
    float height = 2;    // default 2; end to end, caps included
    Vector3 center{};    // default (0, 0, 0); offset from the object's origin, local units

private:
    [[nodiscard]] bool Describe(Vector3 scale, PhysicsShape& shape) const override;
};
