#pragma once
// LevelManager: the shooter's level controller. At its first frame it plays the level that
// "UnlockedLevel" names: builds the HUD rows, gives the gun its shots and spawns the level's
// enemies at distinct markers drawn at random. During play it counts the kills the gun
// reports, decides win and loss, shows the win or lose panel and unlocks the next level on a
// win; RestartLevel reloads the scene. Added by the scene data; lives and dies with its
// scene. Every creation registers in LevelManager::Instance: the last wins.
//
//   Called by the gun   EnemyKilled (a hit on a "Target"), CheckLoseCondition (no shots left)
//   Entry points        RestartLevel (restart buttons), LevelFailed
//   Queries             CurrentLevelIndex, EnemiesAlive (for hosts and tests)
//
// Preference (int, explicitly saved): "UnlockedLevel" 0: the index in `levels` of the level
// the next load plays; raised by a win only, never lowered.
//
// Logs at info level "Enemies Left: N", "WIN TRIGGERED", "WIN" and "LOSE". A misbuilt scene
// is logged as an error and the rest of the level goes on: an empty `levels` plays nothing, an
// "UnlockedLevel" past the last level plays the last one again (a warning), a marker without
// an enemy template is passed over for another, and a missing HUD row, panel or gun leaves
// out only what needs it.

#include "platform/scene/Component.h"

#include <vector>

class EnemiesUI;
class LevelData;
class ShotsUI;
class SpawnPoint;

class LevelManager : public Component {
public:
    static constexpr const char* kUnlockedLevelKey = "UnlockedLevel";

    // The last created controller; never cleared, so it tests false once that one is destroyed.
    static inline Ref<LevelManager> Instance;

    std::vector<Ref<LevelData>> levels;   // scene-set: the levels in play order
    Ref<LevelData> currentLevel;          // the level being played; set at the first frame
    std::vector<Ref<SpawnPoint>> spawnPoints; // scene-set: the candidate markers
    Ref<ShotsUI> shotsUI;                 // scene-set: the shots row
    Ref<EnemiesUI> enemiesUI;             // scene-set: the enemies row
    Ref<SceneObject> winPanel;            // scene-set: shown when the level is won
    Ref<SceneObject> losePanel;           // scene-set: shown when the level is lost
    bool gameEnded = false;               // true once won or lost, until the scene reloads

    // Nothing once the level has ended. Otherwise one enemy fewer ("Enemies Left: N"), one
    // icon ticked; at 0 or below "WIN TRIGGERED" and the win.
    void EnemyKilled();
    // The loss, when the level has not ended and an enemy is alive.
    void CheckLoseCondition();
    // The lose sound, always; then, unless the level has ended, "LOSE" and the lose panel.
    void LevelFailed();
    // Time scale back to 1, then the active scene again (at the end of the frame).
    void RestartLevel();

    [[nodiscard]] int CurrentLevelIndex() const { return currentLevelIndex; }
    [[nodiscard]] int EnemiesAlive() const { return enemiesAlive; }

protected:
    void OnCreate() override; // registers in `Instance`
    void OnStart() override;  // the level: rows, shots, enemies

private:
    void SpawnEnemies();
    void LevelCompleted();
    // The index of the level to play for the stored value, within `levels` (see above).
    [[nodiscard]] int LevelToPlay(int unlocked) const;

    int currentLevelIndex = 0;
    int enemiesAlive = 0;
};
