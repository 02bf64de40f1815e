#pragma once
// Physics: the World's physics module (`world.physics`), over a physics service.
//
//   Queries     Raycast: the nearest hit along a ray, against a layer mask, triggers skipped
//   Sync        SyncTransforms: move bodies whose transforms code changed now, not at the step
//   State       Available, ObjectCount
//   Frame       each physics step of the World: after every physics-step hook, bodies whose
//               transforms code changed are moved, the simulation steps once, dynamic bodies
//               write their poses back to their transforms, then contacts are delivered
//               (Contact.h)
//
// A member of the World, created and destroyed with it. Rigidbody and Collider components
// attach themselves while active and enabled; the module keeps one native body per object for
// them (its shape is the object's colliders) and destroys it when the last one leaves. Without
// a physics service the first physics component logs one error and nothing simulates; every
// raycast then misses. A steady frame allocates nothing.

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Collider;
class PhysicsService;
class Rigidbody;
class SceneObject;
class World;
struct PhysicsBodyConfig;
struct PhysicsContactPair;
struct PhysicsEntry;
struct PhysicsSlot;
struct PhysicsShape;

class Physics {
public:
    Physics(World& world, PhysicsService* service);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // --- Queries -------------------------------------------------------------------------
    // The nearest non-trigger collider on a layer in `mask` that the ray from `origin` along
    // `direction` (normalised here) meets within `maxDistance`. False, with `hit` cleared,
    // when nothing is hit, the mask is empty, the direction is zero (length 0.00001 or less),
    // or the distance is zero, negative or not a number; an infinite distance is 1e6. Colliders
    // are where the last physics step (or SyncTransforms) put them; those attached since then
    // are where their objects are now, with their fields as set now.
    [[nodiscard]] bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                               RaycastHit& hit);

    // --- Sync ----------------------------------------------------------------------------
    // Brings every body's pose, shape and settings in line with its components now, as each
    // physics step does before it simulates.
    void SyncTransforms();

    // --- State ---------------------------------------------------------------------------
    [[nodiscard]] bool Available() const { return service_ != nullptr; }
    // Objects with a body in the simulation.
    [[nodiscard]] std::size_t ObjectCount() const { return entries_.size(); }

private:
    friend class World;
    friend class Collider;
    friend class Rigidbody;

    // One touching pair of colliders, smaller contact id first.
    struct Touch {
        std::uint64_t key = 0;
        PhysicsEntry* entryA = nullptr;
        PhysicsEntry* entryB = nullptr;
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        Vector3 point{};
        Vector3 normal{}; // from B towards A
        float separation = 0;
    };

    // The World's physics step (PhysicsStep.cpp).
    void Step(float seconds);
    void SyncIn(PhysicsEntry& entry);
    // Syncs the entries attached or changed since the last sync: a component added by code
    // whose fields are set right after it is attached.
    void SyncFresh();
    void MarkFresh(PhysicsEntry& entry);
    void WriteBack(PhysicsEntry& entry, Vector3 position, Quaternion rotation);
    void CollectTouches();
    [[nodiscard]] bool Resolve(const PhysicsContactPair& pair, Touch& touch) const;
    void DeliverContacts();
    void Deliver(const Touch& touch, bool sideA);

    // Attachment (Physics.cpp).
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Attach(Rigidbody& body);
    void Detach(Rigidbody& body);
    [[nodiscard]] PhysicsEntry* EntryFor(SceneObject& object, const char* component);
    void ReleaseIfEmpty(PhysicsEntry& entry);
    // Brings the native's shapes and settings in line with the components; allocation-free
    // when nothing changed.
    void Refresh(PhysicsEntry& entry);
    [[nodiscard]] PhysicsBodyConfig ConfigOf(PhysicsEntry& entry);
    [[nodiscard]] bool Unchanged(PhysicsEntry& entry, const PhysicsBodyConfig& config) const;
    [[nodiscard]] bool ShapeOf(PhysicsEntry& entry, Collider& collider, bool onBody, PhysicsShape& shape);

    World& world_;
    PhysicsService* service_;
    bool missingServiceLogged_ = false;
    bool delivering_ = false; // contact hooks on the stack
    std::uint32_t nextContactId_ = 1;
    std::vector<std::unique_ptr<PhysicsEntry>> entries_;
    std::vector<std::unique_ptr<PhysicsEntry>> dead_; // left while contacts are delivered; freed after
    std::unordered_map<const SceneObject*, PhysicsEntry*> byObject_;
    // Working lists; they keep their capacity, so steady steps allocate nothing.
    std::vector<PhysicsShape> scratchShapes_;
    std::vector<PhysicsSlot> scratchSlots_;
    std::vector<PhysicsEntry*> fresh_;  // attached or changed since the last sync
    // Contact pairs of the last step in the order the service gave them, and whether each is
    // in touch; a step whose pairs come in the same order (the usual case) is compared in place.
    struct PairState {
        std::uint64_t key;
        bool touching;
    };
    struct RawPair {
        void* userA;
        void* userB;
        int shapeA;
        int shapeB;
        friend bool operator==(const RawPair&, const RawPair&) = default;
    };
    std::vector<RawPair> raw_;        // the last step's pairs as the service gave them
    std::vector<PairState> pairs_;    // the last step's, aligned with raw_
    std::vector<PairState> sorted_;   // the last step's by key, when the order changed
    std::vector<Touch> began_;
};
