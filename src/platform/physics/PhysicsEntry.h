#pragma once
// PhysicsEntry: the Physics module's record of one object in the simulation (internal).
//
// Made by Physics when the first physics component of an object is attached and destroyed
// when the last one leaves; it owns the object's native body. An entry that leaves while
// contacts are being delivered is kept, marked dead, until delivery ends, so it can be tested.

#include "platform/math/Math.h"
#include "platform/services/PhysicsService.h"

#include <cstdint>
#include <memory>
#include <vector>

class Collider;
class Rigidbody;
class SceneObject;

// A collider and its shape as last configured; its index is the native's shape index.
struct PhysicsSlot {
    Collider* collider = nullptr;
    PhysicsShape shape;
};

struct PhysicsEntry {
    SceneObject* object = nullptr;
    std::size_t slot = 0;    // index in Physics::entries_
    bool alive = true;
    Rigidbody* body = nullptr;
    std::vector<Collider*> colliders; // attached, in attach order
    std::vector<PhysicsSlot> slots;   // as last configured
    PhysicsBodyConfig config;         // as last configured
    std::unique_ptr<PhysicsBodyNative> native;
    // The world pose last given to or taken from the simulation.
    Vector3 position{};
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale{1, 1, 1};
    bool configured = false;
    bool collidersChanged = true; // attached or detached since the last configuration
    bool fresh = false; // in Physics::fresh_
    bool solid = false; // has a solid shape, as last configured
    bool poseLogged = false;
    bool layerLogged = false;
};
