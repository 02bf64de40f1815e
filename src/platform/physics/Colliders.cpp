// The collider kinds' shapes, and the base's attachment.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Finite.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/services/PhysicsService.h"

#include <algorithm>
#include <cmath>

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
} // namespace

void Collider::OnEnable() { GetWorld().physics.Attach(*this); }

void Collider::OnDisable() {
    // A null entry_ means the collider is not in the simulation, so there is nothing to detach.
    if (entry_) GetWorld().physics.Detach(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

bool BoxCollider::Describe(Vector3 scale, PhysicsShape& shape) const {
    // Checked before any write, so a refused box leaves shape as it was.
    if (!IsFinite(size) || !IsFinite(center)) return false;
    shape.kind = PhysicsShapeKind::Box;
    shape.center = Vector3::Scale(center, scale);
    // Abs keeps the extents positive under a mirrored scale: size (2, 1, 1) at scale (-3, 1, 1)
    // gives (3, 0.5, 0.5). The centre keeps the sign and so moves to the mirrored side.
    shape.halfExtents = Abs(Vector3::Scale(size, scale)) * 0.5f;
    return true;
}

bool SphereCollider::Describe(Vector3 scale, PhysicsShape& shape) const {
    if (!std::isfinite(radius) || !IsFinite(center)) return false;
    const Vector3 s = Abs(scale);
    shape.kind = PhysicsShapeKind::Sphere;
    shape.center = Vector3::Scale(center, scale);
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, -4, 2) becomes 2.
    shape.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return true;
}

bool CapsuleCollider::Describe(Vector3 scale, PhysicsShape& shape) const {
    if (!std::isfinite(radius) || !std::isfinite(height) || !IsFinite(center)) return false;
    const Vector3 s = Abs(scale);
    shape.kind = PhysicsShapeKind::Capsule;
    shape.center = Vector3::Scale(center, scale);
    shape.radius = std::fabs(radius) * std::max(s.x, s.z);
    // Height scales apart from the radius and may end up below twice it: the defaults at scale (4,
    // 1, 1) give radius 2, height 2.
    shape.height = std::fabs(height) * s.y;
    return true;
}

bool PlaneCollider::Describe(Vector3, PhysicsShape& shape) const {
    shape.kind = PhysicsShapeKind::Plane;
    return true;
}
