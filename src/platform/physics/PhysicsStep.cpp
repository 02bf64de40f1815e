// Physics: the World's physics step and contact delivery.
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Finite.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/services/PhysicsService.h"

#include <algorithm>

void Physics::Step(float seconds) {
    if (!service_) return;
    if (entries_.empty()) {
        pairs_.clear();
        raw_.clear();
        return;
    }
    SyncTransforms();
    service_->Step(seconds);
    for (const PhysicsBodyPose& moved : service_->Moved()) {
        WriteBack(*static_cast<PhysicsEntry*>(moved.user), moved.position, moved.rotation);
    }
    CollectTouches();
    DeliverContacts();
}

void Physics::SyncTransforms() {
    // The steady cost of a step is mostly waiting for each object's memory, which the
    // simulation step has just pushed out of the cache: fetch a few entries ahead.
    // Three stages: the entry, then what it points to, then the collider its slots name.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 12 < count) __builtin_prefetch(entries_[i + 12].get());
        if (i + 6 < count) {
            const PhysicsEntry& next = *entries_[i + 6];
            const char* transform = reinterpret_cast<const char*>(&next.object->transform);
            __builtin_prefetch(transform);
            __builtin_prefetch(transform + sizeof(Transform)); // the parent link after it
            if (next.body) __builtin_prefetch(next.body);
            __builtin_prefetch(next.slots.data());
        }
        if (i + 3 < count && !entries_[i + 3]->slots.empty()) __builtin_prefetch(entries_[i + 3]->slots.front().collider);
        SyncIn(*entries_[i]);
    }
    for (PhysicsEntry* e : fresh_) e->fresh = false;
    fresh_.clear();
}

void Physics::SyncIn(PhysicsEntry& e) {
    // Transforms have public fields: a change by code shows only as a pose that differs from
    // the one last exchanged with the simulation.
    const Transform& t = e.object->transform;
    const bool root = e.object->Parent() == nullptr;
    const Vector3 position = root ? t.localPosition : t.Position();
    const Quaternion rotation = root ? t.localRotation : t.Rotation();
    const Vector3 scale = root ? t.localScale : t.LossyScale();
    // The usual case first: the pose last exchanged, which was finite (NaN equals nothing).
    const bool moved = !(position == e.position && rotation == e.rotation);
    if ((moved || !(scale == e.scale)) && (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(scale))) {
        if (!e.poseLogged) {
            e.poseLogged = true;
            world_.log.Error("the transform of '" + e.object->name +
                             "' is not finite; its physics body keeps its last good pose");
        }
        Refresh(e);
        return;
    }
    e.scale = scale;
    Refresh(e);
    if (e.body && !e.solid && !e.body->noColliderLogged_) {
        e.body->noColliderLogged_ = true;
        world_.log.Error("the rigid body on '" + e.object->name +
                         "' has no solid collider on its object; it moves as a point mass and touches nothing");
    }
    if (!moved) return;
    e.position = position;
    e.rotation = rotation;
    e.native->SetPose(position, rotation.Normalized());
}

void Physics::WriteBack(PhysicsEntry& e, Vector3 position, Quaternion rotation) {
    if (!IsFinite(position) || !IsFinite(rotation)) return;
    Transform& t = e.object->transform;
    t.SetPosition(position);
    t.SetRotation(rotation);
    // As the transform reads back (under a parent, rounding may differ), so the next step
    // does not take it for a move by code.
    e.position = t.Position();
    e.rotation = t.Rotation();
}

bool Physics::Resolve(const PhysicsContactPair& pair, Touch& touch) const {
    auto* a = static_cast<PhysicsEntry*>(pair.userA);
    auto* b = static_cast<PhysicsEntry*>(pair.userB);
    if (a == b || pair.shapeA < 0 || pair.shapeB < 0) return false;
    const auto shapeA = static_cast<std::size_t>(pair.shapeA);
    const auto shapeB = static_cast<std::size_t>(pair.shapeB);
    if (shapeA >= a->slots.size() || shapeB >= b->slots.size()) return false;
    touch = {0, a, b, a->slots[shapeA].collider, b->slots[shapeB].collider, pair.point, pair.normal, pair.separation};
    if (touch.colliderA->contactId_ > touch.colliderB->contactId_) {
        std::swap(touch.entryA, touch.entryB);
        std::swap(touch.colliderA, touch.colliderB);
        touch.normal = -touch.normal;
    }
    touch.key = (static_cast<std::uint64_t>(touch.colliderA->contactId_) << 32) | touch.colliderB->contactId_;
    return true;
}

void Physics::CollectTouches() {
    // A pair begins touching when its surfaces meet, and stays in touch while the service
    // keeps reporting it, so a resting body's jitter does not begin it again.
    began_.clear();
    const std::span<const PhysicsContactPair> pairs = service_->Contacts();
    bool sameOrder = pairs.size() == raw_.size();
    for (std::size_t i = 0; sameOrder && i < pairs.size(); ++i) {
        const PhysicsContactPair& p = pairs[i];
        sameOrder = raw_[i] == RawPair{p.userA, p.userB, p.shapeA, p.shapeB};
    }
    if (sameOrder) {
        // The usual step: the same pairs as the last one, compared in place.
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (pairs_[i].touching || pairs[i].separation > 0) continue;
            Touch touch;
            if (!Resolve(pairs[i], touch)) continue;
            pairs_[i].touching = true;
            began_.push_back(touch);
        }
    } else {
        sorted_.assign(pairs_.begin(), pairs_.end());
        const auto byKey = [](const PairState& x, const PairState& y) { return x.key < y.key; };
        std::sort(sorted_.begin(), sorted_.end(), byKey);
        raw_.resize(pairs.size());
        pairs_.resize(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const PhysicsContactPair& p = pairs[i];
            raw_[i] = {p.userA, p.userB, p.shapeA, p.shapeB};
            Touch touch;
            if (!Resolve(p, touch)) {
                pairs_[i] = {0, false};
                continue;
            }
            const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), PairState{touch.key, false}, byKey);
            const bool was = it != sorted_.end() && it->key == touch.key && it->touching;
            const bool now = was || touch.separation <= 0;
            pairs_[i] = {touch.key, now};
            if (now && !was) began_.push_back(touch);
        }
    }
    if (began_.size() < 2) return;
    // One contact a pair of colliders (a service may report a pair more than once): the deepest.
    std::sort(began_.begin(), began_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.separation < y.separation;
    });
    began_.erase(std::unique(began_.begin(), began_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                 began_.end());
}

void Physics::DeliverContacts() {
    if (began_.empty()) return;
    delivering_ = true;
    for (const Touch& touch : began_) {
        Deliver(touch, true);
        Deliver(touch, false);
    }
    delivering_ = false;
    dead_.clear();
}

void Physics::Deliver(const Touch& touch, bool sideA) {
    // A hook before this one may have taken either side out.
    if (!touch.entryA->alive || !touch.entryB->alive) return;
    if (touch.colliderA->entry_ != touch.entryA || touch.colliderB->entry_ != touch.entryB) return;
    PhysicsEntry& self = sideA ? *touch.entryA : *touch.entryB;
    Contact contact;
    contact.thisCollider = sideA ? touch.colliderA : touch.colliderB;
    contact.collider = sideA ? touch.colliderB : touch.colliderA;
    contact.otherObject = sideA ? touch.entryB->object : touch.entryA->object;
    contact.point = touch.point;
    contact.normal = sideA ? touch.normal : -touch.normal;
    contact.isTrigger = touch.colliderA->isTrigger || touch.colliderB->isTrigger;
    SceneObject& object = *self.object;
    // By index, up to the count at the start: a hook may add components.
    const std::size_t count = object.Components().size();
    for (std::size_t i = 0; i < count && i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        world_.Guard(c, "contact", [c, &contact] { c->OnContact(contact); });
    }
}
