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
        touching_.clear();
        return;
    }
    SyncTransforms();
    service_->Step(seconds);
    for (const auto& e : entries_) {
        if (e->config.motion == PhysicsMotion::Dynamic && e->native->IsAwake()) WriteBack(*e);
    }
    CollectTouches();
    DeliverContacts();
}

void Physics::SyncTransforms() {
    for (const auto& e : entries_) SyncIn(*e);
    for (PhysicsEntry* e : fresh_) e->fresh = false;
    fresh_.clear();
}

void Physics::SyncIn(PhysicsEntry& e) {
    // Transforms have public fields: a change by code shows only as a pose that differs from
    // the one last exchanged with the simulation.
    const Transform& t = e.object->transform;
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(scale)) {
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
    if (position == e.position && rotation == e.rotation) return;
    e.position = position;
    e.rotation = rotation;
    e.native->SetPose(position, rotation.Normalized());
}

void Physics::WriteBack(PhysicsEntry& e) {
    Vector3 position;
    Quaternion rotation;
    e.native->GetPose(position, rotation);
    if (!IsFinite(position) || !IsFinite(rotation)) return;
    Transform& t = e.object->transform;
    t.SetPosition(position);
    t.SetRotation(rotation);
    // As the transform reads back (under a parent, rounding may differ), so the next step
    // does not take it for a move by code.
    e.position = t.Position();
    e.rotation = t.Rotation();
}

void Physics::CollectTouches() {
    touches_.clear();
    for (const PhysicsContactPair& pair : service_->Contacts()) {
        auto* a = static_cast<PhysicsEntry*>(pair.userA);
        auto* b = static_cast<PhysicsEntry*>(pair.userB);
        if (a == b || pair.shapeA < 0 || pair.shapeB < 0) continue;
        const auto shapeA = static_cast<std::size_t>(pair.shapeA);
        const auto shapeB = static_cast<std::size_t>(pair.shapeB);
        if (shapeA >= a->shapeColliders.size() || shapeB >= b->shapeColliders.size()) continue;
        Touch touch{0, a, b, a->shapeColliders[shapeA], b->shapeColliders[shapeB], pair.point, pair.normal,
                    pair.separation};
        if (touch.colliderA->contactId_ > touch.colliderB->contactId_) {
            std::swap(touch.entryA, touch.entryB);
            std::swap(touch.colliderA, touch.colliderB);
            touch.normal = -touch.normal;
        }
        touch.key = (static_cast<std::uint64_t>(touch.colliderA->contactId_) << 32) | touch.colliderB->contactId_;
        touches_.push_back(touch);
    }
    // One touch a pair of colliders: the deepest.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.separation < y.separation;
    });
    touches_.erase(std::unique(touches_.begin(), touches_.end(),
                               [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                   touches_.end());

    // A pair begins touching when its surfaces meet, and stays in touch while the simulation
    // keeps it as a contact, so a resting body's jitter does not begin it again.
    nextTouching_.clear();
    began_.clear();
    std::size_t j = 0;
    for (const Touch& touch : touches_) {
        while (j < touching_.size() && touching_[j] < touch.key) ++j;
        const bool was = j < touching_.size() && touching_[j] == touch.key;
        if (!was && touch.separation > 0) continue;
        nextTouching_.push_back(touch.key);
        if (!was) began_.push_back(touch);
    }
    touching_.swap(nextTouching_);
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
