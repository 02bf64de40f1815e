// Physics costs through the engine, each beside the same work done with Bullet directly in the
// same run: a raycast against 1,000 static boxes, a step of 100 falling spheres, a step of
// 100 resting ones (awake, and asleep). Run it pinned to a core: taskset -c 5 build/default/bench/PhysicsBench
//
// Counters (per benchmark):
//   us_per_op          wall time of the timed loop divided by its operations (a raycast, a step)
//   allocs_per_op      allocations per operation after warm-up, counting both global operator
//                      new and Bullet's own allocator; must be 0 for the engine
// After the run, a table gives each engine figure over Bullet's (target: at most 1.2), from the
// fastest of the repetitions: run with --benchmark_repetitions=5 on a busy machine.

#include "backends/BulletPhysics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

// --- Counting allocator ----------------------------------------------------------------------
// Bullet's own allocations bypass operator new: they are counted too.

namespace {
void* BulletAllocate(std::size_t size) {
    CountAllocation();
    return std::malloc(size == 0 ? 1 : size);
}
void BulletFree(void* p) { std::free(p); }

// Before any Bullet object exists.
const bool g_bulletCounted = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
}();
} // namespace

namespace {

constexpr float kStep = 0.02f;
constexpr int kBoxes = 1000;
constexpr float kArea = 100; // boxes and ray origins over [-50, 50] x [-50, 50]
constexpr float kRayLength = 50;
constexpr int kRays = 1024;
constexpr int kSpheres = 100;
constexpr float kDropHeight = 20;
constexpr int kStepsPerDrop = 40; // 0.8 s: a sphere falls about 3 m, so it never lands
constexpr int kWarmUp = 200;

// Microseconds per operation of each benchmark's fastest run (with --benchmark_repetitions,
// the least disturbed by other work on the machine), for the ratio table.
std::map<std::string, double>& Figures() {
    static std::map<std::string, double> figures;
    return figures;
}

// Runs `op` once per iteration; sets us_per_op and allocs_per_op, and records the figure.
template <class F> void TimedLoop(benchmark::State& state, const char* figure, F&& op) {
    const std::uint64_t before = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) op();
    const auto stop = std::chrono::steady_clock::now();
    const std::uint64_t after = AllocationCount();
    const double n = static_cast<double>(state.iterations());
    const double us = std::chrono::duration<double, std::micro>(stop - start).count() / n;
    state.counters["us_per_op"] = us;
    state.counters["allocs_per_op"] = static_cast<double>(after - before) / n;
    const auto [it, added] = Figures().emplace(figure, us);
    if (!added && us < it->second) it->second = us;
}

// --- Scenes ------------------------------------------------------------------------------------

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

struct BoxField {
    std::vector<Vector3> boxes; // centres of unit boxes standing on the ground
    std::vector<Ray> rays;
};

const BoxField& Field() {
    static const BoxField field = [] {
        BoxField f;
        std::mt19937 rng(20240611);
        std::uniform_real_distribution<float> across(-kArea / 2, kArea / 2);
        std::uniform_real_distribution<float> height(0.2f, 3);
        std::normal_distribution<float> gauss(0, 1);
        for (int i = 0; i < kBoxes; ++i) f.boxes.push_back({across(rng), 0.5f, across(rng)});
        for (int i = 0; i < kRays; ++i) {
            Vector3 d;
            do d = {gauss(rng), gauss(rng), gauss(rng)};
            while (d.Magnitude() < 1e-3f);
            f.rays.push_back({{across(rng), height(rng), across(rng)}, d.Normalized()});
        }
        return f;
    }();
    return field;
}

Vector3 SpherePlace(int i, float height) {
    return {static_cast<float>(i % 10) * 2 - 9, height, static_cast<float>(i / 10) * 2 - 9};
}

// The engine: a World on the Bullet backend.
struct EngineScene {
    BulletPhysics bullet;
    std::unique_ptr<World> world;
    std::vector<SceneObject*> spheres;

    EngineScene() {
        Services services;
        services.physics = &bullet;
        world = std::make_unique<World>(services);
        world->CreateObject("Ground").AddComponent<PlaneCollider>();
    }
    void AddBoxes() {
        for (const Vector3& p : Field().boxes) {
            SceneObject& o = world->CreateObject("Box");
            o.transform.localPosition = p;
            o.AddComponent<BoxCollider>();
        }
    }
    void AddSpheres(float height) {
        for (int i = 0; i < kSpheres; ++i) {
            SceneObject& o = world->CreateObject("Sphere");
            o.transform.localPosition = SpherePlace(i, height);
            o.AddComponent<SphereCollider>();
            o.AddComponent<Rigidbody>();
            spheres.push_back(&o);
        }
    }
    void Drop() {
        for (int i = 0; i < kSpheres; ++i) {
            spheres[static_cast<std::size_t>(i)]->transform.localPosition = SpherePlace(i, kDropHeight);
            spheres[static_cast<std::size_t>(i)]->GetComponent<Rigidbody>()->SetVelocity({});
        }
    }
};

// Bullet directly: the same world set-up as the backend's, bodies without motion states.
struct BulletScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    btStaticPlaneShape planeShape{btVector3(0, 1, 0), 0};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphereShape{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> spheres;
    std::vector<btTransform> poses; // read back after each step, as a game would

    BulletScene() {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        dynamics.setForceUpdateAllAabbs(false);
        Add(planeShape, 0, btVector3(0, 0, 0));
    }
    ~BulletScene() {
        for (auto& body : bodies) dynamics.removeRigidBody(body.get());
    }
    btRigidBody* Add(btCollisionShape& shape, btScalar mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        dynamics.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    void AddBoxes() {
        for (const Vector3& p : Field().boxes) Add(boxShape, 0, btVector3(p.x, p.y, p.z));
    }
    void AddSpheres(float height) {
        for (int i = 0; i < kSpheres; ++i) {
            const Vector3 p = SpherePlace(i, height);
            spheres.push_back(Add(sphereShape, 1, btVector3(p.x, p.y, p.z)));
        }
        poses.resize(spheres.size());
    }
    void Step() {
        dynamics.stepSimulation(kStep, 0);
        for (std::size_t i = 0; i < spheres.size(); ++i) poses[i] = spheres[i]->getWorldTransform();
    }
    void Drop() {
        for (int i = 0; i < kSpheres; ++i) {
            btRigidBody& body = *spheres[static_cast<std::size_t>(i)];
            const Vector3 p = SpherePlace(i, kDropHeight);
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(p.x, p.y, p.z));
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.activate(true);
            dynamics.updateSingleAabb(&body);
        }
    }
};

// --- 1. A raycast against 1,000 static boxes ---------------------------------------------------

void BM_Raycast_Engine(benchmark::State& state) {
    EngineScene scene;
    scene.AddBoxes();
    scene.world->Step(kStep);
    const auto& rays = Field().rays;
    std::size_t i = 0;
    int hits = 0;
    RaycastHit hit;
    for (int w = 0; w < kRays; ++w) (void)scene.world->physics.Raycast(rays[w].origin, rays[w].direction, kRayLength, LayerMask::Everything(), hit);
    TimedLoop(state, "raycast/engine", [&] {
        const Ray& r = rays[i++ & (kRays - 1)];
        if (scene.world->physics.Raycast(r.origin, r.direction, kRayLength, LayerMask::Everything(), hit)) ++hits;
        benchmark::DoNotOptimize(hit);
    });
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast_Engine);

void BM_Raycast_Bullet(benchmark::State& state) {
    BulletScene scene;
    scene.AddBoxes();
    scene.dynamics.stepSimulation(kStep, 0);
    const auto& rays = Field().rays;
    std::size_t i = 0;
    int hits = 0;
    auto cast = [&] {
        const Ray& r = rays[i++ & (kRays - 1)];
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        scene.dynamics.rayTest(from, to, callback);
        if (callback.hasHit()) {
            ++hits;
            benchmark::DoNotOptimize(callback.m_hitPointWorld);
            benchmark::DoNotOptimize(callback.m_hitNormalWorld);
            benchmark::DoNotOptimize(callback.m_collisionObject->getUserPointer());
        }
    };
    for (int w = 0; w < kRays; ++w) cast();
    hits = 0;
    TimedLoop(state, "raycast/bullet", cast);
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast_Bullet);

// --- 2. A step of 100 falling spheres ----------------------------------------------------------
// Dropped again from 20 m every 40 steps (the drop is part of the timed work on both sides).

void BM_StepFalling_Engine(benchmark::State& state) {
    EngineScene scene;
    scene.AddSpheres(kDropHeight);
    for (int w = 0; w < kWarmUp; ++w) {
        if (w % kStepsPerDrop == 0) scene.Drop();
        scene.world->Step(kStep);
    }
    int n = 0;
    TimedLoop(state, "falling/engine", [&] {
        if (++n % kStepsPerDrop == 0) scene.Drop();
        scene.world->Step(kStep);
    });
}
BENCHMARK(BM_StepFalling_Engine);

void BM_StepFalling_Bullet(benchmark::State& state) {
    BulletScene scene;
    scene.AddSpheres(kDropHeight);
    for (int w = 0; w < kWarmUp; ++w) {
        if (w % kStepsPerDrop == 0) scene.Drop();
        scene.Step();
    }
    int n = 0;
    TimedLoop(state, "falling/bullet", [&] {
        if (++n % kStepsPerDrop == 0) scene.Drop();
        scene.Step();
    });
}
BENCHMARK(BM_StepFalling_Bullet);

// --- 3. A step of 100 resting spheres ----------------------------------------------------------
// On the ground from the start. Awake: a zero velocity written every 50 steps keeps them from
// sleeping (on both sides), so each step solves their contacts. Asleep: left alone, after 2 s at
// rest they sleep, as Bullet lets them.

constexpr int kStepsPerNudge = 50;

void BM_StepRestingAwake_Engine(benchmark::State& state) {
    EngineScene scene;
    scene.AddSpheres(0.5f);
    int n = 0;
    auto step = [&] {
        if (++n % kStepsPerNudge == 0) {
            for (SceneObject* o : scene.spheres) o->GetComponent<Rigidbody>()->SetVelocity({});
        }
        scene.world->Step(kStep);
    };
    for (int w = 0; w < kWarmUp; ++w) step();
    TimedLoop(state, "resting awake/engine", step);
}
BENCHMARK(BM_StepRestingAwake_Engine);

void BM_StepRestingAwake_Bullet(benchmark::State& state) {
    BulletScene scene;
    scene.AddSpheres(0.5f);
    int n = 0;
    auto step = [&] {
        if (++n % kStepsPerNudge == 0) {
            for (btRigidBody* body : scene.spheres) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->activate(true);
            }
        }
        scene.Step();
    };
    for (int w = 0; w < kWarmUp; ++w) step();
    TimedLoop(state, "resting awake/bullet", step);
}
BENCHMARK(BM_StepRestingAwake_Bullet);

void BM_StepRestingAsleep_Engine(benchmark::State& state) {
    EngineScene scene;
    scene.AddSpheres(0.5f);
    for (int w = 0; w < kWarmUp; ++w) scene.world->Step(kStep);
    TimedLoop(state, "resting asleep/engine", [&] { scene.world->Step(kStep); });
    int asleep = 0;
    for (SceneObject* o : scene.spheres) asleep += o->GetComponent<Rigidbody>()->IsSleeping() ? 1 : 0;
    state.counters["asleep"] = asleep;
}
BENCHMARK(BM_StepRestingAsleep_Engine);

void BM_StepRestingAsleep_Bullet(benchmark::State& state) {
    BulletScene scene;
    scene.AddSpheres(0.5f);
    for (int w = 0; w < kWarmUp; ++w) scene.Step();
    TimedLoop(state, "resting asleep/bullet", [&] { scene.Step(); });
    int asleep = 0;
    for (btRigidBody* body : scene.spheres) asleep += body->isActive() ? 0 : 1;
    state.counters["asleep"] = asleep;
}
BENCHMARK(BM_StepRestingAsleep_Bullet);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-16s %12s %12s %8s\n", "work", "engine us", "bullet us", "ratio");
    for (const char* work : {"raycast", "falling", "resting awake", "resting asleep"}) {
        const auto engine = Figures().find(std::string(work) + "/engine");
        const auto bullet = Figures().find(std::string(work) + "/bullet");
        if (engine == Figures().end() || bullet == Figures().end()) continue;
        std::printf("%-16s %12.3f %12.3f %8.3f\n", work, engine->second, bullet->second, engine->second / bullet->second);
    }
    return 0;
}
