#pragma once
// BulletPhysics: the physics service on the Bullet library.
//
//   Service     CreateBody, Step, Raycast, Contacts (see platform/services/PhysicsService.h)
//   Records     CollisionObjectCount, for tests
//
// A discrete dynamics world with gravity (0, -9.81, 0), one simulation step a call (no
// sub-steps: the engine's fixed step is the step). Layers are tested in the raycast callback;
// every layer collides with every other. Resting dynamic bodies sleep. Created by the host
// before its World and destroyed after it; destroying it with bodies alive is an error.

#include "platform/services/PhysicsService.h"

#include <memory>
#include <vector>

class BulletPhysics final : public PhysicsService {
public:
    BulletPhysics();
    ~BulletPhysics() override;
    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;

    // PhysicsService.
    [[nodiscard]] std::unique_ptr<PhysicsBodyNative> CreateBody(void* user) override;
    void Step(float seconds) override;
    [[nodiscard]] bool Raycast(const PhysicsRay& ray, PhysicsRayHit& hit) override;
    [[nodiscard]] std::span<const PhysicsContactPair> Contacts() const override { return contacts_; }
    [[nodiscard]] std::span<const PhysicsBodyPose> Moved() const override { return moved_; }

    // Collision objects in the simulation (a body has one, more with triggers or planes).
    [[nodiscard]] int CollisionObjectCount() const;

private:
    class Body;
    struct Part;
    struct Ray;
    struct World;
    friend class Body;

    void CollectContacts();

    std::unique_ptr<World> world_;
    std::vector<Body*> followers_; // moving bodies with triggers, which follow them after a step
    std::vector<PhysicsContactPair> contacts_;
    std::vector<Body*> dynamic_;           // dynamic bodies, which report where they moved
    std::vector<PhysicsBodyPose> moved_;
};
