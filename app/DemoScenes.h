#pragma once
// The demo's scene data: the scenes by build index, their objects, fields and bindings.

#include <array>
#include <string>

class EnemiesUI;
class SceneObject;
class ShotsUI;
class TutoManager;
class World;
struct Screen;
struct Time;

struct DemoConfig {
    std::string catalogueOrigin; // "http://host:port" of the catalogue host
};

void RegisterDemoScenes(World& world, const DemoConfig& config);
// The look room (8) and the fortune wheel (9); RegisterDemoScenes registers them too.
void RegisterLookAndWheelScenes(World& world);

// The laser shooter (6), with the "Shooter/Level Data" asset menu entry and the project's two
// levels made from it; RegisterDemoScenes registers it too.
void RegisterShooterScene(World& world);

// A relaunch in the same process: program-wide values go back to their start.
void ResetProgramState();

// The HUD icon templates: a shot icon, and an enemy icon with its hidden check mark.
SceneObject& DemoShotIcon(World& world);
SceneObject& DemoEnemyIcon(World& world);
// The object "Hud" with the two rows' components, each filling its container with the icons.
struct DemoHudRows {
    ShotsUI& shots;
    EnemiesUI& enemies;
};
DemoHudRows AddDemoHud(World& world, SceneObject& shotsRow, SceneObject& enemiesRow);
// The five tutorial panels under "TutoPanels" on `canvas`, inactive, and their manager.
TutoManager& DemoTutorial(World& world, SceneObject& canvas, const std::array<const char*, 5>& texts);

// One-line reports for the scenario's `show`.
std::string DescribeScreen(const Screen& screen);
std::string DescribeClock(const Time& time);
// The category carousel: where its row stands, the item nearest the centre and each item's scale.
std::string DescribeCarousel(const World& world);
// The running shooter level: its numbers and state, the enemies, impacts, reticle and effects.
std::string DescribeShooter(const World& world);
// The preferences the shooter and the ads keep: "UnlockedLevel", "Tutorial", "TutoStep", "RemoveAds".
std::string DescribePreferences(const World& world);
