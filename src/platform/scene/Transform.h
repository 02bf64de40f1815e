#pragma once
// Transform: where an object stands, relative to its parent.
//
// Every SceneObject has exactly one, as its `transform` member; it lives and dies with
// its object and is never created on its own.

#include "platform/math/Math.h"

class SceneObject;

// Position, rotation and scale relative to the parent; world values follow the parent chain.
class Transform {
public:
    // Assigning copies the local pose only: a transform stays bound to its own object.
    Transform(const Transform&) = default;
    Transform& operator=(const Transform& other) {
        localPosition = other.localPosition;
        localRotation = other.localRotation;
        localScale = other.localScale;
        return *this;
    }

    Vector3 localPosition{};                          // default (0, 0, 0)
    Quaternion localRotation = Quaternion::Identity(); // default identity
    Vector3 localScale{1, 1, 1};                      // default (1, 1, 1)

    // World-space values.
    [[nodiscard]] Vector3 Position() const;
    void SetPosition(Vector3 world);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    [[nodiscard]] Vector3 LossyScale() const;
    [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3::Right(); }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // A point from local to world space and back.
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class SceneObject;
    explicit Transform(SceneObject* owner) : owner_(owner) {}
    SceneObject* owner_;
};
