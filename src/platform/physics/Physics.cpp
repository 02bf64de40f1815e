// Physics: attachment of components, the native bodies' configuration, raycasts.
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Finite.h"
#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/services/PhysicsService.h"

#include <algorithm>
#include <cmath>

namespace {
// Stands for an infinite ray: far beyond any scene, near enough for float arithmetic.
constexpr float kLongestRay = 1e6f;
} // namespace

Physics::Physics(World& world, PhysicsService* service) : world_(world), service_(service) {}

Physics::~Physics() = default;

// --- Attachment -----------------------------------------------------------------------------

PhysicsEntry* Physics::EntryFor(SceneObject& object, const char* component) {
    // With no service every attach ends here with a null entry, so both Attach overloads return
    // before touching the component and its `entry_` stays null. The flag belongs to the module,
    // so only the first component to arrive is named in the log.
    if (!service_) {
        if (!missingServiceLogged_) {
            missingServiceLogged_ = true;
            world_.log.Error(std::string("no physics service in this world: the ") + component + " on '" +
                             object.name + "' and every other physics component do nothing");
        }
        return nullptr;
    }
    // Colliders and a rigid body on one object share a single entry; whichever attaches first
    // creates it.
    if (auto it = byObject_.find(&object); it != byObject_.end()) return it->second;
    auto entry = std::make_unique<PhysicsEntry>();
    PhysicsEntry& e = *entry;
    e.object = &object;
    // Taken before the push below, so it equals the index the entry is about to get.
    e.slot = entries_.size();
    // The entry's address becomes the body's user pointer, which Raycast and Step cast back. It
    // stays valid while `entries_` grows or is reordered because each entry is a separate heap
    // allocation.
    e.native = service_->CreateBody(&e);
    const Transform& t = object.transform;
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    // If any part is not finite, none is taken: the entry keeps its defaults (origin, identity
    // rotation, scale 1).
    if (IsFinite(position) && IsFinite(rotation) && IsFinite(scale)) {
        e.position = position;
        e.rotation = rotation;
        e.scale = scale;
    } else {
        e.poseLogged = true;
        world_.log.Error("the transform of '" + object.name +
                         "' is not finite; its physics body stays at the origin until it is");
    }
    // Only the native gets the normalised rotation. The entry keeps the transform's own value,
    // since SyncIn compares the two exactly and would otherwise see a move at each sync.
    e.native->SetPose(e.position, e.rotation.Normalized());
    entries_.push_back(std::move(entry));
    byObject_.emplace(&object, &e);
    return &e;
}

void Physics::Attach(Collider& collider) {
    PhysicsEntry* e = EntryFor(collider.Owner(), collider.TypeLabel().c_str());
    if (!e) return;
    collider.entry_ = e;
    // A new id on every attach, so a collider that was disabled and enabled again forms new pair
    // keys and can begin touching again.
    collider.contactId_ = nextContactId_++;
    e->colliders.push_back(&collider);
    e->collidersChanged = true;
    Refresh(*e);
    MarkFresh(*e);
}

void Physics::Detach(Collider& collider) {
    // The collider must be attached: its entry is used without a null check.
    PhysicsEntry* e = collider.entry_;
    collider.entry_ = nullptr;
    std::erase(e->colliders, &collider);
    e->collidersChanged = true;
    ReleaseIfEmpty(*e);
}

void Physics::Attach(Rigidbody& body) {
    PhysicsEntry* e = EntryFor(body.Owner(), "Rigidbody");
    if (!e) return;
    body.entry_ = e;
    e->body = &body;
    // Configures the motion from the new rigid body before the velocities are handed over; until
    // then an existing entry was configured from its colliders alone.
    Refresh(*e);
    e->native->SetVelocity(body.velocity_);
    e->native->SetAngularVelocity(body.angularVelocity_);
    MarkFresh(*e);
}

void Physics::MarkFresh(PhysicsEntry& e) {
    // The flag keeps an entry from being listed twice in `fresh_`.
    if (e.fresh) return;
    e.fresh = true;
    fresh_.push_back(&e);
}

void Physics::SyncFresh() {
    for (PhysicsEntry* e : fresh_) {
        e->fresh = false;
        SyncIn(*e);
    }
    fresh_.clear();
}

void Physics::Detach(Rigidbody& body) {
    // The velocities must be read before ReleaseIfEmpty, which may destroy the native.
    PhysicsEntry* e = body.entry_;
    // Kept for when it comes back (reactivation, enabling).
    body.velocity_ = e->native->Velocity();
    body.angularVelocity_ = e->native->AngularVelocity();
    body.entry_ = nullptr;
    e->body = nullptr;
    ReleaseIfEmpty(*e);
}

void Physics::ReleaseIfEmpty(PhysicsEntry& e) {
    // Something is still attached, so the body is reconfigured at once from what remains.
    if (e.body || !e.colliders.empty()) {
        Refresh(e);
        return;
    }
    e.native.reset(); // out of the simulation at once
    e.alive = false;
    raw_.clear(); // its address may come back with another entry: compare the next pairs by key
    // `fresh_` holds plain pointers, so the entry must leave it before it can be freed.
    if (e.fresh) std::erase(fresh_, &e);
    byObject_.erase(e.object);
    // Removal by swapping with the last entry. With five entries and slot 1 leaving, entry 4 moves
    // to index 1, its `slot` becomes 1, and the pop leaves four. When the leaving entry is itself
    // the last, only the pop is needed.
    const std::size_t slot = e.slot;
    // Outside contact delivery this frees the entry on return, so callers must not use their
    // reference afterwards.
    std::unique_ptr<PhysicsEntry> gone = std::move(entries_[slot]);
    if (slot + 1 != entries_.size()) {
        entries_[slot] = std::move(entries_.back());
        entries_[slot]->slot = slot;
    }
    entries_.pop_back();
    // Contacts being delivered may still name it; they test `alive`.
    if (delivering_) dead_.push_back(std::move(gone));
}

// --- Configuration --------------------------------------------------------------------------

bool Physics::ShapeOf(PhysicsEntry& e, Collider& collider, bool onBody, PhysicsShape& shape) {
    if (!collider.Describe(e.scale, shape)) {
        if (!collider.invalidLogged_) {
            collider.invalidLogged_ = true;
            world_.log.Error("the " + collider.TypeLabel() + " on '" + e.object->name +
                             "' has a size or centre that is not a finite number; it keeps its last good shape");
        }
        // Falls back to the shape last configured, including its trigger flag as it was then. A
        // collider that has never given a good shape has no slot and is left out.
        for (const PhysicsSlot& slot : e.slots) {
            if (slot.collider == &collider) {
                shape = slot.shape;
                return true;
            }
        }
        return false;
    }
    if (onBody && shape.kind == PhysicsShapeKind::Plane) {
        if (!collider.planeOnBodyLogged_) {
            collider.planeOnBodyLogged_ = true;
            world_.log.Error("the PlaneCollider on '" + e.object->name +
                             "' cannot move with a rigid body; it is left out of the body's shape");
        }
        return false;
    }
    shape.trigger = collider.isTrigger;
    return true;
}

PhysicsBodyConfig Physics::ConfigOf(PhysicsEntry& e) {
    PhysicsBodyConfig config;
    if (Rigidbody* body = e.body) {
        config.motion = body->isKinematic ? PhysicsMotion::Kinematic : PhysicsMotion::Dynamic;
        config.mass = body->mass;
        // Zero, negative, infinite and NaN masses all take this path; the component's own field is
        // left as written.
        if (!(std::isfinite(body->mass) && body->mass > 0)) {
            config.mass = 1;
            if (!body->massLogged_) {
                body->massLogged_ = true;
                world_.log.Error("the rigid body on '" + e.object->name +
                                 "' has a mass that is not a positive number; it weighs 1");
            }
        }
        config.useGravity = body->useGravity;
        config.freezeRotationX = body->freezeRotationX;
        config.freezeRotationY = body->freezeRotationY;
        config.freezeRotationZ = body->freezeRotationZ;
    }
    config.layer = e.object->layer;
    // Layer 40, for example, is simulated as 0 while the object keeps 40.
    if (!LayerMask::IsLayer(config.layer)) {
        config.layer = 0;
        if (!e.layerLogged) {
            e.layerLogged = true;
            world_.log.Error("the object '" + e.object->name + "' is on layer " + std::to_string(e.object->layer) +
                             ", outside 0-31; its physics take it as layer 0");
        }
    }
    return config;
}

// Allocation-free test for the steady case. An entry with three colliders, one of them left out,
// has two slots, so the counts differ and Refresh goes on to rebuild its lists and compare those.
bool Physics::Unchanged(PhysicsEntry& e, const PhysicsBodyConfig& config) const {
    // The same colliders, each of which gave a shape last time, and each gives the same now.
    if (!e.configured || e.collidersChanged || !(config == e.config) || e.colliders.size() != e.slots.size()) {
        return false;
    }
    const bool onBody = e.body != nullptr;
    for (const PhysicsSlot& slot : e.slots) {
        PhysicsShape shape;
        if (!slot.collider->Describe(e.scale, shape)) return false;
        if (onBody && shape.kind == PhysicsShapeKind::Plane) return false;
        shape.trigger = slot.collider->isTrigger;
        if (!(shape == slot.shape)) return false;
    }
    return true;
}

void Physics::Refresh(PhysicsEntry& e) {
    const PhysicsBodyConfig config = ConfigOf(e);
    if (Unchanged(e, config)) return;

    // Built aside rather than in `e.slots`, because ShapeOf still reads the old slots for its
    // fallback.
    scratchShapes_.clear();
    scratchSlots_.clear();
    bool solid = false;
    for (Collider* collider : e.colliders) {
        PhysicsShape shape;
        if (!ShapeOf(e, *collider, e.body != nullptr, shape)) continue;
        solid = solid || !shape.trigger;
        // Both lists grow together, so a shape's index in the native is also its index in
        // `e.slots`; Raycast and Resolve depend on that to find the collider.
        scratchShapes_.push_back(shape);
        scratchSlots_.push_back({collider, shape});
    }
    e.solid = solid;
    // Cleared before the early return below, or the steady test could not pass at the next
    // refresh.
    e.collidersChanged = false;
    // Unchanged fails whenever a collider is left out; this catches those steady cases.
    const auto same = [](const PhysicsSlot& x, const PhysicsSlot& y) {
        return x.collider == y.collider && x.shape == y.shape;
    };
    if (e.configured && config == e.config &&
        std::equal(scratchSlots_.begin(), scratchSlots_.end(), e.slots.begin(), e.slots.end(), same)) {
        return;
    }
    e.configured = true;
    e.config = config;
    e.slots = scratchSlots_;
    raw_.clear(); // shape indices changed meaning: compare the next pairs by key
    e.native->Configure(e.config, scratchShapes_);
}

// --- Queries --------------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& hit) {
    // Cleared first, so every early return leaves an empty hit.
    hit = {};
    if (!service_ || mask.IsEmpty() || entries_.empty()) return false;
    // Brings in components attached since the last sync, with the fields set after attaching;
    // other bodies are not synced here.
    if (!fresh_.empty()) SyncFresh();
    if (!(maxDistance > 0)) return false; // also NaN
    if (maxDistance > kLongestRay) maxDistance = kLongestRay;
    if (!IsFinite(origin)) return false;
    const Vector3 unit = direction.Normalized();
    // Rejects directions with no usable length as well as those with NaN or infinite parts.
    if (!IsFinite(unit) || unit == Vector3::Zero()) return false;

    PhysicsRayHit found;
    if (!service_->Raycast({origin, unit, maxDistance, mask.bits}, found)) return false;
    const auto* e = static_cast<const PhysicsEntry*>(found.user);
    // The service's shape index is checked before it is used to look up the slot.
    if (found.shape < 0 || static_cast<std::size_t>(found.shape) >= e->slots.size()) return false;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.distance = found.distance;
    hit.collider = e->slots[static_cast<std::size_t>(found.shape)].collider;
    hit.object = e->object;
    return true;
}
