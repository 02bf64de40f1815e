/*
 * Fires a gun in a small loaded level and checks what a press leaves behind: shots, log lines,
 * impacts, the flash of the line, the reticle and the tutorial's saved step. Tests set the
 * fixture's fields first and then call Load, which builds the scene from them, so a changed field
 * needs another Load. Aim turns the gun, and Fire presses and runs a frame, which already advances
 * the flash by one step. Further frames carry the fade on, and Flash condenses the line's state
 * into one short text to compare.
 */
#include "ShooterFixture.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Inspector.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using ::testing::ElementsAre;

// A gun over a level of no enemies: every shot that hits meets the wall at z = 9.5.
class GunLaserTest : public ShooterTest {
protected:
    // An entry is the number of enemies, then the number of shots.
    GunLaserTest() { levels = {{0, 3}}; }

    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    [[nodiscard]] int Impacts() const {
        // Counted by name over the whole World, since an impact has no parent to look under.
        int n = 0;
        for (const SceneObject* o : w.world->Objects()) n += o->name == "Impact";
        return n;
    }
    // "on 0.12 red" or "off 0.03 white": what the line shows.
    std::string Flash() {
        LineRenderer& line = Line();
        char buf[64];
        // Colours are compared exactly, so a blend between red and white would read as "other".
        // The expected texts thereby also state that the line stays red for the whole fade.
        const char* colour = line.startColor == Color{1, 0.2f, 0.2f, 1}     ? "red"
                             : line.startColor == Color::White() ? "white"
                                                                 : "other";
        // Four significant digits hide the float error of the fade, so a computed width near
        // 0.0975 prints as just that.
        std::snprintf(buf, sizeof buf, "%s %.4g %s", line.Enabled() ? "on" : "off",
                      static_cast<double>(line.startWidth), colour);
        // The text reports the start of the line alone; these checks make it hold for the end too,
        // at each call.
        EXPECT_EQ(line.startWidth, line.endWidth);
        EXPECT_EQ(line.startColor, line.endColor);
        return buf;
    }
};

TEST_F(GunLaserTest, TheFirstFrameSetsUpTheLineAndTheGunCarriesItsOwn) {
    Load();
    EXPECT_EQ(w.log.Logged("GunLaser Started"), 1);
    ASSERT_EQ(Gun().Owner().Components().size(), 2u) << "the gun brought its required line renderer";
    LineRenderer& line = Line();
    EXPECT_EQ(line.PositionCount(), 2);
    EXPECT_TRUE(line.useWorldSpace);
    // The resting state: the line off, at its thin width and white. Later tests compare with this
    // same text to say that no flash is running.
    EXPECT_EQ(Flash(), "off 0.03 white");
    ASSERT_TRUE(line.SharedMaterial());
    EXPECT_EQ(line.SharedMaterial()->GetShader().Name(), "Pipeline/Unlit");
    EXPECT_FALSE(w->Find("ACTIVE_RETICLE")) << "no reticle template, no reticle";
}

TEST_F(GunLaserTest, ARefusedPressPlaysTheShootSoundAndDoesNothingElse) {
    struct Case {
        const char* name;
        int shots;
        bool ended;
        bool muzzle;
    };
    // Each case breaks a single condition and meets the other two, so no refusal can hide behind
    // another.
    const Case cases[] = {{"no shots left", 0, false, true}, {"level ended", 3, true, true}, {"no muzzle", 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levels = {{0, c.shots}};
        withMuzzle = c.muzzle;
        Load();
        w.log.Clear();
        Levels().gameEnded = c.ended;
        // Counting from here leaves out sounds played before the two presses.
        const int before = static_cast<int>(Sounds().size());
        Fire();
        Fire();
        EXPECT_EQ(static_cast<int>(Sounds().size()) - before, 2);
        EXPECT_EQ(Sounds().back(), "shoot");
        EXPECT_EQ(Gun().shotsLeft, c.shots);
        EXPECT_EQ(Children("ShotsRow"), c.shots);
        EXPECT_EQ(Impacts(), 0);
        EXPECT_EQ(Flash(), "off 0.03 white");
        EXPECT_TRUE(w.log.Texts(LogLevel::Info).empty()) << "refusals log nothing";
    }
}

TEST_F(GunLaserTest, WithoutAMuzzleItWarnsOnceEveryThreeSecondsOfGameTime) {
    withMuzzle = false;
    Load();
    auto warnings = [&] { return w.log.Logged("Assign Muzzle Point!", LogLevel::Warning); };
    // Runs to a point on the game clock and not for a fixed time, because Load has already used
    // some of it.
    w.Run(2.98 - w->time.time, 0.02); // up to 2.98 s
    EXPECT_EQ(warnings(), 0);
    w.Run(0.04, 0.02); // 3.02 s: the first frame past 3 s
    EXPECT_EQ(warnings(), 1);
    w->time.timeScale = 0;
    w.Run(10, 0.02);
    EXPECT_EQ(warnings(), 1) << "game time stands still";
    w->time.timeScale = 1;
    // From 3.02 s this leads to 6.00 s, where the next warning is not yet due; the two frames
    // after it reach 6.04 s and bring the second one.
    w.Run(2.98, 0.02);
    EXPECT_EQ(warnings(), 1);
    w.Run(0.04, 0.02);
    EXPECT_EQ(warnings(), 2);
}

TEST_F(GunLaserTest, AMissSpendsNothing) {
    struct Case {
        const char* name;
        float pitch;
        LayerMask mask;
    };
    // The first ray climbs at 45 degrees from a height of 1 and is at 10.5 when it reaches the
    // wall's z, so it passes above. The second points straight at the wall, but no layer is in its
    // mask.
    const Case cases[] = {{"over the wall", -45, LayerMask::Layers({kWallLayer, kEnemyLayer})},
                          {"an empty mask", 0, LayerMask::Nothing()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hitLayers = c.mask;
        Load();
        Aim(0, c.pitch);
        w.log.Clear();
        Fire();
        // The press itself is accepted, unlike a refused one, which logs nothing; the shot is
        // spent only once something is hit.
        EXPECT_THAT(w.log.Texts(LogLevel::Info), ElementsAre("Shots Left: 3")) << "the unchanged count, and no more";
        EXPECT_EQ(Gun().shotsLeft, 3);
        EXPECT_EQ(Children("ShotsRow"), 3);
        EXPECT_EQ(Impacts(), 0);
        EXPECT_EQ(Flash(), "off 0.03 white");
        EXPECT_EQ(AdRequests(), 0);
    }
}

TEST_F(GunLaserTest, AHitSpendsAShotLeavesAnImpactAndFlashesFromTheMuzzleToTheHit) {
    // Half a second in frames of 0.125 s gives four equal steps, and both numbers are exact in
    // binary, so the elapsed time carries no rounding.
    fadeDuration = 0.5f;
    Load();
    w.log.Clear();
    Fire(0.125);
    // The order matters: the count is logged before the shot is taken off, which is why it says 3
    // while shotsLeft is 2 afterwards.
    EXPECT_THAT(w.log.Texts(LogLevel::Info),
                ElementsAre("Shots Left: 3", "Hit object is NOT a Target", "Hit: Wall", "🔹 Showing interstitial ad..."));
    EXPECT_EQ(Gun().shotsLeft, 2);
    EXPECT_EQ(Children("ShotsRow"), 2);
    SceneObject* impact = w->Find("Impact");
    ASSERT_TRUE(impact);
    ExpectNear(impact->transform.Position(), {0, 1, 9.5f});
    // The impact faces back from the wall towards the gun.
    ExpectNear(impact->transform.Forward(), {0, 0, -1});
    EXPECT_EQ(impact->Parent(), nullptr);
    // Kept now and looked at a frame later: the impact was made during the shot's frame, so its
    // own first frame is the next one.
    const Ref<Image> picture = impact->GetComponent<HitImpact>()->impactImage;

    ExpectNear(Line().GetPosition(0), {0, 1, 0});
    ExpectNear(Line().GetPosition(1), {0, 1, 9.5f});
    // The width falls from 0.12 to 0.03 over the fade, the first step in the frame of the shot.
    EXPECT_EQ(Flash(), "on 0.0975 red");
    // The width is 0.12 - 0.09 * elapsed / 0.5. At 0.125 s that is 0.0975, now at 0.25 s it is
    // 0.075, then 0.0525 and 0.03.
    w.Frame(0.125);
    EXPECT_EQ(Flash(), "on 0.075 red");
    ASSERT_TRUE(picture->sprite) << "the impact's first frame chose its picture";
    EXPECT_EQ(picture->sprite->name, "scorch") << "the only picture";
    w.Frame(0.125);
    EXPECT_EQ(Flash(), "on 0.0525 red");
    w.Frame(0.125);
    EXPECT_EQ(Flash(), "on 0.03 red");
    // The fourth step reached the final width but left the line on and red; a fifth frame puts it
    // out and restores the white.
    w.Frame(0.125);
    EXPECT_EQ(Flash(), "off 0.03 white");
    Aim(0, -45);
    w.Frame(0.125);
    ExpectNear(Line().GetPosition(1), {0, 1, 9.5f}); // the points stay where the shot put them
}

TEST_F(GunLaserTest, ASecondHitRestartsTheFlashFromItsNewPoints) {
    fadeDuration = 0.5f;
    Load();
    Fire(0.125);
    w.Frame(0.125);
    w.Frame(0.125);
    EXPECT_EQ(Flash(), "on 0.0525 red");
    Aim(45);
    Fire(0.125);
    EXPECT_EQ(Flash(), "on 0.0975 red") << "its elapsed time back at 0";
    // At a yaw of 45 the ray goes as far sideways as forward, so it meets the wall at x = 9.5.
    ExpectNear(Line().GetPosition(1), {9.5f, 1, 9.5f});
    // Three frames take the new flash to its last width. The first flash, had it kept running,
    // would have put the line out in the first of them.
    w.Run(0.375, 0.125);
    EXPECT_EQ(Flash(), "on 0.03 red");
    w.Frame(0.125);
    EXPECT_EQ(Flash(), "off 0.03 white") << "one flash running, not two";
}

TEST_F(GunLaserTest, TimeScaleZeroFreezesARunningFlash) {
    fadeDuration = 0.5f;
    Load();
    Fire(0.125);
    w->time.timeScale = 0;
    w.Run(3, 0.125);
    EXPECT_EQ(Flash(), "on 0.0975 red");
    w->time.timeScale = 1;
    // Four frames: the three widths still due, then the one that puts the line out. The three
    // seconds at time scale 0 took nothing off the fade.
    w.Run(0.5, 0.125);
    EXPECT_EQ(Flash(), "off 0.03 white");
}

TEST_F(GunLaserTest, AFadeOfZeroOrLessShowsNoFlashAndTheSightGoesOn) {
    for (const float fade : {0.0f, -1.0f}) {
        SCOPED_TRACE(fade);
        fadeDuration = fade;
        withReticle = true;
        Load();
        Aim(0, -45); // the reticle off
        w.Frame();
        // Find passes over inactive objects, so a hidden reticle is not found although it still
        // exists.
        ASSERT_FALSE(w->Find("ACTIVE_RETICLE"));
        Aim(0);
        Fire();
        EXPECT_EQ(Flash(), "off 0.03 white");
        ExpectNear(Line().GetPosition(1), {0, 1, 9.5f}); // set, then put out in the same frame
        // The reticle is back in the frame of the shot itself, which a running flash would have
        // prevented.
        EXPECT_TRUE(w->Find("ACTIVE_RETICLE")) << "no flash holds the sight";
    }
}

TEST_F(GunLaserTest, TheReticleFollowsTheAimAndPausesDuringAFlash) {
    withReticle = true;
    Load();
    // The pointer is kept because Find would not return the reticle while it is hidden.
    SceneObject* reticle = w->Find("ACTIVE_RETICLE");
    ASSERT_TRUE(reticle);
    EXPECT_FALSE(w->Find("Reticle")) << "the temporary template is gone";
    EXPECT_EQ(reticle->Parent(), nullptr);
    EXPECT_EQ(reticle->layer, 0);
    EXPECT_EQ(reticle->transform.localScale, (Vector3{0.3f, 0.3f, 0.3f}));
    const SpriteRenderer* sprite = reticle->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sprite && sprite->sprite);
    EXPECT_EQ(sprite->sprite->name, "crosshair");
    EXPECT_EQ(sprite->color, (Color{0, 1, 0, 0.5f}));
    // The wall is at 9.5 and the reticle stands 0.05 in front of it, along the direction it faces.
    ExpectNear(reticle->transform.Position(), {0, 1, 9.45f});
    ExpectNear(reticle->transform.Forward(), {0, 0, -1});

    Aim(0, -45);
    w.Frame();
    EXPECT_FALSE(reticle->ActiveSelf()) << "nothing under the sight";
    Aim(0);
    w.Frame();
    EXPECT_TRUE(reticle->ActiveSelf());
    Fire();
    Aim(0, -45);
    w.Frame();
    EXPECT_TRUE(reticle->ActiveSelf()) << "the flash pauses the sight";
    // Longer than the default fade of 0.15 s, so the flash has ended and the sight is traced
    // again, now over the wall.
    w.Run(0.2);
    EXPECT_FALSE(reticle->ActiveSelf()) << "after the flash the sight goes on";
}

TEST_F(GunLaserTest, AReticleWithoutAnImageShowsNothingAndNoSightShowsNoReticle) {
    withReticle = true;
    Load();
    // Has no effect on the first gun, whose reticle was built during Load; it serves as the
    // template for the second.
    Gun().reticlePrefab = [](World& world) -> SceneObject& { return world.CreateObject("Plain"); };
    // A second gun's first frame builds a second reticle from the plain template.
    SceneObject& other = w->CreateObject("OtherGun");
    GunLaser& plain = other.AddComponent<GunLaser>();
    // All fields are set before the next frame, in which this gun builds its reticle.
    plain.reticlePrefab = Gun().reticlePrefab;
    plain.muzzlePoint = w->Find("Muzzle")->transform;
    plain.hitLayers = hitLayers;
    plain.constantLaserSight = false;
    w.Run(1);
    std::vector<SceneObject*> reticles;
    // Goes through all objects instead of using Find, as the second reticle is inactive and shares
    // its name with the first. The later one comes second in the list.
    for (SceneObject* o : w->Objects()) {
        if (o->name == "ACTIVE_RETICLE") reticles.push_back(o);
    }
    ASSERT_EQ(reticles.size(), 2u);
    // The plain template has no renderer, so the gun adds one; without a picture it keeps the
    // default white.
    const SpriteRenderer* bare = reticles[1]->GetComponent<SpriteRenderer>();
    EXPECT_FALSE(bare->sprite);
    EXPECT_EQ(bare->color, Color::White());
    EXPECT_FALSE(reticles[1]->ActiveSelf()) << "without the constant sight it never shows";
}

TEST_F(GunLaserTest, TheTutorialAdvancesOnHitsAsItsTableSays) {
    struct Case {
        bool target;
        int tutorial;
        int step;
        int stepAfter;
        int tutorialAfter;
    };
    // A target hit at step 2 or 3 goes to step 4 and ends the tutorial. A wall hit moves step 2 to
    // 3 and changes no other step. With the tutorial already ended, neither has an effect.
    const Case cases[] = {
        {true, 0, 0, 0, 0},  {true, 0, 1, 1, 0},  {true, 0, 2, 4, 1},  {true, 0, 3, 4, 1},
        {true, 0, 4, 4, 0},  {true, 0, 7, 7, 0},  {false, 0, 2, 3, 0}, {false, 0, 0, 0, 0},
        {false, 0, 3, 3, 0}, {false, 0, 4, 4, 0}, {true, 1, 2, 2, 1},  {false, 1, 2, 2, 1},
    };
    withTutorial = true;
    levels = {{1, 3}};
    // The enemy stands straight ahead, between gun and wall. A yaw of 30 passes about 2.9 beside
    // it and hits the wall.
    markers = {{0, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target ? "target" : "wall") + " at step " + std::to_string(c.step) + ", tutorial " +
                     std::to_string(c.tutorial));
        w.prefs.SetInt("Tutorial", c.tutorial);
        w.prefs.SetInt("TutoStep", c.step);
        Load();
        Aim(c.target ? 0.0f : 30.0f);
        Fire();
        EXPECT_EQ(w.prefs.GetInt("TutoStep", -1), c.stepAfter);
        EXPECT_EQ(w.prefs.GetInt("Tutorial", -1), c.tutorialAfter);
        if (c.tutorialAfter == 1 && c.tutorial == 0) {
            EXPECT_TRUE(Shown("TutoPanel4")) << "panel 4 shown before the tutorial ends, and it stays";
        }
    }
    // With the key missing, as in a first game, the tutorial counts as not finished.
    w.prefs.DeleteKey("Tutorial");
    w.prefs.SetInt("TutoStep", 2);
    Load();
    Fire(); // the target at step 2: straight to step 4, without step 3
    EXPECT_EQ(w.prefs.GetInt("TutoStep", -1), 4);
    EXPECT_EQ(w.prefs.GetInt("Tutorial", -1), 1);
}

TEST_F(GunLaserTest, WithoutALevelControllerTheShotGoesOnForNoLevel) {
    levels = {{1, 3}};
    Load();
    // Removed after loading, so the gun is complete and loses its level just before the shot. The
    // enemy still goes and the shot is still spent.
    w->Destroy(*w->Find("Level"));
    w.log.Clear();
    Fire();
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no LevelManager: this shot counts for no level"), 1);
    EXPECT_EQ(w.log.Logged("🎯 Target Hit!"), 1);
    EXPECT_EQ(Gun().shotsLeft, 2);
    EXPECT_TRUE(Enemies().empty());
}

TEST_F(GunLaserTest, TheEditorShowsTheFieldsUnderThreeHeadings) {
    Load();
    std::vector<std::string> rows;
    for (const InspectorRow& row : Inspector::List(Gun())) rows.push_back(row.heading + ": " + row.name + " = " + row.value);
    // Rows come in a fixed order and take the last heading before them, which puts shotsUI and
    // shotsLeft under the reticle's heading.
    EXPECT_THAT(rows, ElementsAre("Laser Setup: muzzlePoint = Muzzle", "Laser Setup: maxDistance = 50",
                                  "Laser Setup: hitLayers = layers 8, 9", "Visual Options: constantLaserSight = False",
                                  "Visual Options: hitImpactPrefab = set", "Visual Options: laserFadeDuration = 0.15",
                                  "Reticle Setup: reticlePrefab = None", "Reticle Setup: reticleOffset = 0.05",
                                  "Reticle Setup: shotsUI = Hud", "Reticle Setup: shotsLeft = 3"));
}

} // namespace
