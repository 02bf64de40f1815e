#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

Vector3 Transform::Position() const {
    const SceneObject* parent = owner_->Parent();
    return parent ? parent->transform.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const SceneObject* parent = owner_->Parent();
    localPosition = parent ? parent->transform.InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    const SceneObject* parent = owner_->Parent();
    return parent ? parent->transform.Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const SceneObject* parent = owner_->Parent();
    localRotation = parent ? parent->transform.Rotation().Inverse() * world : world;
}

Vector3 Transform::LossyScale() const {
    const SceneObject* parent = owner_->Parent();
    return parent ? Vector3::Scale(parent->transform.LossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 scale = LossyScale();
    Vector3 v = Rotation().Inverse() * (world - Position());
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z)};
}

