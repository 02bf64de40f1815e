#pragma once
// EnemiesUI: the HUD row of enemy icons, one per enemy of the level, ticked from the start
// of the row as enemies die. The level controller builds it at its first frame and ticks
// one icon per kill. Added by the scene data; lives and dies with its scene. Logs only a
// missing container or template, or an icon without an Image (errors).

#include "platform/scene/Component.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

#include <vector>

class EnemiesUI : public Component {
public:
    // Scene-set.
    ObjectTemplate enemyIconPrefab; // the enemy icon; it carries an Image and an EnemyUIIcon
    Ref<Transform> container;       // parent of the enemy icons

    // Destroys every child of `container`, whatever it is, then adds `enemyCount` icons (none
    // when `enemyCount` <= 0) as its children, keeping the template's local placement.
    void Setup(int enemyCount);
    // Ticks the first icon not yet ticked (MarkKilled on its EnemyUIIcon, when it has one)
    // and takes it off the list; the icon stays in the row. Nothing when none is left.
    void EnemyKilled();

private:
    // The image of each enemy icon not yet ticked, in creation order. An icon built without
    // an Image has an empty entry, so each kill still ticks the icon at its place.
    std::vector<Ref<Image>> icons;
};
