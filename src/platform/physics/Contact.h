#pragma once
// Contact: what Component::OnContact receives.
//
// Delivered after a physics step's simulation, once when two colliders of different objects
// begin to touch (contact began; nothing while they stay in touch, nothing when they part),
// to every active and enabled component of both objects, each seeing the other side. A pair
// that keeps touching through a step of light separation stays one contact; touching again
// after parting is a new one. A trigger collider reports its touches the same way, with
// `isTrigger` set, and pushes nothing. The pointers stay readable until the end of the frame.

#include "platform/math/Math.h"

class Collider;
class SceneObject;

struct Contact {
    Collider* collider = nullptr;       // the other object's collider
    SceneObject* otherObject = nullptr; // the other object
    Collider* thisCollider = nullptr;   // the receiving object's collider in the touch
    Vector3 point{};                    // world point of the touch
    Vector3 normal{};                   // unit, from the other collider towards this object
    bool isTrigger = false;             // either collider is a trigger
};
