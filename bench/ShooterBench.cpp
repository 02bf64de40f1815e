// The laser shooter's costs on Bullet: one GunLaser::Shoot, and one frame of play (the player
// moving, the camera turning on its held stick, the gun's constant sight and reticle, 20
// enemies standing) without a shot, with its heap allocations.
//
// Counters (per benchmark):
//   ns_per_shot       wall time of the shots alone (the frames between batches are not timed)
//   allocs_per_shot   global operator new calls per shot: the log lines, the impact object and
//                     the flash routine's frame
//   ns_per_frame      wall time of one World::Step of 0.02 s (one physics step)
//   allocs_per_frame  operator new calls per steady frame; must be 0

#include "backends/BulletPhysics.h"
#include "backends/MemoryPreferences.h"
#include "platform/input/HostInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "shooter/CameraJoystickOrbit.h"
#include "shooter/EnemiesUI.h"
#include "shooter/EnemyUIIcon.h"
#include "shooter/GunLaser.h"
#include "shooter/HitImpact.h"
#include "shooter/LevelManager.h"
#include "shooter/PlayerMovement.h"
#include "shooter/ShotsUI.h"
#include "shooter/SpawnPoint.h"
#include "shooter/levels/LevelData.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

// --- Scene -----------------------------------------------------------------------------------

namespace {
constexpr double kFrame = 0.02; // one physics step a frame
constexpr int kEnemies = 20;
constexpr int kWarmUpFrames = 50;
constexpr int kCountedFrames = 200;
constexpr int kShotsPerBatch = 64;
constexpr int kWallLayer = 8;
constexpr int kEnemyLayer = 9;

SceneObject& Enemy(World& world) {
    SceneObject& enemy = world.CreateObject("Enemy");
    enemy.tag = "Target";
    enemy.layer = kEnemyLayer;
    enemy.AddComponent<BoxCollider>().size = {1, 2, 1};
    return enemy;
}

SceneObject& Impact(World& world) {
    SceneObject& impact = world.CreateObject("Impact");
    HitImpact& hit = impact.AddComponent<HitImpact>();
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 1;
    texture->rgba.assign(4, 255);
    hit.impactSprites.push_back(Sprite::Whole(texture, {0.5f, 0.5f}));
    hit.impactImage = world.CreateObject("ImpactPicture", &impact).AddComponent<Image>();
    return impact;
}

SceneObject& Reticle(World& world) {
    SceneObject& reticle = world.CreateObject("ReticleTemplate");
    reticle.AddComponent<Image>();
    return reticle;
}

SceneObject& EnemyIcon(World& world) {
    SceneObject& icon = world.CreateObject("EnemyIcon");
    icon.AddComponent<RectTransform>();
    icon.AddComponent<Image>();
    SceneObject& check = world.CreateObject("CheckMark", &icon);
    check.SetActive(false);
    icon.AddComponent<EnemyUIIcon>().checkMark = check;
    return icon;
}

// The arena, the player with camera and gun, the HUD rows and the level controller, which
// spawns 20 enemies on a ring of 20 markers at its first frame.
struct Shooter {
    BulletPhysics physics;
    MemoryPreferences prefs;
    std::unique_ptr<World> world;
    GunLaser* gun = nullptr;
    SceneObject* muzzle = nullptr;
    Joystick* cameraStick = nullptr;
    Rigidbody* body = nullptr;
    CameraJoystickOrbit* orbit = nullptr;

    Shooter() {
        Services services;
        services.physics = &physics;
        services.preferences = &prefs;
        world = std::make_unique<World>(services);
        World& w = *world;

        w.CreateObject("Ground").AddComponent<PlaneCollider>();
        const Vector3 walls[][2] = {{{0, 2, 25}, {50, 4, 1}}, {{0, 2, -25}, {50, 4, 1}},
                                    {{25, 2, 0}, {1, 4, 50}}, {{-25, 2, 0}, {1, 4, 50}}};
        for (const auto& wall : walls) {
            SceneObject& o = w.CreateObject("Wall");
            o.layer = kWallLayer;
            o.transform.localPosition = wall[0];
            o.AddComponent<BoxCollider>().size = wall[1];
        }

        SceneObject& player = w.CreateObject("Player");
        player.transform.localPosition = {0, 1, 0};
        player.AddComponent<CapsuleCollider>();
        body = &player.AddComponent<Rigidbody>();
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
        player.AddComponent<PlayerMovement>();
        SceneObject& eye = w.CreateObject("MainCamera", &player);
        eye.tag = "MainCamera";
        eye.transform.localPosition = {0, 0.6f, 0};
        eye.AddComponent<Camera>();
        orbit = &eye.AddComponent<CameraJoystickOrbit>();
        muzzle = &w.CreateObject("Muzzle", &eye);
        muzzle->transform.localPosition = {0, 0, 0.3f};
        gun = &eye.AddComponent<GunLaser>();
        gun->muzzlePoint = muzzle->transform;
        gun->hitLayers = LayerMask::Layers({kWallLayer, kEnemyLayer});
        gun->constantLaserSight = true;
        gun->reticlePrefab = Reticle;

        SceneObject& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        SceneObject& stick = w.CreateObject("CameraStick", &canvas);
        RectTransform& rect = stick.AddComponent<RectTransform>();
        rect.sizeDelta = {200, 200};
        rect.SetWorldPosition({1600, 300});
        stick.AddComponent<Image>();
        cameraStick = &stick.AddComponent<Joystick>();
        orbit->rightJoystick = *cameraStick;

        SceneObject& hud = w.CreateObject("Hud");
        ShotsUI& shots = hud.AddComponent<ShotsUI>();
        shots.container = w.CreateObject("ShotsRow", &canvas).transform;
        shots.balloonPrefab = Reticle;
        EnemiesUI& enemies = hud.AddComponent<EnemiesUI>();
        enemies.container = w.CreateObject("EnemiesRow", &canvas).transform;
        enemies.enemyIconPrefab = EnemyIcon;
        gun->shotsUI = shots;

        LevelData& level = w.assets.Create<LevelData>("Bench level");
        level.enemyCount = kEnemies;
        LevelManager& manager = w.CreateObject("LevelManager").AddComponent<LevelManager>();
        manager.levels.push_back(level);
        manager.shotsUI = shots;
        manager.enemiesUI = enemies;
        for (int i = 0; i < kEnemies; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kEnemies;
            SceneObject& marker = w.CreateObject("Marker");
            marker.transform.localPosition = {18 * std::sin(a), 1, 18 * std::cos(a)};
            SpawnPoint& point = marker.AddComponent<SpawnPoint>();
            point.enemyPrefab = Enemy;
            manager.spawnPoints.push_back(point);
        }
        w.Step(kFrame); // first frames: enemies spawned, rows built, reticle made
    }

    [[nodiscard]] std::size_t Enemies() const {
        std::size_t n = 0;
        for (const SceneObject* o : world->Objects()) n += o->tag == "Target";
        return n;
    }

    // Play: walking sideways while the camera turns on its held stick, so the body circles.
    void Play() {
        world->input.SetAxis("Horizontal", 1);
        const Vector2 centre = cameraStick->GetComponent<RectTransform>()->WorldRect().Center();
        world->input.PointerDown(centre);
        world->input.PointerMove({centre.x + 40, centre.y});
    }
};

void BM_ShooterFrame(benchmark::State& state) {
    Shooter s;
    s.Play();
    for (int i = 0; i < kWarmUpFrames; ++i) s.world->Step(kFrame);
    const std::uint64_t before = AllocationCount();
    for (int i = 0; i < kCountedFrames; ++i) s.world->Step(kFrame);
    const double perFrame =
        static_cast<double>(AllocationCount() - before) / kCountedFrames;
    state.counters["allocs_per_frame"] = perFrame;
    if (perFrame != 0) state.SetLabel("ALLOCATES IN A STEADY-STATE FRAME");

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) s.world->Step(kFrame);
    const auto stop = std::chrono::steady_clock::now();
    state.counters["ns_per_frame"] =
        std::chrono::duration<double, std::nano>(stop - start).count() / static_cast<double>(state.iterations());
    if (s.Enemies() != kEnemies) state.SkipWithError("an enemy went missing");
    const Vector3 v = s.body->Velocity();
    if (std::hypot(v.x, v.z) < 4.9f || s.orbit->RotationX() < 100) state.SkipWithError("the player stood still");
}
BENCHMARK(BM_ShooterFrame);

// Shots at the wall ahead (a hit that kills nothing), with or without the impact template;
// between batches an untimed frame ends the flash and the impacts are cleared away.
void BM_Shoot(benchmark::State& state) {
    const bool withImpact = state.range(0) != 0;
    Shooter s;
    s.gun->hitImpactPrefab = withImpact ? ObjectTemplate(Impact) : ObjectTemplate();
    s.gun->SetShots(1 << 30);
    // Between two enemies of the ring (18 degrees apart), onto the wall behind them.
    s.muzzle->transform.localRotation = Quaternion::Euler(0, 9, 0);
    s.world->Step(kFrame);
    double ns = 0;
    std::uint64_t allocations = 0;
    std::int64_t shots = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kShotsPerBatch; ++i) s.gun->Shoot();
        const auto stop = std::chrono::steady_clock::now();
        allocations += AllocationCount() - before;
        ns += std::chrono::duration<double, std::nano>(stop - start).count();
        shots += kShotsPerBatch;
        state.PauseTiming();
        for (SceneObject* o : s.world->Objects()) {
            if (o->name == "Impact") s.world->Destroy(*o);
        }
        s.world->Step(kFrame);
        state.ResumeTiming();
    }
    state.counters["ns_per_shot"] = ns / static_cast<double>(shots);
    state.counters["allocs_per_shot"] = static_cast<double>(allocations) / static_cast<double>(shots);
    if (s.Enemies() != kEnemies) state.SkipWithError("a shot killed an enemy");
}
BENCHMARK(BM_Shoot)->Arg(0)->Arg(1)->ArgName("impact");

} // namespace

BENCHMARK_MAIN();
