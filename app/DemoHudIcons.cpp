// The HUD icon templates that the demo's HUD test scene and its shooter share.

#include "DemoScenes.h"

#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shooter/EnemyUIIcon.h"

// The template for one shot. It has no parent yet, so whoever calls this decides which row it
// joins.
SceneObject& DemoShotIcon(World& world) {
    SceneObject& icon = world.CreateObject("ShotIcon");
    icon.AddComponent<RectTransform>().sizeDelta = {40, 40};
    icon.AddComponent<Image>().color = Color{1.0f, 0.85f, 0.2f, 1.0f};
    return icon;
}

// The template for one enemy. The red image is on the root object and the check mark is a separate
// child, so the mark can be switched on or off without touching the icon.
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
