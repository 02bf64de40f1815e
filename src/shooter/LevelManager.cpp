/*
 * Runs one level from load to win or loss. OnStart picks the level from the saved index and hands
 * its numbers to the HUD rows, the gun and the spawner. After that the gun drives it: each kill
 * lowers enemiesAlive, reaching 0 wins and may raise the saved index, and spending the last shot
 * with an enemy left loses. Either end sets gameEnded, which blocks further kills and the opposite
 * result until RestartLevel loads the scene again.
 */
#include "shooter/LevelManager.h"

#include "core/AudioManager.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"
#include "shooter/EnemiesUI.h"
#include "shooter/GunLaser.h"
#include "shooter/ShotsUI.h"
#include "shooter/SpawnPoint.h"
#include "shooter/levels/LevelData.h"

#include <string>

void LevelManager::OnCreate() { Instance = this; }

// `levels` must not be empty, or the last index would be -1; OnStart checks that first. With three
// levels, a stored 3 gives 2, -1 gives 0 and 1 stays 1.
int LevelManager::LevelToPlay(int unlocked) const {
    const int last = static_cast<int>(levels.size()) - 1;
    if (unlocked > last) {
        // Every level is won: the reload after the last win plays the last one again, and
        // the stored value stays as it is (it never goes down).
        GetWorld().log.Warning("UnlockedLevel " + std::to_string(unlocked) + " is past the last level (index " +
                               std::to_string(last) + "): playing it again");
        return last;
    }
    if (unlocked < 0) {
        GetWorld().log.Warning("UnlockedLevel " + std::to_string(unlocked) + " is not a level: playing level 0");
        return 0;
    }
    return unlocked;
}

void LevelManager::OnStart() {
    World& world = GetWorld();
    if (levels.empty()) {
        world.ReportError(this, "Start", "no levels: nothing is played");
        return;
    }
    currentLevelIndex = LevelToPlay(world.Prefs().GetInt(kUnlockedLevelKey, 0));
    currentLevel = levels[static_cast<std::size_t>(currentLevelIndex)];
    if (!currentLevel) {
        const std::string what = "level " + std::to_string(currentLevelIndex) + " has no LevelData: nothing is played";
        world.ReportError(this, "Start", what.c_str());
        return;
    }
    const LevelData& level = *currentLevel;
    enemiesAlive = level.enemyCount;
    if (shotsUI) {
        shotsUI->Setup(level.playerShots);
    } else {
        world.ReportError(this, "Start", "no shots row: the level's shots show on no HUD");
    }
    if (GunLaser* gun = world.FindObjectOfType<GunLaser>()) {
        gun->shotsLeft = level.playerShots;
    } else {
        world.ReportError(this, "Start", "no active GunLaser in the scene: nothing can be shot");
    }
    // currentLevel must be set by now: SpawnEnemies reads it without a test.
    SpawnEnemies();
    if (enemiesUI) {
        enemiesUI->Setup(level.enemyCount);
    } else {
        world.ReportError(this, "Start", "no enemies row: the level's enemies show on no HUD");
    }
}

// Draws markers without replacement until enemyCount enemies are placed or no marker is left. Only
// a real spawn counts: for 2 enemies and 3 markers, one lacking a template, the other two are both
// used.
void LevelManager::SpawnEnemies() {
    World& world = GetWorld();
    std::vector<Ref<SpawnPoint>> open = spawnPoints; // the scene's list stays as it is
    for (int spawned = 0; spawned < currentLevel->enemyCount && !open.empty();) {
        const int k = world.random.Below(static_cast<int>(open.size()));
        const SpawnPoint* marker = open[static_cast<std::size_t>(k)].Get();
        // Removed before the checks, so an entry that cannot spawn is not drawn again and the loop
        // ends. `marker` points at the component, not at the list entry, so the erase leaves it
        // valid.
        open.erase(open.begin() + k);
        // A marker that cannot spawn is passed over: the enemy goes to another one.
        if (!marker) {
            world.ReportError(this, "SpawnEnemies", "a spawn marker is missing: passed over");
            continue;
        }
        if (!marker->enemyPrefab) {
            const std::string what = "the spawn marker '" + marker->Owner().name + "' has no enemy template: passed over";
            world.ReportError(this, "SpawnEnemies", what.c_str());
            continue;
        }
        const Transform& at = marker->Owner().transform;
        world.Instantiate(marker->enemyPrefab, at.Position(), at.Rotation());
        ++spawned;
    }
}

void LevelManager::EnemyKilled() {
    if (gameEnded) return;
    World& world = GetWorld();
    --enemiesAlive;
    world.log.Info("Enemies Left: " + std::to_string(enemiesAlive));
    if (enemiesUI) {
        enemiesUI->EnemyKilled();
    } else {
        world.ReportError(this, "EnemyKilled", "no enemies row: the kill ticks no icon");
    }
    if (enemiesAlive <= 0) {
        world.log.Info("WIN TRIGGERED");
        LevelCompleted();
    }
}

void LevelManager::LevelCompleted() {
    World& world = GetWorld();
    if (AudioManager::Instance) AudioManager::Instance->WinClick();
    // Set before control returns to the gun, whose later CheckLoseCondition for the same shot must
    // find the level ended.
    gameEnded = true;
    world.log.Info("WIN");
    if (winPanel) {
        winPanel->SetActive(true);
    } else {
        world.ReportError(this, "LevelCompleted", "no win panel to show");
    }
    Preferences& prefs = world.Prefs();
    const int next = currentLevelIndex + 1;
    // Replaying the last of three levels gives next = 3 against a stored 3, so nothing is written.
    // A stored -1 plays level 0, and its win writes 1.
    if (prefs.GetInt(kUnlockedLevelKey, 0) < next) {
        prefs.SetInt(kUnlockedLevelKey, next);
        if (!prefs.Save()) world.log.Warning("the unlocked level could not be saved now; it is kept and saved later");
    }
}

void LevelManager::LevelFailed() {
    World& world = GetWorld();
    if (AudioManager::Instance) AudioManager::Instance->PlayLose();
    if (gameEnded) return;
    world.log.Info("LOSE");
    gameEnded = true;
    if (losePanel) {
        losePanel->SetActive(true);
    } else {
        world.ReportError(this, "LevelFailed", "no lose panel to show");
    }
}

void LevelManager::CheckLoseCondition() {
    if (!gameEnded && enemiesAlive >= 1) LevelFailed();
}

void LevelManager::RestartLevel() {
    World& world = GetWorld();
    world.time.timeScale = 1;
    world.LoadScene(world.ActiveSceneIndex());
}
