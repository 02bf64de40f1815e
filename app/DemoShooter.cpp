// The demo's laser shooter (scene 6): an arena walled on four sides, the player's body with the
// camera, gun and muzzle, spawn markers in a fan ahead of the player, the HUD rows, the five
// tutorial panels, the win and lose panels, the fire and jump buttons and the two sticks.

#include "DemoScenes.h"

#include "core/AudioManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shooter/CameraJoystickOrbit.h"
#include "shooter/ChangeJoystickPos.h"
#include "shooter/EnemiesUI.h"
#include "shooter/EnemyUIIcon.h"
#include "shooter/GameManager.h"
#include "shooter/GunLaser.h"
#include "shooter/HitImpact.h"
#include "shooter/LevelManager.h"
#include "shooter/PlayerMovement.h"
#include "shooter/ShotsUI.h"
#include "shooter/SpawnPoint.h"
#include "shooter/TutoManager.h"
#include "shooter/levels/LevelData.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// RegisterShooterScene files the scene builder under this number, so loading scene 6 runs
// ShooterScene.
constexpr int kBuildIndex = 6;
// The gun's hit mask is made from this layer and the next. An object that shots should reach has
// to be given one of them, as the walls and enemies are.
constexpr int kWallLayer = 8;
constexpr int kEnemyLayer = 9;
// The fan of markers ahead of the player: yaw in degrees, all 8 m away.
constexpr float kMarkerYaws[] = {-60, -40, -20, 0, 20, 40, 60};
// Metres from the arena's centre, where the player starts. The walls' inner faces are 19.5 m out,
// so the markers stand well inside them.
constexpr float kMarkerDistance = 8;

using Levels = std::vector<Ref<LevelData>>;

// Makes a square, opaque white sprite in memory, so the scene needs no image files. The name
// matters more than the pixels: DescribeShooter prints it to tell which impact picture is showing.
SpritePtr Picture(const char* name, int size) {
    auto texture = std::make_shared<Texture>();
    texture->width = size;
    texture->height = size;
    // Four bytes a pixel, all at 255: size 8 gives 256 bytes and size 16 gives 1024.
    texture->rgba.assign(static_cast<std::size_t>(size * size * 4), 255);
    texture->name = name;
    return Sprite::Whole(texture, {0.5f, 0.5f});
}

// Every call makes a new material. Objects that should share one must be handed the same
// MaterialRef, as AddArena does for its walls.
MaterialRef Paint(const char* name, Color colour) {
    MaterialRef m = Material::Create(Shader::Find("Pipeline/Lit"));
    m->name = name;
    m->SetColor(Shader::PropertyToID("_BaseColor"), colour);
    return m;
}

// A UI object of `size` pixels centred at the screen point `at`.
SceneObject& Ui(World& world, const std::string& name, SceneObject* parent, Vector2 size, Vector2 at) {
    // The position is set in world terms after the object has its parent, so `at` is a screen
    // point however deep the object sits. Callers therefore pass a child the same kind of
    // coordinates as its parent, not an offset from it.
    SceneObject& o = world.CreateObject(name, parent);
    RectTransform& rect = o.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.SetWorldPosition(at);
    return o;
}

// The label is a child given the button's own screen point, which centres it on the button. The
// Button is returned so that the caller can bind its click.
Button& UiButton(World& world, const std::string& name, SceneObject& parent, Vector2 at, const char* label) {
    SceneObject& o = Ui(world, name, &parent, {200, 90}, at);
    o.AddComponent<Image>();
    Ui(world, name + "Label", &o, {200, 90}, at).AddComponent<Text>().text = label;
    return o.AddComponent<Button>();
}

// --- Templates -------------------------------------------------------------------------------

SceneObject& Enemy(World& world) {
    // Works as a prefab: AddMarkers hands this function to each spawn point, and a call builds one
    // enemy in the given world. The layer puts it in the gun's hit mask and the "Target" tag is
    // how DescribeShooter finds it, so both must stay in step with those uses.
    SceneObject& enemy = world.CreateObject("Enemy");
    enemy.tag = "Target";
    enemy.layer = kEnemyLayer;
    enemy.AddComponent<BoxCollider>().size = {1, 2, 1};
    MeshRenderer& mesh = enemy.AddComponent<MeshRenderer>();
    mesh.size = {1, 2, 1};
    mesh.sharedMaterials.push_back(Paint("Enemy Red", {0.85f, 0.15f, 0.1f, 1}));
    return enemy;
}

// The prefab for a shot's mark. HitImpact sits on the root with three candidate pictures and a
// pointer to the Image on the child. The root's name is what DescribeShooter searches for; the
// child is named differently so that one impact isn't listed twice.
SceneObject& Impact(World& world) {
    SceneObject& impact = world.CreateObject("Impact");
    HitImpact& hit = impact.AddComponent<HitImpact>();
    for (const char* name : {"scorch-a", "scorch-b", "scorch-c"}) hit.impactSprites.push_back(Picture(name, 8));
    SceneObject& picture = world.CreateObject("ImpactPicture", &impact);
    picture.AddComponent<RectTransform>().sizeDelta = {0.4f, 0.4f};
    hit.impactImage = picture.AddComponent<Image>();
    return impact;
}

// The root carries only the rectangle and the picture sits on a child. DescribeShooter looks for
// "ACTIVE_RETICLE", so an object still under this template's name is not reported.
SceneObject& Reticle(World& world) {
    SceneObject& reticle = world.CreateObject("ReticleTemplate");
    reticle.AddComponent<RectTransform>();
    Image& image = world.CreateObject("ReticleImage", &reticle).AddComponent<Image>();
    image.sprite = Picture("crosshair", 16);
    image.color = Color{0.2f, 1, 0.3f, 0.9f};
    return reticle;
}

// --- The 3D world ------------------------------------------------------------------------------

void AddArena(World& world) {
    // The ground is 40 m square around the origin. The walls are centred on its edges at 20 m and
    // are 1 m thick, so the open floor runs to 19.5 m each way. They are 4 m high and centred at y
    // 2, which stands them on y 0.
    SceneObject& ground = world.CreateObject("Ground");
    ground.AddComponent<PlaneCollider>();
    MeshRenderer& floor = ground.AddComponent<MeshRenderer>();
    floor.shape = MeshShape::Plane;
    floor.size = {40, 0, 40};
    floor.sharedMaterials.push_back(Paint("Sand", {0.76f, 0.7f, 0.5f, 1}));
    struct Wall {
        const char* name;
        Vector3 at;
        Vector3 size;
    };
    const Wall walls[] = {{"WallNorth", {0, 2, 20}, {40, 4, 1}},
                          {"WallSouth", {0, 2, -20}, {40, 4, 1}},
                          {"WallEast", {20, 2, 0}, {1, 4, 40}},
                          {"WallWest", {-20, 2, 0}, {1, 4, 40}}};
    // Made once, outside the loop, so that all four walls use the same material.
    const MaterialRef stone = Paint("Stone", {0.55f, 0.55f, 0.6f, 1});
    for (const Wall& w : walls) {
        SceneObject& wall = world.CreateObject(w.name);
        // Without this layer the wall would be outside the gun's mask. The ground is left off it
        // on purpose of the mask: only walls and enemies are listed there.
        wall.layer = kWallLayer;
        wall.transform.localPosition = w.at;
        wall.AddComponent<BoxCollider>().size = w.size;
        MeshRenderer& mesh = wall.AddComponent<MeshRenderer>();
        mesh.size = w.size;
        mesh.sharedMaterials.push_back(stone);
    }
}

// The body with its capsule, and the camera at eye height carrying the gun and its muzzle.
PlayerMovement& AddPlayer(World& world, GunLaser*& gunOut, CameraJoystickOrbit*& orbitOut) {
    // The camera is a child of the body, and the muzzle a child of the camera, so moving the body
    // carries both and turning the camera turns the muzzle. The gun and the orbit go out through
    // the reference parameters because the HUD and the sticks, built later, have to be wired to
    // them.
    SceneObject& player = world.CreateObject("Player");
    player.transform.localPosition = {0, 1, 0};
    player.AddComponent<CapsuleCollider>();
    Rigidbody& body = player.AddComponent<Rigidbody>();
    // Keeps physics contacts from tipping or spinning the capsule, which would swing the camera
    // parented to it.
    body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
    PlayerMovement& movement = player.AddComponent<PlayerMovement>();
    movement.player = player;
    body.mass = 2;

    SceneObject& eye = world.CreateObject("MainCamera", &player);
    eye.tag = "MainCamera";
    // Relative to the body, whose origin starts at y 1, so the eye starts 1.6 m above the ground.
    eye.transform.localPosition = {0, 0.6f, 0};
    eye.AddComponent<Camera>();
    CameraJoystickOrbit& orbit = eye.AddComponent<CameraJoystickOrbit>();
    orbit.cameraTransform = eye.transform;
    SceneObject& muzzle = world.CreateObject("Muzzle", &eye);
    muzzle.transform.localPosition = {0, 0, 0.3f};
    GunLaser& gun = eye.AddComponent<GunLaser>(); // brings its line renderer
    gun.muzzlePoint = muzzle.transform;
    // The ground and the player's own capsule are given neither layer, so they stay out of the
    // mask.
    gun.hitLayers = LayerMask::Layers({kWallLayer, kEnemyLayer});
    gun.constantLaserSight = true;
    // Both prefabs are functions, not finished objects. Nothing named "Impact" exists in the scene
    // until the function is called, which keeps the report's list of impacts empty at the start.
    gun.hitImpactPrefab = Impact;
    gun.reticlePrefab = Reticle;
    gunOut = &gun;
    orbitOut = &orbit;
    return movement;
}

// The markers, each turned to face the player's start.
std::vector<Ref<SpawnPoint>> AddMarkers(World& world) {
    // Yaw 0 points along +z and positive yaw turns towards +x. Yaw 60 gives x = 8 * sin 60 = 6.93
    // and z = 8 * cos 60 = 4; yaw 0 gives (0, 1, 8).
    std::vector<Ref<SpawnPoint>> markers;
    SceneObject& fan = world.CreateObject("SpawnPoints");
    // Numbers the markers in the order of the yaws, from Spawn0 at -60 to Spawn6 at 60, with
    // Spawn3 straight ahead.
    int n = 0;
    for (const float yaw : kMarkerYaws) {
        const float radians = yaw * 3.14159265f / 180.0f;
        SceneObject& marker = world.CreateObject("Spawn" + std::to_string(n++), &fan);
        marker.transform.localPosition = {kMarkerDistance * std::sin(radians), 1, kMarkerDistance * std::cos(radians)};
        // Half a turn more than the marker's own yaw looks back along the line to the centre: the
        // marker at 60 faces 240.
        marker.transform.localRotation = Quaternion::Euler(0, yaw + 180, 0);
        SpawnPoint& point = marker.AddComponent<SpawnPoint>();
        point.enemyPrefab = Enemy;
        markers.push_back(point);
    }
    return markers;
}

// --- The HUD -----------------------------------------------------------------------------------

void AddTutorial(World& world, SceneObject& canvas) {
    DemoTutorial(world, canvas,
                 {"Move with the left stick", "Turn the camera with the right stick", "Fire at a wall",
                  "Now fire at a target", "Well done: clear the level"});
}

// The two sticks, laid out in the middle and put on their corner anchors at the first frame.
void AddSticks(World& world, SceneObject& canvas, PlayerMovement& movement, CameraJoystickOrbit& orbit) {
    // One row per stick: its object, the anchor it moves to, the screen corner that anchor hangs
    // from, the offset from that corner, and the stick's radius. The offsets point inwards, so the
    // right-hand one is negative in x.
    struct StickData {
        const char* name;
        const char* anchor;
        Vector2 anchorMin;
        Vector2 offset;
        float radius;
    };
    const StickData sticks[] = {{"MoveJoystick", "MoveStickAnchor", {0, 0}, {220, 220}, 0},
                                {"CameraJoystick", "CameraStickAnchor", {1, 0}, {-220, 220}, 80}};
    for (const StickData& d : sticks) {
        SceneObject& anchor = world.CreateObject(d.anchor, &canvas);
        RectTransform& anchorRect = anchor.AddComponent<RectTransform>();
        // Equal minimum and maximum anchors pin the rectangle to a single point, so it keeps its
        // distance from the corner at any screen size. On a screen 1920 wide the camera stick's
        // anchor comes to x 1920 - 220 = 1700.
        anchorRect.anchorMin = anchorRect.anchorMax = d.anchorMin;
        anchorRect.sizeDelta = {10, 10};
        anchorRect.anchoredPosition = d.offset;

        SceneObject& o = Ui(world, d.name, &canvas, {240, 240}, {960, 540});
        o.AddComponent<Image>().color = Color{1, 1, 1, 0.3f};
        SceneObject& knob = world.CreateObject(std::string(d.name) + "Knob", &o);
        knob.AddComponent<RectTransform>().sizeDelta = {80, 80};
        knob.AddComponent<Image>();
        Joystick& stick = o.AddComponent<Joystick>();
        stick.radius = d.radius;
        stick.handle = knob.GetComponent<RectTransform>();
        o.AddComponent<ChangeJoystickPos>().joystickpos = anchorRect;
        // The radius also tells the sticks apart here: 0 means the movement stick. Giving that row
        // another radius would assign both sticks to the camera and leave the movement without
        // one.
        if (d.radius == 0) {
            movement.MovementJoystick = stick;
        } else {
            orbit.rightJoystick = stick;
        }
    }
    // Has to follow the loop, which is where the movement stick gets assigned. The orbit then
    // knows both sticks.
    orbit.leftJoystick = movement.MovementJoystick;
}

// Runs on each load of the scene and builds everything anew, except the levels, which are shared
// assets passed in. The player comes first because its gun and orbit are wired to the HUD and the
// sticks further down.
void ShooterScene(World& world, const Levels& levels) {
    // The same enemies on every run, and on every restart of a level.
    world.random.Seed(606);
    AddArena(world);
    // Filled in by AddPlayer and dereferenced from there on, so that call must stay ahead of the
    // wiring.
    GunLaser* gun = nullptr;
    CameraJoystickOrbit* orbit = nullptr;
    PlayerMovement& movement = AddPlayer(world, gun, orbit);

    SceneObject& canvas = world.CreateObject("ShooterCanvas");
    RectTransform& screen = canvas.AddComponent<RectTransform>();
    // Anchored to opposite corners with no extra size, the canvas always covers the whole screen,
    // which the sticks' corner anchors depend on.
    screen.anchorMin = {0, 0};
    screen.anchorMax = {1, 1};
    screen.sizeDelta = {0, 0};

    SceneObject& shotsRow = Ui(world, "ShotsRow", &canvas, {400, 48}, {260, 1040});
    SceneObject& enemiesRow = Ui(world, "EnemiesRow", &canvas, {400, 56}, {1660, 1036});
    const DemoHudRows rows = AddDemoHud(world, shotsRow, enemiesRow);
    ShotsUI& shots = rows.shots;
    EnemiesUI& enemies = rows.enemies;
    // The gun and the level manager are given the same ShotsUI, so there is one shots row for both
    // to work with.
    gun->shotsUI = shots;

    LevelManager& level = world.CreateObject("LevelManager").AddComponent<LevelManager>();
    level.levels = levels;
    level.spawnPoints = AddMarkers(world);
    level.shotsUI = shots;
    level.enemiesUI = enemies;
    // The click handlers in this function capture a Ref by value. They run long after the function
    // has returned, when its local variables no longer exist.
    Ref<LevelManager> restart = level;
    for (const char* name : {"WinPanel", "LosePanel"}) {
        // Taken from the first letter, so the two panel names must go on starting differently,
        // with W for the winning one.
        const bool win = name[0] == 'W';
        SceneObject& panel = Ui(world, name, &canvas, {600, 400}, {960, 540});
        Ui(world, std::string(name) + "Title", &panel, {500, 100}, {960, 640}).AddComponent<Text>().text =
            win ? "Level cleared!" : "Out of shots";
        // Both buttons call RestartLevel; only the name and the label depend on the result.
        UiButton(world, win ? "WinRestartButton" : "LoseRestartButton", panel, {960, 440}, win ? "Next level" : "Try again")
            .onClick.Bind([restart] { restart->RestartLevel(); });
        // Hidden from the start, together with its title and button. DescribeShooter tells a won
        // level from a lost one by whether the win panel is active, so a panel left showing would
        // give a wrong answer.
        panel.SetActive(false);
        (win ? level.winPanel : level.losePanel) = panel;
    }

    Ref<GunLaser> fire = *gun;
    UiButton(world, "FireButton", canvas, {1720, 520}, "Fire").onClick.Bind([fire] { fire->Shoot(); });
    Ref<PlayerMovement> jump = movement;
    Button& jumpButton = UiButton(world, "JumpButton", canvas, {1500, 420}, "Jump");
    jumpButton.onClick.Bind([jump] { jump->Jump(); });
    movement.jumpButton = jumpButton;

    GameManager& manager = world.CreateObject("GameManager").AddComponent<GameManager>();
    Ref<GameManager> settings = manager;
    UiButton(world, "ShooterSettingsButton", canvas, {1800, 980}, "Settings").onClick.Bind([settings] {
        settings->OpenSettings();
    });

    AddTutorial(world, canvas);
    AddSticks(world, canvas, movement, *orbit);
}

// Rounds to three significant digits, so 6.9282 prints as 6.93 and 0.0004 as 0.
std::string Vec(Vector3 v) {
    // Float noise near 0 (and -0) prints as 0.
    auto c = [](float f) { return std::fabs(f) < 5e-4f ? 0.0 : static_cast<double>(f); };
    // Ample room: a float takes at most 9 characters in this format, as in -1.23e+38, so three of
    // them with brackets and commas need 33.
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.3g, %.3g, %.3g)", c(v.x), c(v.y), c(v.z));
    return buf;
}

} // namespace

// Makes the level assets once and registers the builder that uses them. The menu entry has to be
// added before CreateFromMenu can be asked for it.
void RegisterShooterScene(World& world) {
    // The project's level assets, made from the editor's menu entry as a designer would.
    world.assets.AddMenuEntry<LevelData>(LevelData::kMenuPath);
    Levels levels;
    // Level 1 gives two shots more than it has enemies; level 2 gives exactly as many. A new row
    // adds a level, and the name follows from the count so far: with one level in the list the
    // next is "Level 2".
    const int numbers[][2] = {{2, 4}, {3, 3}}; // enemies, shots
    for (const auto& n : numbers) {
        auto* level = dynamic_cast<LevelData*>(
            world.assets.CreateFromMenu(LevelData::kMenuPath, "Level " + std::to_string(levels.size() + 1)));
        level->enemyCount = n[0];
        level->playerShots = n[1];
        levels.push_back(level);
    }
    // The list is captured by copy because the builder outlives this function. Each load gets the
    // same LevelData objects, so a change made to one of them at run time would carry over to the
    // next load.
    world.RegisterScene(kBuildIndex, [levels](World& w) { ShooterScene(w, levels); });
}

// Builds one line for the scenario's reports from the live objects, with nothing cached. It reads
// like "level index 0 (...), 2 to kill, 4 shots left, playing; enemies at ...; impacts: none;
// reticle hidden".
std::string DescribeShooter(const World& world) {
    const LevelManager* level = LevelManager::Instance.Get();
    const GunLaser* gun = world.FindObjectOfType<GunLaser>();
    // Both are needed below; another scene may have neither.
    if (!level || !gun) return "no shooter running";
    std::string s = "level index " + std::to_string(level->CurrentLevelIndex());
    if (const LevelData* data = level->currentLevel.Get()) {
        s += " ('" + data->name + "': " + std::to_string(data->enemyCount) + " enemies, " +
             std::to_string(data->playerShots) + " shots)";
    }
    s += ", " + std::to_string(level->EnemiesAlive()) + " to kill, " + std::to_string(gun->shotsLeft) + " shots left, ";
    // gameEnded says only that the level is over, so the win panel decides the result. An ended
    // level without an active win panel counts as lost.
    s += !level->gameEnded ? "playing" : (level->winPanel && level->winPanel->ActiveSelf() ? "won" : "lost");
    std::string enemies;
    std::string impacts;
    // One pass collects both lists, enemies by tag and impacts by object name, as the Enemy and
    // Impact functions set them.
    for (const SceneObject* o : world.Objects()) {
        if (o->tag == "Target") enemies += (enemies.empty() ? "" : ", ") + Vec(o->transform.Position());
        if (o->name == "Impact") {
            const HitImpact* hit = o->GetComponent<HitImpact>();
            // The component, its image and the image's sprite can each be missing; any of these
            // gives "(no picture yet)" while the position is still printed.
            const Image* image = hit ? hit->impactImage.Get() : nullptr;
            impacts += (impacts.empty() ? "" : ", ") + std::string(image && image->sprite ? image->sprite->name : "(no picture yet)") +
                       " at " + Vec(o->transform.Position());
        }
    }
    s += "; enemies at " + (enemies.empty() ? std::string("none") : enemies);
    s += "; impacts: " + (impacts.empty() ? std::string("none") : impacts);
    const SceneObject* reticle = world.Find("ACTIVE_RETICLE");
    s += "; reticle " + (reticle ? "at " + Vec(reticle->transform.Position()) : std::string("hidden"));
    // With no audio manager or no effects source this part is left out altogether, which differs
    // from "effects played 0".
    if (AudioManager::Instance && AudioManager::Instance->sfxSource) {
        const AudioSource& sfx = *AudioManager::Instance->sfxSource;
        s += "; effects played " + std::to_string(sfx.OneShotCount());
        // The check matters because back() on an empty list is undefined.
        if (!sfx.OneShots().empty()) s += ", last '" + sfx.OneShots().back()->name + "'";
    }
    return s;
}

// Tells a key that was never stored from one that holds 0: the first prints "absent", the second
// "0". GetInt alone would return its default of 0 for both.
std::string DescribePreferences(const World& world) {
    const Preferences& prefs = world.Prefs();
    std::string s;
    for (const char* key : {"UnlockedLevel", "Tutorial", "TutoStep", "RemoveAds"}) {
        s += (s.empty() ? "" : ", ") + std::string(key) + " " +
             (prefs.HasKey(key) ? std::to_string(prefs.GetInt(key, 0)) : std::string("absent"));
    }
    return s;
}
