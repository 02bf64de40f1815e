#pragma once
// Transform: where an object stands, relative to its parent.
//
//   Local pose     localPosition, localRotation, localScale (public fields);
//                  LocalEulerAngles, SetLocalEulerAngles
//   World pose     Position, Rotation, EulerAngles, LossyScale and their setters;
//                  Forward, Right, Up; TransformPoint, InverseTransformPoint
//   Turning        Rotate (about the object's own axes or the world's)
//   Hierarchy      Owner, Parent, ChildCount, Child (the owner's, as transforms)
//   Liveness       LifeToken: a Ref<Transform> tests false once its object is destroyed
//
// Every SceneObject has exactly one, as its `transform` member; it lives and dies with its
// object and is never created on its own, copied or assigned.
//
// A UI object's place on the screen is its RectTransform's (WorldPosition, WorldRect), not
// this transform's position: code that asks where a UI object is asks the rectangle. Its
// rotation and scale are this transform's (the rectangle's layout reads localScale).
//
// Rotations follow the convention written in Math.h.

#include "platform/math/Math.h"

#include <memory>

class SceneObject;

// The axes a turn is about: the object's own (turned with it), or the world's.
enum class Space { Self, World };

// Position, rotation and scale relative to the parent; world values follow the parent chain.
class Transform {
public:
    // A transform is its object's: never copied into another object.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // --- Local pose ------------------------------------------------------------------------
    Vector3 localPosition{};                          // default (0, 0, 0)
    Quaternion localRotation = Quaternion::Identity(); // default identity
    Vector3 localScale{1, 1, 1};                      // default (1, 1, 1)

    // localRotation as Euler angles, each in [0, 360). The angles last given to
    // SetLocalEulerAngles come back as given (wrapped), for as long as localRotation stays the
    // rotation they made: Euler(180, 0, 0) reads back (180, 0, 0), not its equal (0, 180, 180).
    // Otherwise the angles are Quaternion::EulerAngles() of localRotation.
    [[nodiscard]] Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);

    // --- World pose ------------------------------------------------------------------------
    [[nodiscard]] Vector3 Position() const;
    void SetPosition(Vector3 world);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    // Rotation() as Euler angles in [0, 360); at the root these are LocalEulerAngles().
    [[nodiscard]] Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    [[nodiscard]] Vector3 LossyScale() const;
    [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3::Right(); }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // A point from local to world space and back.
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

    // --- Turning ---------------------------------------------------------------------------
    // Turns by Quaternion::Euler(eulerDegrees) after the current rotation. Space::Self turns
    // about the object's own axes (the world rotation becomes Rotation() * Euler);
    // Space::World about the world axes whatever the object's orientation (Euler * Rotation()).
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);

    // --- Hierarchy -------------------------------------------------------------------------
    [[nodiscard]] SceneObject& Owner() const { return *owner_; }
    // The parent object's transform, or nullptr at the root.
    [[nodiscard]] Transform* Parent() const;
    [[nodiscard]] int ChildCount() const;
    // The transform of the owner's child at `index`; an index out of range raises an engine error.
    [[nodiscard]] Transform& Child(int index) const;

    // --- Liveness --------------------------------------------------------------------------
    // The owner's token: a transform is alive exactly as long as its object.
    [[nodiscard]] const std::shared_ptr<bool>& LifeToken() const;

private:
    friend class SceneObject;
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    SceneObject* owner_;
    // The angles SetLocalEulerAngles was given (wrapped), valid while localRotation == eulerOf_.
    Vector3 eulerAngles_{};
    Quaternion eulerOf_ = Quaternion::Identity();
};
