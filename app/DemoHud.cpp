// The HUD pieces that the demo's HUD test scene and its shooter share: the icon templates
// and the tutorial's panels.

#include "DemoScenes.h"

#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shooter/EnemiesUI.h"
#include "shooter/EnemyUIIcon.h"
#include "shooter/ShotsUI.h"
#include "shooter/TutoManager.h"
#include "shooter/TutoPanel.h"

#include <array>
#include <string>

// Builds a new icon at each call, 40 by 40 units, and returns it for the caller to place.
SceneObject& DemoShotIcon(World& world) {
    SceneObject& icon = world.CreateObject("ShotIcon");
    icon.AddComponent<RectTransform>().sizeDelta = {40, 40};
    icon.AddComponent<Image>().color = Color{1.0f, 0.85f, 0.2f, 1.0f};
    return icon;
}

// The check mark is a hidden child of the icon, and EnemyUIIcon gets a reference to it so that the
// mark can be shown later without a search by name.
SceneObject& DemoEnemyIcon(World& world) {
    SceneObject& icon = world.CreateObject("EnemyIcon");
    icon.AddComponent<RectTransform>().sizeDelta = {48, 48};
    icon.AddComponent<Image>().color = Color{0.9f, 0.2f, 0.2f, 1.0f};
    SceneObject& check = world.CreateObject("CheckMark", &icon);
    check.AddComponent<RectTransform>().sizeDelta = {32, 32};
    check.AddComponent<Image>();
    check.SetActive(false);
    icon.AddComponent<EnemyUIIcon>().checkMark = check;
    return icon;
}

// Makes five panels in the order of texts and lists them in that same order, so panelList[2] shows
// texts[2]. The panels hang under the canvas, while the manager is an object of its own and stays
// active when they are hidden.
TutoManager& DemoTutorial(World& world, SceneObject& canvas, const std::array<const char*, 5>& texts) {
    SceneObject& panels = world.CreateObject("TutoPanels", &canvas);
    TutoManager& manager = world.CreateObject("TutoManager").AddComponent<TutoManager>();
    for (int i = 0; i < 5; ++i) {
        SceneObject& panel = world.CreateObject("TutoPanel" + std::to_string(i), &panels);
        RectTransform& rect = panel.AddComponent<RectTransform>();
        rect.sizeDelta = {600, 120};
        // The same position for all five, so two panels shown at once would cover each other.
        rect.SetWorldPosition({960, 860});
        panel.AddComponent<TutoPanel>();
        panel.AddComponent<Text>().text = texts[static_cast<std::size_t>(i)];
        panel.SetActive(false); // what a player sees once the tutorial is finished
        manager.panelList.push_back(panel);
    }
    return manager;
}

// Connects the two counters to rows that the caller has already built. Both components sit on one
// "Hud" object.
DemoHudRows AddDemoHud(World& world, SceneObject& shotsRow, SceneObject& enemiesRow) {
    SceneObject& hud = world.CreateObject("Hud");
    ShotsUI& shots = hud.AddComponent<ShotsUI>();
    // The template is a function, not a finished object: calling it with a World yields a fresh
    // icon. The enemy icons below work the same way.
    shots.balloonPrefab = DemoShotIcon;
    shots.container = shotsRow.transform;
    EnemiesUI& enemies = hud.AddComponent<EnemiesUI>();
    enemies.enemyIconPrefab = DemoEnemyIcon;
    enemies.container = enemiesRow.transform;
    return {shots, enemies};
}
