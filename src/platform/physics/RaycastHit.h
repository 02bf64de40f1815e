#pragma once
// RaycastHit: what Physics::Raycast found.
//
// Filled by the raycast, read by the caller. The pointers name the hit collider and its object
// as they were at the cast; destroyed objects stay readable until the end of the frame (their
// memory is released then), so keep a Ref<SceneObject> to hold one longer.

#include "platform/math/Math.h"

class Collider;
class SceneObject;

struct RaycastHit {
    Vector3 point{};               // where the ray met the surface, world space
    Vector3 normal{};              // unit, the surface's outward normal there
    float distance = 0;            // from the ray's origin to `point`
    Collider* collider = nullptr;  // the collider hit; nullptr when nothing was hit
    SceneObject* object = nullptr; // the collider's object
};
