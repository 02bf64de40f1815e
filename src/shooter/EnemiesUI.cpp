/*
 * Keeps a queue of icon images: Setup fills it in creation order, and EnemyKilled marks the front
 * one and drops it.
 */
#include "shooter/EnemiesUI.h"

#include "shooter/EnemyUIIcon.h"
#include "shooter/HudRow.h"

void EnemiesUI::Setup(int enemyCount) {
    World& world = GetWorld();
    SceneObject* parent = hud_row::Clear(*this, container, icons, "enemies");
    if (!parent || !hud_row::CanBuild(*this, enemyIconPrefab, "enemy icon")) return;
    // One flag for the whole loop, so a template without an Image logs a single error, not one per
    // icon.
    bool imageless = false;
    for (int i = 0; i < enemyCount; ++i) {
        SceneObject& icon = world.Instantiate(enemyIconPrefab, parent);
        Image* image = icon.GetComponent<Image>();
        imageless = imageless || !image;
        icons.push_back(image);
    }
    if (imageless) world.ReportError(this, "Setup", "the enemy icon has no Image: its kills tick nothing");
}

void EnemiesUI::EnemyKilled() {
    if (icons.empty()) return;
    if (Image* image = icons.front().Get()) {
        if (EnemyUIIcon* icon = image->GetComponent<EnemyUIIcon>()) icon->MarkKilled();
    }
    icons.erase(icons.begin());
}
