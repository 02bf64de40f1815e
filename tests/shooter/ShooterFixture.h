/*
 * Gives the shooter tests a world, a scene builder and short helpers to drive and inspect it. A
 * test changes the settings, calls Load to turn the levels into assets and build the scene, then
 * fires or aims and reads the result through the lookups. The lookups search the running scene at
 * each call, so they stay right across a reload, but a reference kept from before one does not.
 */
#pragma once
// A shooter scene on Bullet, as scene data sets it up: a gun at the origin looking along +z
// at a wall on layer 8 (z = 10), enemy markers along its line of fire (enemies on layer 9,
// tagged "Target"), the two HUD rows, win and lose panels, a level controller over the
// fixture's levels, and optionally the audio manager, the ad controller and the tutorial.
// Scene 0 is built from the fixture's settings at each load, so a restart rebuilds it.

#include "backends/BulletPhysics.h"
#include "core/AudioManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rigs/AdsRig.h"
#include "rigs/AudioRig.h"
#include "shooter/EnemiesUI.h"
#include "shooter/EnemyUIIcon.h"
#include "shooter/GameManager.h"
#include "shooter/GunLaser.h"
#include "shooter/HitImpact.h"
#include "shooter/LevelManager.h"
#include "shooter/ShotsUI.h"
#include "shooter/SpawnPoint.h"
#include "shooter/TutoManager.h"
#include "shooter/levels/LevelData.h"
#include "support/TestTexture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The wall and the enemies sit on separate layers so that a test can leave either out of
// hitLayers.
inline constexpr int kWallLayer = 8;
inline constexpr int kEnemyLayer = 9;

class ShooterTest : public ::testing::Test {
protected:
    // A level in plain numbers; Load copies each into a LevelData asset, the form the level
    // controller takes.
    struct Level {
        int enemies;
        int shots;
    };

    BulletPhysics bullet; // outlives the World, which the TestWorld owns
    // Members are destroyed in reverse order of declaration, so this must stay below the physics
    // backend that its world uses.
    TestWorld w;

    // --- Scene settings, read at each build ---------------------------------------------
    std::vector<Level> levels{{2, 3}, {3, 2}};
    // Both markers share the gun's x and height, so an unturned gun hits the enemy at z = 5 first
    // and the one at z = 7 with the next shot. A single enemy is hit at either marker.
    std::vector<Vector3> markers{{0, 1, 5}, {0, 1, 7}};
    int markerWithoutTemplate = -1; // index of a marker left without an enemy template
    bool withGun = true;
    bool withMuzzle = true;
    // When false, the HUD object and its row are still built; the gun and the level controller are
    // just not given them.
    bool withShotsRow = true;
    bool withAudio = true;
    bool withAds = true;
    bool withTutorial = false;
    bool withReticle = false;
    bool withGameManager = false;
    LayerMask hitLayers = LayerMask::Layers({kWallLayer, kEnemyLayer});
    float fadeDuration = 0.15f;
    // Filled by Load and handed to the level controller by Build. They are kept here so that tests
    // can compare the current level with the asset it came from.
    std::vector<Ref<LevelData>> levelAssets;

    // The test world starts with its own world, whose services are copied, given Bullet and used
    // for a replacement. The review clock is set again afterwards because it must follow the new
    // world's time. The scene callback captures the fixture itself, so settings changed later
    // count at the next build.
    ShooterTest() {
        Services services = w->GetServices();
        services.physics = &bullet;
        w.world = std::make_unique<World>(services);
        w.review.SetClock(&w->time);
        w->RegisterScene(0, [this](World& world) { Build(world); });
    }

    // Builds scene 0 and runs its first frame.
    void Load() {
        // The assets are made anew here and not in Build. A restart therefore reuses those of the
        // last Load, and a change to the levels list needs another Load, while the other settings
        // are read again at each rebuild.
        levelAssets.clear();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            LevelData& data = w->assets.Create<LevelData>("Level" + std::to_string(i));
            data.enemyCount = levels[i].enemies;
            data.playerShots = levels[i].shots;
            levelAssets.push_back(data);
        }
        // Build runs inside this call and copies the asset list, so the list has to be complete by
        // now. The frame after it lets the new components start before a test looks at them.
        w->LoadSceneNow(0);
        w.Frame();
    }

    // A press of the fire button, delivered in a frame of `dt`.
    void Fire(double dt = 0.02) {
        // Goes through the button, as a player's press would, instead of calling Shoot directly.
        // It needs a scene built with the gun, since the button is created along with it.
        w->input.Click(*w->Find("FireButton")->GetComponent<Button>());
        w.Frame(dt);
    }

    // --- Lookups in the running scene ---------------------------------------------------
    GunLaser& Gun() { return *w->FindObjectOfType<GunLaser>(); }
    LineRenderer& Line() { return *Gun().GetComponent<LineRenderer>(); }
    LevelManager& Levels() { return *LevelManager::Instance; }
    // Finds enemies by tag, so destroyed ones drop out and the list follows the world's object
    // order, which need not be the marker order.
    [[nodiscard]] std::vector<SceneObject*> Enemies() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : w.world->Objects()) {
            if (o->tag == "Target") out.push_back(o);
        }
        return out;
    }
    [[nodiscard]] int Children(const char* name) const { return w.world->Find(name)->ChildCount(); }
    // Reads the object's own switch and ignores its parents. A name that is not found counts as
    // not shown, so a false result alone does not prove that the panel exists.
    [[nodiscard]] bool Shown(const char* name) const {
        const SceneObject* o = w.world->Find(name);
        return o && o->ActiveSelf();
    }
    // One-shot clips the effects source played, by name, in order.
    [[nodiscard]] std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        // Scenes built without audio have no manager, and the list is then simply empty.
        if (!AudioManager::Instance) return out;
        for (const AudioClipPtr& clip : AudioManager::Instance->sfxSource->OneShots()) out.push_back(clip->name);
        return out;
    }
    // Counts log lines, so the number runs on across loads until the log is cleared.
    [[nodiscard]] int AdRequests() const { return w.log.Logged("🔹 Showing interstitial ad..."); }
    // Turns the gun's muzzle by `degrees` about the world's y axis (positive: to the right).
    void Aim(float yawDegrees, float pitchDegrees = 0) {
        // Sets the rotation outright: two calls with 10 degrees leave the muzzle at 10, not 20.
        // The local rotation serves for world axes because the gun object itself is never turned
        // by the build.
        w->Find("Muzzle")->transform.localRotation = Quaternion::Euler(pitchDegrees, yawDegrees, 0);
    }

private:
    // Serves as the markers' enemy template. It sets no position, because placing the enemy is
    // left to the code that spawns it.
    static SceneObject& Enemy(World& world) {
        SceneObject& enemy = world.CreateObject("Enemy");
        enemy.tag = "Target";
        enemy.layer = kEnemyLayer;
        enemy.AddComponent<BoxCollider>();
        return enemy;
    }
    static SceneObject& Impact(World& world) {
        SceneObject& impact = world.CreateObject("Impact");
        HitImpact& hit = impact.AddComponent<HitImpact>();
        hit.impactImage = world.CreateObject("ImpactPicture", &impact).AddComponent<Image>();
        hit.impactSprites.push_back(Sprite::Whole(TestTexture(2, 2, "scorch"), {0.5f, 0.5f}));
        return impact;
    }
    static SceneObject& Row(World& world, SceneObject& canvas, const char* name) {
        SceneObject& row = world.CreateObject(name, &canvas);
        row.AddComponent<RectTransform>();
        return row;
    }

    // Reads the settings afresh on each run. HUD, panels and gun come before the level controller,
    // which is given references to the rows and panels at the end.
    void Build(World& world) {
        if (withAudio) {
            AudioRig audio = AudioRig::Build(world, "Audio");
            audio.manager->ShootClip = std::make_shared<AudioClip>(AudioClip{"shoot", 0.2f});
            audio.manager->WinClip = std::make_shared<AudioClip>(AudioClip{"win", 1});
            audio.manager->loseClip = std::make_shared<AudioClip>(AudioClip{"lose", 1});
        }
        if (withAds) AdsRig::Build(world);
        if (withGameManager) world.CreateObject("GameManager").AddComponent<GameManager>();

        SceneObject& wall = world.CreateObject("Wall");
        wall.layer = kWallLayer;
        wall.transform.localPosition = {0, 1, 10};
        // The box is 1 deep around z = 10, so its near face is at z = 9.5, behind both default
        // markers. It spans x from -20 to 20, so a level shot turned by up to about 64 degrees
        // still meets it.
        wall.AddComponent<BoxCollider>().size = {40, 10, 1};

        SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        SceneObject& hud = world.CreateObject("Hud");
        ShotsUI& shots = hud.AddComponent<ShotsUI>();
        shots.container = Row(world, canvas, "ShotsRow").transform;
        // Templates here are functions that build a fresh object in the world they are given, so
        // no template object lies in the scene to be counted by mistake.
        shots.balloonPrefab = [](World& wd) -> SceneObject& {
            SceneObject& icon = wd.CreateObject("ShotIcon");
            icon.AddComponent<Image>();
            return icon;
        };
        EnemiesUI& enemies = hud.AddComponent<EnemiesUI>();
        enemies.container = Row(world, canvas, "EnemiesRow").transform;
        enemies.enemyIconPrefab = [](World& wd) -> SceneObject& {
            SceneObject& icon = wd.CreateObject("EnemyIcon");
            icon.AddComponent<Image>();
            // The mark starts switched off, and a kill switches it on. It must stay the icon's
            // first child, since a test reaches it by index.
            SceneObject& check = wd.CreateObject("CheckMark", &icon);
            check.SetActive(false);
            icon.AddComponent<EnemyUIIcon>().checkMark = check;
            return icon;
        };
        SceneObject& win = world.CreateObject("WinPanel", &canvas);
        // Both panels start hidden, so one that is shown later can be put down to the level's
        // outcome.
        win.SetActive(false);
        SceneObject& lose = world.CreateObject("LosePanel", &canvas);
        lose.SetActive(false);

        if (withTutorial) {
            TutoManager& tutorial = world.CreateObject("TutoManager").AddComponent<TutoManager>();
            for (int i = 0; i < 5; ++i) tutorial.panelList.push_back(world.CreateObject("TutoPanel" + std::to_string(i), &canvas));
        }

        if (withGun) {
            SceneObject& gunObject = world.CreateObject("Gun");
            gunObject.transform.localPosition = {0, 1, 0};
            SceneObject& muzzle = world.CreateObject("Muzzle", &gunObject);
            GunLaser& gun = gunObject.AddComponent<GunLaser>();
            // The muzzle object exists in either case, so Aim still finds it; without the setting
            // the gun merely has no reference to it.
            if (withMuzzle) gun.muzzlePoint = muzzle.transform;
            gun.hitLayers = hitLayers;
            gun.laserFadeDuration = fadeDuration;
            gun.hitImpactPrefab = Impact;
            if (withShotsRow) gun.shotsUI = shots;
            // The button's callback keeps a Ref by copy, because the local reference to the gun
            // ends with this function while the click comes frames later.
            Ref<GunLaser> fire = gun;
            world.CreateObject("FireButton", &canvas).AddComponent<Button>().onClick.Bind([fire] { fire->Shoot(); });
            if (withReticle) {
                gun.constantLaserSight = true;
                gun.reticlePrefab = [](World& wd) -> SceneObject& {
                    SceneObject& r = wd.CreateObject("Reticle");
                    Image& image = wd.CreateObject("ReticleImage", &r).AddComponent<Image>();
                    image.sprite = Sprite::Whole(TestTexture(4, 4, "crosshair"), {0.5f, 0.5f});
                    image.color = Color{0, 1, 0, 0.5f};
                    return r;
                };
            }
        }

        LevelManager& level = world.CreateObject("Level").AddComponent<LevelManager>();
        level.levels = levelAssets;
        for (std::size_t i = 0; i < markers.size(); ++i) {
            SceneObject& marker = world.CreateObject("Marker" + std::to_string(i));
            marker.transform.localPosition = markers[i];
            SpawnPoint& point = marker.AddComponent<SpawnPoint>();
            // A marker without a template still gets its SpawnPoint and its place in the list, so
            // it can be drawn like the others. With the default of -1 no index matches and each
            // marker has a template.
            if (static_cast<int>(i) != markerWithoutTemplate) point.enemyPrefab = Enemy;
            level.spawnPoints.push_back(point);
        }
        if (withShotsRow) level.shotsUI = shots;
        level.enemiesUI = enemies;
        level.winPanel = win;
        level.losePanel = lose;
    }
};
