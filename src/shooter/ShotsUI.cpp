#include "shooter/ShotsUI.h"

#include "shooter/HudRow.h"

void ShotsUI::Setup(int count) {
    World& world = GetWorld();
    SceneObject* parent = hud_row::Clear(*this, container, balloons, "shots");
    if (!parent || !hud_row::CanBuild(*this, balloonPrefab, "shot icon")) return;
    for (int i = 0; i < count; ++i) balloons.push_back(world.Instantiate(balloonPrefab, parent));
}

void ShotsUI::UseShot() {
    if (balloons.empty()) return;
    // An icon destroyed by something else meanwhile only leaves the list.
    if (SceneObject* icon = balloons.back().Get()) GetWorld().Destroy(*icon);
    balloons.pop_back();
}
