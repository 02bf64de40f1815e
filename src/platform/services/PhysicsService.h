#pragma once
// The physics service: a rigid-body simulation as a backend implements it.
//
//   PhysicsShape        one collider's shape, by value, in its body's frame (scale applied)
//   PhysicsBodyConfig   how a body moves (static, kinematic, dynamic), its mass, gravity,
//                       rotation freezes and layer
//   PhysicsBodyNative   one object's body in the simulation: shapes, pose, velocity, impulses
//   PhysicsRay, PhysicsRayHit, PhysicsContactPair, PhysicsBodyPose
//                       what a raycast asks and answers, a pair of shapes in touch, and a
//                       dynamic body that a step moved
//   PhysicsService      the factory of bodies; steps the simulation, casts rays, lists contacts
//
// The engine's Physics module (platform/physics/Physics.h) is the only caller: components
// never see this interface. A native is made for each scene object that carries physics
// components and is destroyed when the last of them goes; destroying it takes it out of the
// simulation at once. Shapes are reported back by their index in the list last given to
// Configure. Units: metres, seconds, kilograms; rotations as in platform/math/Math.h.

#include "platform/math/Math.h"

#include <cstdint>
#include <memory>
#include <span>

enum class PhysicsShapeKind : std::uint8_t {
    Box,     // halfExtents about center
    Sphere,  // radius about center
    Capsule, // radius, total height along the body's y axis (caps included), about center
    Plane,   // infinite, through the body's origin, normal along the body's y axis; static only
};

struct PhysicsShape {
    PhysicsShapeKind kind = PhysicsShapeKind::Box;
    bool trigger = false; // touches are reported, nothing is pushed, raycasts pass through
    Vector3 center{};      // offset from the body's origin, in its frame
    Vector3 halfExtents{}; // Box
    float radius = 0;      // Sphere, Capsule
    float height = 0;      // Capsule
    friend bool operator==(const PhysicsShape&, const PhysicsShape&) = default;
};

enum class PhysicsMotion : std::uint8_t {
    Static,    // never moves by itself; SetPose places it
    Kinematic, // moved by SetPose only, pushes dynamic bodies, is not pushed
    Dynamic,   // moved by the simulation: gravity, contacts, velocity, impulses
};

struct PhysicsBodyConfig {
    PhysicsMotion motion = PhysicsMotion::Static;
    float mass = 1;         // Dynamic only; positive and finite
    bool useGravity = true; // Dynamic only
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false; // world axes
    int layer = 0;          // 0-31, tested by raycast masks
    friend bool operator==(const PhysicsBodyConfig&, const PhysicsBodyConfig&) = default;
};

class PhysicsBodyNative {
public:
    // Leaves the simulation at once.
    virtual ~PhysicsBodyNative() = default;

    // Replaces how the body moves and what it is made of; keeps its pose and, while it stays
    // dynamic, its velocity. A body without a solid shape moves as a point mass that touches
    // nothing. A plane shape on a body that is not static is the caller's error.
    virtual void Configure(const PhysicsBodyConfig& config, std::span<const PhysicsShape> shapes) = 0;
    // Teleports the body (a unit rotation); wakes it when it is dynamic.
    virtual void SetPose(Vector3 position, Quaternion rotation) = 0;
    virtual void GetPose(Vector3& position, Quaternion& rotation) const = 0;
    // False while a dynamic body sleeps (its pose does not change); true for any other awake body.
    [[nodiscard]] virtual bool IsAwake() const = 0;

    // Linear (m/s) and angular (rad/s) velocity of a dynamic body; writes to any other body
    // do nothing, and writes wake a sleeping body.
    [[nodiscard]] virtual Vector3 Velocity() const = 0;
    virtual void SetVelocity(Vector3 velocity) = 0;
    [[nodiscard]] virtual Vector3 AngularVelocity() const = 0;
    virtual void SetAngularVelocity(Vector3 velocity) = 0;
    // An instantaneous change of momentum through the centre of mass: the velocity changes
    // by impulse / mass at once. Dynamic bodies only.
    virtual void AddImpulse(Vector3 impulse) = 0;
};

struct PhysicsRay {
    Vector3 origin{};
    Vector3 direction{};      // unit length
    float maxDistance = 0;    // positive and finite
    std::uint32_t layerMask = 0; // bit n: shapes of bodies on layer n can be hit
};

struct PhysicsRayHit {
    void* user = nullptr; // the `user` the hit body was created with
    int shape = 0;        // index of the hit shape in that body's list
    Vector3 point{};
    Vector3 normal{};     // unit, the surface's outward normal
    float distance = 0;   // from the ray's origin
};

// Two shapes of different bodies in touch after the last step.
struct PhysicsContactPair {
    void* userA = nullptr;
    int shapeA = 0;
    void* userB = nullptr;
    int shapeB = 0;
    Vector3 point{};      // world point between the two surfaces
    Vector3 normal{};     // unit, from B towards A
    float separation = 0; // negative when they overlap
};

// A dynamic body that the last step moved (it is awake), and where it is now.
struct PhysicsBodyPose {
    void* user = nullptr;
    Vector3 position{};
    Quaternion rotation = Quaternion::Identity();
};

class PhysicsService {
public:
    virtual ~PhysicsService() = default;
    // A new body, static, without shapes, at the origin; `user` comes back in hits and
    // contacts and is never dereferenced by the service.
    [[nodiscard]] virtual std::unique_ptr<PhysicsBodyNative> CreateBody(void* user) = 0;
    // One simulation step of `seconds` (gravity (0, -9.81, 0)); replaces the contact list.
    virtual void Step(float seconds) = 0;
    // The nearest hit of a non-trigger shape on a layer in the mask, within the distance.
    [[nodiscard]] virtual bool Raycast(const PhysicsRay& ray, PhysicsRayHit& hit) = 0;
    // The shapes in touch after the last step, one entry or more a pair. While the same pairs
    // stay in touch they come in the same order from step to step.
    [[nodiscard]] virtual std::span<const PhysicsContactPair> Contacts() const = 0;
    // The dynamic bodies the last step moved; sleeping ones are left out.
    [[nodiscard]] virtual std::span<const PhysicsBodyPose> Moved() const = 0;
};
