/*
 * Converts between local values, which are stored, and world values, which are computed on demand
 * by climbing the parents. Position and TransformPoint call each other one level up until a root
 * is reached, so the cost grows with depth. The world setters apply the inverse of the parent's
 * pose and store the local result.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

// The angles last set are returned only while localRotation still equals the rotation built from
// them; after a change by another route they are derived from the quaternion.
Vector3 Transform::LocalEulerAngles() const {
    return localRotation == eulerOf_ ? eulerAngles_ : localRotation.EulerAngles();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    localRotation = Quaternion::Euler(degrees);
    eulerAngles_ = {WrapDegrees(degrees.x), WrapDegrees(degrees.y), WrapDegrees(degrees.z)};
    eulerOf_ = localRotation;
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = Parent();
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* parent = Parent();
    localRotation = parent ? parent->Rotation().Inverse() * world : world;
}

Vector3 Transform::EulerAngles() const { return Parent() ? Rotation().EulerAngles() : LocalEulerAngles(); }

void Transform::SetEulerAngles(Vector3 degrees) {
    if (Parent()) {
        SetRotation(Quaternion::Euler(degrees));
    } else {
        SetLocalEulerAngles(degrees);
    }
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 scale = LossyScale();
    Vector3 v = Rotation().Inverse() * (world - Position());
    // An axis scaled to zero has no inverse, so it yields 0 instead of a division by zero.
    // Unrotated at x = 10 with scale 2, world x = 14 gives (14 - 10) / 2 = 2.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z)};
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    // Normalised: a turn applied every frame must not let the rotation drift off unit length.
    if (relativeTo == Space::Self) {
        localRotation = (localRotation * turn).Normalized();
    } else {
        SetRotation((turn * Rotation()).Normalized());
    }
}

Transform* Transform::Parent() const {
    SceneObject* parent = owner_->Parent();
    return parent ? &parent->transform : nullptr;
}

int Transform::ChildCount() const { return owner_->ChildCount(); }

Transform& Transform::Child(int index) const { return owner_->Child(index).transform; }

// Shares the owner's token, so a Ref to a transform tests false as soon as its object is
// destroyed.
const std::shared_ptr<bool>& Transform::LifeToken() const { return owner_->LifeToken(); }
