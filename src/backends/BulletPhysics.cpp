/*
 * Runs bodies, triggers and raycasts on a Bullet world. A Body turns its shapes into parts: one
 * for the solid shapes, one for the triggers and one for each plane, all sharing one pose. Each
 * Bullet object's user pointer leads back to its Part, which is how contacts and ray hits find the
 * body's user value and shape index. Step advances the world, moves triggers after their rigid
 * bodies, then lists the moved bodies and the contacts. Bodies enter and leave the service's lists
 * themselves through a reference to it, so they must be destroyed before the service.
 */
#include "backends/BulletPhysics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {
btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position));
}
} // namespace

// The order of members matters: the dynamics world is built from pointers to the other four, so it
// is declared last and destroyed first.
struct BulletPhysics::World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
};

// One collision object of a body: its solid shapes (a rigid body), its trigger shapes (a
// collision object without contact response, which follows the rigid body), or one plane.
// The collision object's user pointer names the part.
struct BulletPhysics::Part {
    Body* body = nullptr;
    void* user = nullptr; // the body's, at hand for contacts and hits
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> shapeIndex; // child index (0 without a compound) -> index in the body's list
    bool trigger = false;
    bool rigid = false; // `object` is a btRigidBody

    // The body's shape index of a child reported by a contact point or a ray.
    [[nodiscard]] int ShapeOf(int child) const {
        if (!compound) return single;
        // With solid shapes at places 0 and 2 of the body's list, shapeIndex is {0, 2} and child 1
        // gives 2. A child of -1, reported when there is no child information, falls back to the
        // first shape.
        if (child >= 0 && static_cast<std::size_t>(child) < shapeIndex.size()) {
            return shapeIndex[static_cast<std::size_t>(child)];
        }
        return single;
    }
    int single = -1; // shapeIndex's first entry, -1 for none
    [[nodiscard]] btRigidBody* Rigid() const { return rigid ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

class BulletPhysics::Body final : public PhysicsBodyNative {
public:
    // A btTransform starts uninitialized, and Configure may place objects at this pose before any
    // SetPose.
    Body(BulletPhysics& owner, void* user) : owner_(owner), user_(user) { pose_.setIdentity(); }

    ~Body() override { Clear(); }

    // Rebuilds every part from the new shapes. A body that was dynamic keeps its simulated pose,
    // and its velocities too if it stays dynamic.
    void Configure(const PhysicsBodyConfig& config, std::span<const PhysicsShape> shapes) override {
        btVector3 velocity(0, 0, 0), angular(0, 0, 0);
        // Read before Clear destroys the rigid body, and config_ still holds the old motion here.
        // A body that was kinematic or static takes the zero velocities, so it starts at rest when
        // it becomes dynamic.
        if (btRigidBody* rigid = SolidRigid(); rigid && config_.motion == PhysicsMotion::Dynamic) {
            velocity = rigid->getLinearVelocity();
            angular = rigid->getAngularVelocity();
            pose_ = rigid->getWorldTransform();
        }
        Clear();
        config_ = config;

        std::vector<int> solid, triggers;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const PhysicsShape& s = shapes[i];
            if (s.kind == PhysicsShapeKind::Plane) {
                // Bullet's plane shape is for objects that don't move, so a plane on a dynamic or
                // kinematic body is left out.
                if (config.motion == PhysicsMotion::Static) AddPlane(s, static_cast<int>(i));
                continue;
            }
            (s.trigger ? triggers : solid).push_back(static_cast<int>(i));
        }
        // A moving body without solid shapes still gets a rigid body, with an empty shape, so that
        // it can carry a pose and velocities. A static body with only triggers or planes gets none
        // here, and solid_ stays null.
        if (!solid.empty() || config.motion != PhysicsMotion::Static) AddSolid(shapes, solid);
        if (!triggers.empty()) AddTriggers(shapes, triggers);
        // Parts of one body share a pose and often overlap, so they are told to ignore each other;
        // otherwise a trigger would keep touching its own solid shapes.
        for (const auto& a : parts_) {
            for (const auto& b : parts_) {
                if (a != b) a->object->setIgnoreCollisionCheck(b->object.get(), true);
            }
        }
        if (btRigidBody* rigid = SolidRigid(); rigid && config.motion == PhysicsMotion::Dynamic) {
            rigid->setLinearVelocity(velocity);
            rigid->setAngularVelocity(angular);
        }
        if (solid_ && config.motion == PhysicsMotion::Dynamic) {
            dynamic_ = true;
            owner_.dynamic_.push_back(this);
        }
        // Planes exist only on static bodies, so a second part on a moving body can only be its
        // triggers.
        if (solid_ && config.motion != PhysicsMotion::Static && parts_.size() > 1) {
            following_ = true;
            owner_.followers_.push_back(this);
        }
    }

    void SetPose(Vector3 position, Quaternion rotation) override {
        pose_ = ToBullet(position, rotation);
        for (const auto& part : parts_) {
            btCollisionObject& object = *part->object;
            object.setWorldTransform(pose_);
            // A kinematic body's velocity comes from its last pose and this one.
            if (!(part->rigid && config_.motion == PhysicsMotion::Kinematic)) object.setInterpolationWorldTransform(pose_);
            // A sleeping body would not be simulated from its new place until something woke it.
            if (part->rigid && config_.motion == PhysicsMotion::Dynamic) object.activate(true);
            // The step refreshes the bounds of active objects only. Without this call a static
            // object would still be looked for where it was before.
            Dynamics().updateSingleAabb(&object);
        }
    }

    void GetPose(Vector3& position, Quaternion& rotation) const override {
        // The simulation moves the rigid body without touching pose_, so pose_ is current only for
        // a body that has no solid part.
        const btTransform& t = solid_ ? solid_->object->getWorldTransform() : pose_;
        const btQuaternion q = t.getRotation();
        position = FromBullet(t.getOrigin());
        rotation = {q.x(), q.y(), q.z(), q.w()};
    }

    // A body without a solid part counts as awake.
    [[nodiscard]] bool IsAwake() const override { return !solid_ || solid_->object->isActive(); }

    [[nodiscard]] Vector3 Velocity() const override {
        const btRigidBody* rigid = SolidRigid();
        return rigid ? FromBullet(rigid->getLinearVelocity()) : Vector3{};
    }
    // Velocities and impulses act on dynamic bodies only; for a static or kinematic one the call
    // does nothing. The forced activation matters because a sleeping body would not move with its
    // new velocity.
    void SetVelocity(Vector3 velocity) override {
        if (btRigidBody* rigid = DynamicRigid()) {
            rigid->setLinearVelocity(ToBullet(velocity));
            rigid->activate(true);
        }
    }
    [[nodiscard]] Vector3 AngularVelocity() const override {
        const btRigidBody* rigid = SolidRigid();
        return rigid ? FromBullet(rigid->getAngularVelocity()) : Vector3{};
    }
    void SetAngularVelocity(Vector3 velocity) override {
        if (btRigidBody* rigid = DynamicRigid()) {
            // Frozen axes stay frozen whatever is written.
            rigid->setAngularVelocity(ToBullet(velocity) * rigid->getAngularFactor());
            rigid->activate(true);
        }
    }
    void AddImpulse(Vector3 impulse) override {
        if (btRigidBody* rigid = DynamicRigid()) {
            // The change in velocity is the impulse divided by the mass: an impulse of 6 on a mass
            // of 2 adds 3.
            rigid->applyCentralImpulse(ToBullet(impulse));
            rigid->activate(true);
        }
    }

    // After a step: where an awake dynamic body went.
    void ReportMoved() {
        const btCollisionObject& object = *solid_->object;
        // A body at rest is left out of the moved list once Bullet puts it to sleep.
        if (!object.isActive()) return;
        const btTransform& t = object.getWorldTransform();
        const btQuaternion q = t.getRotation();
        owner_.moved_.push_back({user_, FromBullet(t.getOrigin()), {q.x(), q.y(), q.z(), q.w()}});
    }

    // After a step: the triggers of a moving body go where its rigid body went.
    void Follow() {
        // No bounds are updated here: these triggers are never deactivated, so the next step
        // refreshes them before it looks for contacts.
        const btTransform& t = solid_->object->getWorldTransform();
        for (const auto& part : parts_) {
            if (part.get() == solid_) continue;
            part->object->setWorldTransform(t);
            part->object->setInterpolationWorldTransform(t);
        }
    }

    BulletPhysics& owner_;
    void* user_;
    PhysicsBodyConfig config_;

private:
    btDiscreteDynamicsWorld& Dynamics() const { return owner_.world_->dynamics; }
    btRigidBody* SolidRigid() const { return solid_ ? solid_->Rigid() : nullptr; }
    btRigidBody* DynamicRigid() const { return config_.motion == PhysicsMotion::Dynamic ? SolidRigid() : nullptr; }

    // The shape of `indices` of `shapes`: the shape itself when it is one without offset,
    // otherwise a compound of them.
    btCollisionShape* Build(Part& part, std::span<const PhysicsShape> shapes, const std::vector<int>& indices) {
        part.shapeIndex = indices;
        part.single = indices.empty() ? -1 : indices.front();
        // An empty list comes only from AddSolid for a moving body without solid shapes; its
        // reports would carry the shape index -1.
        if (indices.empty()) {
            shapes_.push_back(std::make_unique<btEmptyShape>());
            return shapes_.back().get();
        }
        // Without a compound Bullet's child index means nothing for the part, and ShapeOf returns
        // `single` instead.
        if (indices.size() == 1 && shapes[static_cast<std::size_t>(indices[0])].center == Vector3::Zero()) {
            return MakeShape(shapes[static_cast<std::size_t>(indices[0])]);
        }
        // Children are added in the order of `indices`, so child k belongs to shapeIndex[k]. The
        // compound keeps bare pointers to them; shapes_ owns them.
        part.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(indices.size()));
        for (int i : indices) {
            const PhysicsShape& s = shapes[static_cast<std::size_t>(i)];
            btTransform local;
            local.setIdentity();
            local.setOrigin(ToBullet(s.center));
            part.compound->addChildShape(local, MakeShape(s));
        }
        return part.compound.get();
    }

    btCollisionShape* MakeShape(const PhysicsShape& s) {
        switch (s.kind) {
        case PhysicsShapeKind::Box: shapes_.push_back(std::make_unique<btBoxShape>(ToBullet(s.halfExtents))); break;
        case PhysicsShapeKind::Sphere: shapes_.push_back(std::make_unique<btSphereShape>(s.radius)); break;
        case PhysicsShapeKind::Capsule:
            // Bullet's capsule height leaves out the two round ends. A height of 2 with radius 0.5
            // gives 1; a height of 0.6 would give -0.4 and is held at 0, which makes a sphere.
            shapes_.push_back(std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius)));
            break;
        case PhysicsShapeKind::Plane:
            shapes_.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0));
            break;
        }
        return shapes_.back().get();
    }

    Part& NewPart(bool trigger) {
        // Each part is allocated on its own, so its address stays the same when the vector grows.
        // The user pointers and solid_ depend on that.
        parts_.push_back(std::make_unique<Part>());
        Part& part = *parts_.back();
        part.body = this;
        part.user = user_;
        part.trigger = trigger;
        return part;
    }

    // Makes the rigid body for the solid shapes. Its flags are set before it joins the world,
    // because Bullet reads them at that moment to choose the collision group and to hand out
    // gravity.
    void AddSolid(std::span<const PhysicsShape> shapes, const std::vector<int>& indices) {
        Part& part = NewPart(false);
        btCollisionShape* shape = Build(part, shapes, indices);
        const bool dynamic = config_.motion == PhysicsMotion::Dynamic;
        // Bullet treats a mass of 0 as a body that forces cannot move, which suits both static and
        // kinematic motion.
        const btScalar mass = dynamic ? config_.mass : 0;
        btVector3 inertia(0, 0, 0);
        if (dynamic) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose_;
        auto rigid = std::make_unique<btRigidBody>(info);
        if (config_.motion == PhysicsMotion::Kinematic) {
            rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Keeps a kinematic body from falling asleep while it stands still, so its next move
            // still acts on the bodies it touches.
            rigid->setActivationState(DISABLE_DEACTIVATION);
        }
        if (dynamic) {
            if (!config_.useGravity) {
                // Adding a body to the world gives it the world's gravity unless this flag is set,
                // so zeroing the gravity alone would be undone.
                rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                rigid->setGravity(btVector3(0, 0, 0));
            }
            rigid->setAngularFactor(btVector3(config_.freezeRotationX ? 0 : 1, config_.freezeRotationY ? 0 : 1,
                                              config_.freezeRotationZ ? 0 : 1));
        }
        rigid->setUserPointer(&part);
        part.rigid = true;
        btRigidBody* raw = rigid.get();
        part.object = std::move(rigid);
        solid_ = &part;
        Dynamics().addRigidBody(raw);
    }

    void AddTriggers(std::span<const PhysicsShape> shapes, const std::vector<int>& indices) {
        Part& part = NewPart(true);
        AddSensor(part, Build(part, shapes, indices));
    }

    // Each plane is a part of its own. A solid one does not become solid_, so the body's pose
    // still comes from pose_.
    void AddPlane(const PhysicsShape& s, int index) {
        Part& part = NewPart(s.trigger);
        btCollisionShape* shape = Build(part, std::span<const PhysicsShape>(&s, 1), {0});
        // Build saw a list of one shape and stored index 0. A plane at place 3 of the body's list
        // has to report 3, so the index is replaced here.
        part.shapeIndex = {index};
        part.single = index;
        if (s.trigger) {
            AddSensor(part, shape);
            return;
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = pose_;
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setUserPointer(&part);
        part.rigid = true;
        btRigidBody* raw = rigid.get();
        part.object = std::move(rigid);
        Dynamics().addRigidBody(raw);
    }

    // A collision object that reports touches and pushes nothing.
    void AddSensor(Part& part, btCollisionShape* shape) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(pose_);
        object->setInterpolationWorldTransform(pose_);
        int flags = object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        const bool moving = config_.motion != PhysicsMotion::Static;
        // A trigger that moves with its body is flagged kinematic, and one on a static body
        // static.
        flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        object->setCollisionFlags(flags);
        if (moving) object->setActivationState(DISABLE_DEACTIVATION);
        object->setUserPointer(&part);
        const int group = moving ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
        // Leaves out the static group, so a trigger resting in a static floor gives no contact
        // with it.
        const int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        btCollisionObject* raw = object.get();
        part.object = std::move(object);
        Dynamics().addCollisionObject(raw, group, mask);
    }

    // Takes every object out of the world before destroying it, as the world holds bare pointers.
    // Both Configure and the destructor rely on this, and it does nothing on a body without parts.
    void Clear() {
        for (const auto& part : parts_) {
            if (btRigidBody* rigid = part->Rigid()) {
                Dynamics().removeRigidBody(rigid);
            } else {
                Dynamics().removeCollisionObject(part->object.get());
            }
        }
        parts_.clear(); // objects before the shapes they use
        shapes_.clear();
        if (dynamic_) {
            dynamic_ = false;
            // The service's lists hold bare pointers as well; a body left in one would be used by
            // the next Step after its destruction.
            std::erase(owner_.dynamic_, this);
        }
        solid_ = nullptr;
        if (following_) {
            following_ = false;
            std::erase(owner_.followers_, this);
        }
    }

    // The last pose set, or the simulated one taken over by Configure; new parts are placed here.
    btTransform pose_;
    std::vector<std::unique_ptr<Part>> parts_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    bool dynamic_ = false;   // in owner_.dynamic_
    Part* solid_ = nullptr; // the rigid body's part, if any
    bool following_ = false; // in owner_.followers_
};

// --- Service --------------------------------------------------------------------------------

BulletPhysics::BulletPhysics() : world_(std::make_unique<World>()) {
    world_->dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Static objects get their bounds when placed (Body::SetPose), not every step.
    world_->dynamics.setForceUpdateAllAabbs(false);
}

BulletPhysics::~BulletPhysics() = default;

std::unique_ptr<PhysicsBodyNative> BulletPhysics::CreateBody(void* user) { return std::make_unique<Body>(*this, user); }

// The moved bodies and contacts of one step last until the next call, which replaces both.
void BulletPhysics::Step(float seconds) {
    moved_.clear();
    // No sub-steps: each call is one step of exactly `seconds`.
    world_->dynamics.stepSimulation(seconds, 0);
    for (Body* body : followers_) body->Follow();
    for (Body* body : dynamic_) body->ReportMoved();
    CollectContacts();
}

// The nearest hit that passes the layer mask, triggers skipped.
struct BulletPhysics::Ray final : btCollisionWorld::ClosestRayResultCallback {
    Ray(const btVector3& from, const btVector3& to, std::uint32_t layerMask)
        : ClosestRayResultCallback(from, to), mask(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Called only for a hit nearer than any so far: the last call is the nearest.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    std::uint32_t mask;
    int child = -1;
};

// Leaves `hit` untouched when nothing is hit.
bool BulletPhysics::Raycast(const PhysicsRay& ray, PhysicsRayHit& hit) {
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + ray.direction * ray.maxDistance);
    Ray callback(from, to, ray.layerMask);
    world_->dynamics.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    // Never null here, because needsCollision has already refused objects without a part.
    const auto* part = static_cast<const Part*>(callback.m_collisionObject->getUserPointer());
    hit.user = part->user;
    hit.shape = part->ShapeOf(callback.child);
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld.normalized());
    // The fraction runs along the whole ray: 0.25 of a maxDistance of 40 is 10. This is a true
    // distance only when the direction has length 1.
    hit.distance = callback.m_closestHitFraction * ray.maxDistance;
    return true;
}

bool BulletPhysics::Ray::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* part = static_cast<const Part*>(object->getUserPointer());
    if (!part || part->trigger) return false;
    const int layer = part->body->config_.layer;
    // Layer 3 is tested against bit 8 of the mask. The range test comes first because a shift by a
    // negative count or by 32 and more is undefined.
    if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
}

void BulletPhysics::CollectContacts() {
    contacts_.clear();
    btCollisionDispatcher& dispatcher = world_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        // Bullet can keep a manifold for objects whose bounds overlap although they don't touch;
        // such a manifold has no points.
        if (points == 0) continue;
        const auto* a = static_cast<const Part*>(manifold->getBody0()->getUserPointer());
        const auto* b = static_cast<const Part*>(manifold->getBody1()->getUserPointer());
        if (!a || !b || a->body == b->body) continue;
        // One pair a shape pair (a compound's children share the manifold): the deepest point.
        const std::size_t first = contacts_.size();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& point = manifold->getContactPoint(k);
            const int shapeA = a->ShapeOf(point.m_index0);
            const int shapeB = b->ShapeOf(point.m_index1);
            PhysicsContactPair* pair = nullptr;
            // The search starts at this manifold's first pair, so pairs from other manifolds are
            // not merged with it.
            for (std::size_t j = first; j < contacts_.size(); ++j) {
                if (contacts_[j].shapeA == shapeA && contacts_[j].shapeB == shapeB) pair = &contacts_[j];
            }
            // The distance is negative when shapes overlap. Of two points at -0.01 and -0.03 the
            // second is kept, as the deeper one.
            if (pair && pair->separation <= point.getDistance()) continue;
            if (!pair) pair = &contacts_.emplace_back();
            pair->userA = a->user;
            pair->shapeA = shapeA;
            pair->userB = b->user;
            pair->shapeB = shapeB;
            // Halfway between the contact's points on the two surfaces, which differ by the
            // separation.
            pair->point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            // This normal stands on B's surface and points towards A, so swapping the two users
            // would require turning it round.
            pair->normal = FromBullet(point.m_normalWorldOnB);
            pair->separation = point.getDistance();
        }
    }
}

// Counts parts rather than bodies: one body with solid shapes and triggers adds two.
int BulletPhysics::CollisionObjectCount() const { return world_->dynamics.getNumCollisionObjects(); }
