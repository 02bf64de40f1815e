#pragma once
// SpawnPoint: a marker where the level controller may spawn one enemy, at the marker's world
// position and rotation. Added by the scene data; destroyed with its object. No behaviour.

#include "platform/scene/Component.h"
#include "platform/scene/World.h"

class SpawnPoint : public Component {
public:
    ObjectTemplate enemyPrefab; // scene-set: the enemy spawned at this marker
};
