#pragma once
// EnemySpawnData: a plain record of an enemy template and a place. Kept for the scene data;
// nothing reads or writes it.

#include "platform/math/Math.h"
#include "platform/scene/World.h"

struct EnemySpawnData {
    ObjectTemplate enemyPrefab; // default none
    Vector3 spawnPosition{};    // default (0, 0, 0)
};
