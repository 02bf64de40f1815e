/*
 * Plays whole levels in the fixture's scene and checks the outcome in the level controller, the
 * HUD rows, the panels, the stored "UnlockedLevel" value, the sounds and the log. Tests change the
 * fixture's settings first, then call Load, which builds the scene and runs a frame, then Fire,
 * which clicks the button and runs another. The stored value picks the level at load, and a win
 * may raise it for the next load. Log lines and stored values outlast a load, so tests that load
 * repeatedly clear them, overwrite them or compare against an earlier count.
 */
#include "ShooterFixture.h"

#include "backends/SimulatedAdService.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

using LevelFlowTest = ShooterTest;

// Copies the positions out, in the order given, so that they can be counted and matched by value
// against the markers.
std::vector<Vector3> Positions(const std::vector<SceneObject*>& objects) {
    std::vector<Vector3> out;
    for (const SceneObject* o : objects) out.push_back(o->transform.Position());
    return out;
}

// With the default two levels the playable indices are 0 and 1. Stored 2 and 9 both end at 1, -2
// ends at 0, and each of these logs one warning; an absent key plays level 0 silently.
TEST_F(LevelFlowTest, TheStoredLevelIsPlayedAndOnePastTheListPlaysTheLastAgain) {
    struct Case {
        std::optional<int> stored;
        int played;
        bool warned;
    };
    const Case cases[] = {
        {std::nullopt, 0, false}, {0, 0, false}, {1, 1, false}, {2, 1, true}, {9, 1, true}, {-2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // The stored value survives from the previous case, so it has to go before the "absent"
        // state or a new number is set up.
        w.prefs.DeleteKey("UnlockedLevel");
        if (c.stored) w.prefs.SetInt("UnlockedLevel", *c.stored);
        w.log.Clear();
        Load();
        EXPECT_EQ(Levels().CurrentLevelIndex(), c.played);
        EXPECT_TRUE(Levels().currentLevel == levelAssets[static_cast<std::size_t>(c.played)].Get());
        const Level& level = levels[static_cast<std::size_t>(c.played)];
        EXPECT_EQ(Gun().shotsLeft, level.shots);
        EXPECT_EQ(Children("ShotsRow"), level.shots);
        EXPECT_EQ(Children("EnemiesRow"), level.enemies);
        EXPECT_EQ(Levels().EnemiesAlive(), level.enemies);
        // Level 1 asks for three enemies but the fixture has two markers: min(3, 2) = 2 stand in
        // the scene, while the HUD row and the alive count still say 3.
        EXPECT_EQ(static_cast<int>(Enemies().size()), std::min<int>(level.enemies, 2));
        // The two warnings are added up, so a corrected index must log exactly one of them, and a
        // valid index neither.
        EXPECT_EQ(w.log.Count(LogLevel::Warning, "past the last level") + w.log.Count(LogLevel::Warning, "is not a level"),
                  c.warned ? 1 : 0);
        EXPECT_EQ(w.prefs.HasKey("UnlockedLevel"), c.stored.has_value()) << "playing writes nothing";
        EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
    }
}

// Runs eight seeds for each enemy count, because one lucky draw could hide a marker used twice.
// Two enemies leave one of the three markers free; three must fill them all, in whatever order.
TEST_F(LevelFlowTest, EnemiesTakeDistinctMarkersAndTheSceneListStays) {
    markers = {{-2, 1, 5}, {0, 1, 6}, {2, 1, 7}};
    for (const int enemies : {2, 3}) {
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("enemies " + std::to_string(enemies) + ", seed " + std::to_string(seed));
            levels = {{enemies, 3}};
            w->random.Seed(seed);
            Load();
            const std::vector<Vector3> at = Positions(Enemies());
            ASSERT_EQ(static_cast<int>(at.size()), enemies);
            for (const Vector3& p : at) {
                EXPECT_EQ(std::count(at.begin(), at.end(), p), 1) << "one enemy a marker";
                EXPECT_NE(std::find(markers.begin(), markers.end(), p), markers.end());
            }
            if (enemies == 3) {
                EXPECT_THAT(at, UnorderedElementsAreArray(markers));
            }
            // Drawing markers must not consume the controller's own list, which still holds all
            // three after the spawn.
            EXPECT_EQ(Levels().spawnPoints.size(), 3u);
        }
    }
}

// Three enemies on two markers leave one that is counted but never stands. Two shots bring the
// count from 3 to 1, the third finds just the wall, and the fourth spends the last shot with one
// enemy still counted, which is the losing condition. Nothing is saved on a loss.
TEST_F(LevelFlowTest, MoreEnemiesThanMarkersCannotBeWonAndEndInALoss) {
    levels = {{3, 4}};
    Load();
    EXPECT_EQ(Enemies().size(), 2u) << "one enemy a marker";
    EXPECT_EQ(Levels().EnemiesAlive(), 3);
    EXPECT_EQ(Children("EnemiesRow"), 3);

    Fire();
    Fire();
    EXPECT_EQ(w.log.Logged("Enemies Left: 1"), 1);
    EXPECT_TRUE(Enemies().empty());
    EXPECT_FALSE(Levels().gameEnded);
    Fire(); // the wall
    EXPECT_FALSE(Levels().gameEnded);
    Fire(); // the last shot
    EXPECT_TRUE(Levels().gameEnded);
    EXPECT_TRUE(Shown("LosePanel"));
    EXPECT_FALSE(Shown("WinPanel"));
    EXPECT_EQ(w.log.Logged("LOSE"), 1);
    EXPECT_EQ(w.log.Logged("WIN"), 0);
    EXPECT_THAT(Sounds(), ElementsAre("shoot", "shoot", "shoot", "shoot", "lose"));
    EXPECT_EQ(w.prefs.SaveCount(), 0);
}

// Starting with no enemies must not count as having killed them all, and running out of shots is
// no loss either, so the level stays open after both shots.
TEST_F(LevelFlowTest, ALevelOfNoEnemiesIsNeitherWonNorLost) {
    levels = {{0, 2}};
    Load();
    EXPECT_TRUE(Enemies().empty());
    EXPECT_EQ(Children("EnemiesRow"), 0);
    EXPECT_FALSE(Levels().gameEnded);
    Fire();
    Fire();
    EXPECT_EQ(Gun().shotsLeft, 0);
    EXPECT_FALSE(Levels().gameEnded) << "the lose test needs an enemy alive";
    EXPECT_FALSE(Shown("WinPanel"));
    EXPECT_FALSE(Shown("LosePanel"));
    EXPECT_EQ(w.log.Logged("LOSE") + w.log.Logged("WIN"), 0);
}

TEST_F(LevelFlowTest, TheShotThatKillsTheLastEnemyWithTheLastShotWins) {
    levels = {{2, 2}, {3, 3}};
    Load();
    Fire();
    EXPECT_EQ(w.log.Logged("Enemies Left: 1"), 1);
    // The first child of the row is the first enemy's icon, and that icon's first child is its
    // check mark, which the fixture creates switched off.
    EXPECT_EQ(w->Find("EnemiesRow")->Child(0).Child(0).ActiveSelf(), true) << "the first icon ticked";
    Fire();
    EXPECT_TRUE(Levels().gameEnded);
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_FALSE(Shown("LosePanel")) << "the win came before the lose test";
    const std::vector<std::string> info = w.log.Texts(LogLevel::Info);
    const auto at = std::find(info.begin(), info.end(), "Enemies Left: 0");
    ASSERT_NE(at, info.end());
    // The end of the range is capped at the end of the log, so a missing line fails the comparison
    // instead of reading past the vector.
    EXPECT_THAT(std::vector<std::string>(at, std::min(at + 3, info.end())),
                ElementsAre("Enemies Left: 0", "WIN TRIGGERED", "WIN"));
    EXPECT_EQ(w.log.Logged("LOSE"), 0);
    EXPECT_THAT(Sounds(), ElementsAre("shoot", "shoot", "win")) << "the win sound plays inside the second shot";
    EXPECT_EQ(AdRequests(), 2) << "an interstitial after the winning shot too";
    EXPECT_EQ(w.prefs.GetInt("UnlockedLevel", -1), 1);
    EXPECT_EQ(w.prefs.SaveCount(), 1);

    // The level is already won here. The late calls check that the end is final: no lose panel, no
    // "LOSE" line, and no third "Enemies Left" line after those for 1 and 0.
    Levels().LevelFailed();
    EXPECT_EQ(Sounds().back(), "lose") << "a failed call on an ended level plays the lose sound";
    EXPECT_EQ(w.log.Logged("LOSE"), 0);
    EXPECT_FALSE(Shown("LosePanel"));
    Levels().EnemyKilled();
    EXPECT_EQ(w.log.Count(LogLevel::Info, "Enemies Left"), 2) << "kills after the end count nothing";
}

// A win on level n stores n + 1 unless the stored value has reached that already. Stored 2 plays
// level 1, whose win would give 2 again: no save. Stored 0 raised to 5 during play beats the 1 a
// win would give: no save. Stored 1 becomes 2 with one save.
TEST_F(LevelFlowTest, AWinWritesNothingWhenTheStoredLevelIsAlreadyPastIt) {
    struct Case {
        int storedAtStart;
        int storedDuringPlay; // -1: left alone
        int expected;
    };
    // Level 1 is the last: the replay after the last win; or a value raised meanwhile.
    const Case cases[] = {{2, -1, 2}, {0, 5, 5}, {1, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedAtStart);
        levels = {{1, 2}, {1, 2}};
        w.prefs.SetInt("UnlockedLevel", c.storedAtStart);
        Load();
        if (c.storedDuringPlay >= 0) w.prefs.SetInt("UnlockedLevel", c.storedDuringPlay);
        // Taken just before the shot, so that the difference below covers this win alone and not
        // saves from earlier cases.
        const int saves = w.prefs.SaveCount();
        Fire();
        EXPECT_TRUE(Shown("WinPanel"));
        EXPECT_EQ(w.prefs.GetInt("UnlockedLevel", -1), c.expected);
        EXPECT_EQ(w.prefs.SaveCount() - saves, c.expected == c.storedDuringPlay || c.expected == c.storedAtStart ? 0 : 1);
    }
}

TEST_F(LevelFlowTest, ARestartReloadsAtTimeScaleOneAndPlaysTheUnlockedLevel) {
    levels = {{1, 2}, {2, 1}};
    Load();
    Fire(); // the win: level 1 unlocked
    // Keeps a handle to the first controller; it turns false once the reload has destroyed that
    // object, which proves the scene was really rebuilt.
    const Ref<LevelManager> old = LevelManager::Instance;
    w->time.timeScale = 0; // an interstitial on screen
    // The call merely asks for the reload. One frame carries it out at its end, and a second is
    // needed before the new controller has chosen its level, so checks on the new scene wait for
    // both.
    Levels().RestartLevel();
    w.Frame(); // the reload at its end
    EXPECT_FALSE(old);
    EXPECT_EQ(w->time.timeScale, 1.0f);
    w.Frame(); // the new scene's first frame
    ASSERT_TRUE(LevelManager::Instance);
    EXPECT_EQ(Levels().CurrentLevelIndex(), 1);
    EXPECT_FALSE(Levels().gameEnded);
    EXPECT_FALSE(Shown("WinPanel"));
    EXPECT_EQ(Gun().shotsLeft, 1);
    EXPECT_EQ(Enemies().size(), 2u);

    // Level 1 has two enemies and a single shot, so even a hit leaves one alive and loses.
    Fire(); // one kill with the only shot: lost
    EXPECT_TRUE(Shown("LosePanel"));
    Levels().RestartLevel();
    w.Frame();
    w.Frame();
    EXPECT_EQ(Levels().CurrentLevelIndex(), 1) << "a loss plays the same level again";
    EXPECT_EQ(w.prefs.GetInt("UnlockedLevel", -1), 1);
}

TEST_F(LevelFlowTest, AMisbuiltSceneLogsWhatIsMissingAndPlaysOn) {
    // No levels at all: nothing is played, the gun has no shots.
    levels = {};
    Load();
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no levels: nothing is played"), 1);
    EXPECT_TRUE(Enemies().empty());
    Fire();
    EXPECT_EQ(w.log.Count(LogLevel::Info, "Shots Left"), 0);

    // A marker without a template is passed over: the enemy goes to the other marker.
    w.log.Clear();
    levels = {{1, 2}};
    markerWithoutTemplate = 0;
    // Fixes the draw so that each run behaves alike. The checks hold for either order: Marker0 may
    // be drawn first and passed over, logging one error, or never be drawn, logging none.
    w->random.Seed(3);
    Load();
    const std::vector<Vector3> at = Positions(Enemies());
    EXPECT_THAT(at, ElementsAre(markers[1]));
    EXPECT_LE(w.log.Count(LogLevel::Error, "the spawn marker 'Marker0' has no enemy template"), 1);

    // Both markers drawn, one of them empty: one enemy, and the level counts two.
    w.log.Clear();
    levels = {{2, 2}};
    Load();
    EXPECT_EQ(Enemies().size(), 1u);
    EXPECT_EQ(w.log.Count(LogLevel::Error, "the spawn marker 'Marker0' has no enemy template: passed over"), 1);
    EXPECT_EQ(Levels().EnemiesAlive(), 2);
    markerWithoutTemplate = -1;

    // No gun: the rows are built all the same.
    w.log.Clear();
    // The fire button is built together with the gun, so this part must not call Fire.
    withGun = false;
    Load();
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no active GunLaser in the scene"), 1);
    EXPECT_EQ(Children("ShotsRow"), 2);
    EXPECT_EQ(Children("EnemiesRow"), 2);
    withGun = true;

    // No shots row: the shot and its kill go on.
    w.log.Clear();
    withShotsRow = false;
    Load();
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no shots row"), 1);
    Fire();
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no shots row: the spent shot shows on no HUD"), 1);
    EXPECT_EQ(Levels().EnemiesAlive(), 1);
    EXPECT_EQ(Gun().shotsLeft, 1);
}

TEST_F(LevelFlowTest, TheGameManagerMovesTheBannerToTheBottomCentreAndOpensTheSettings) {
    levels = {{0, 1}};
    withGameManager = true;
    Load();
    const auto& ads = w.ads.Ads();
    // Searches from the newest ad backwards and skips released ones, so the banner found is the
    // latest still alive, not one that was replaced.
    const auto banner = std::find_if(ads.rbegin(), ads.rend(), [](const SimulatedAdService::AdRecord& r) {
        return r.format == SimulatedAdService::Format::Banner && !r.released;
    });
    ASSERT_NE(banner, ads.rend());
    ASSERT_TRUE(banner->position.has_value());
    EXPECT_EQ(*banner->position, BannerPosition::BottomCenter);
    EXPECT_FALSE(w->Find("AudioPanel"));
    w->FindObjectOfType<GameManager>()->OpenSettings();
    EXPECT_TRUE(w->Find("AudioPanel")) << "the settings panel is shown";

    // Without the services, neither does anything, and nothing is logged.
    w.Reset();
    // Clearing after the reset leaves the log to the lone manager, whose first frame and two
    // direct calls must add no line.
    w.log.Clear();
    World& bare = *w;
    GameManager& lone = bare.CreateObject("GameManager").AddComponent<GameManager>();
    w.Frame();
    lone.OpenSettings();
    lone.Init();
    EXPECT_TRUE(w.log.lines.empty());
}

} // namespace
