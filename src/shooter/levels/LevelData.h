#pragma once
// LevelData: the numbers of one shooter level, an asset. Made by the scene data through
// `world.assets` (or the editor's asset menu, entry kMenuPath) and owned by the asset store;
// the level controller lists them in play order.

#include "platform/scene/Asset.h"
#include "platform/scene/Inspector.h"

class LevelData : public Asset {
public:
    // The asset-creation menu entry the app registers for it (AssetStore::AddMenuEntry).
    static constexpr const char* kMenuPath = "Shooter/Level Data";

    int enemyCount = 0;  // default 0: enemies spawned, to kill, and icons in the enemies row
    int playerShots = 0; // default 0: the level's shot budget and icons in the shots row

    void OnInspect(Inspection& i) override {
        i.Field("enemyCount", enemyCount);
        i.Field("playerShots", playerShots);
    }
};
