/*
 * Exercises the two icon rows of the HUD by calling Setup, UseShot and EnemyKilled and then
 * reading the children of the containers. Setup clears a container and fills it from a template
 * function; after that, shots are taken off the end of their row, while kills tick icons from the
 * start and leave them in place. These calls act at once, so no frame is run after SetUp. Nearly
 * all tests also check the error log, since some gaps are to be reported and others passed over in
 * silence.
 */
#include "shooter/EnemiesUI.h"
#include "shooter/EnemyUIIcon.h"
#include "shooter/ShotsUI.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A HUD with a shots row and an enemies row, each container holding a stray label.
class HudTest : public ::testing::Test {
protected:
    TestWorld w;
    ShotsUI* shots = nullptr;
    EnemiesUI* enemies = nullptr;
    SceneObject* shotsRow = nullptr;
    SceneObject* enemiesRow = nullptr;
    // Counts over the whole test and not per Setup, so only the very first icon can come without
    // its ticker.
    int enemyIconsBuilt = 0;
    bool firstIconWithoutTick = false; // the first enemy icon built lacks its EnemyUIIcon

    void SetUp() override {
        SceneObject& canvas = w->CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        shotsRow = &Row(canvas, "ShotsRow");
        enemiesRow = &Row(canvas, "EnemiesRow");
        SceneObject& hud = w->CreateObject("Hud");
        shots = &hud.AddComponent<ShotsUI>();
        shots->container = shotsRow->transform;
        // Position and scale differ from the defaults on purpose: a Setup that lost them while
        // parenting the icon would be noticed.
        shots->balloonPrefab = [](World& world) -> SceneObject& {
            SceneObject& icon = world.CreateObject("ShotIcon");
            icon.AddComponent<RectTransform>().anchoredPosition = {12, 3};
            icon.transform.localScale = {0.5f, 0.5f, 1};
            icon.AddComponent<Image>();
            return icon;
        };
        enemies = &hud.AddComponent<EnemiesUI>();
        enemies->container = enemiesRow->transform;
        // Captures the fixture because EnemyIcon reads and counts in its fields.
        enemies->enemyIconPrefab = [this](World& world) -> SceneObject& { return EnemyIcon(world); };
        w.Frame();
    }

    SceneObject& Row(SceneObject& canvas, const char* name) {
        SceneObject& row = w->CreateObject(name, &canvas);
        row.AddComponent<RectTransform>();
        // A child that no Setup made, to show that a container is cleared of everything and not
        // just of old icons.
        w->CreateObject("Label", &row);
        return row;
    }

    SceneObject& EnemyIcon(World& world) {
        SceneObject& icon = world.CreateObject("EnemyIcon");
        icon.AddComponent<RectTransform>();
        icon.AddComponent<Image>();
        SceneObject& check = world.CreateObject("CheckMark", &icon);
        // Off at first, so an active check mark can only come from a kill.
        check.SetActive(false);
        if (!(firstIconWithoutTick && enemyIconsBuilt == 0)) icon.AddComponent<EnemyUIIcon>().checkMark = check;
        ++enemyIconsBuilt;
        return icon;
    }

    // The children's names of `row`, in order.
    static std::vector<std::string> Names(const SceneObject& row) {
        std::vector<std::string> out;
        for (int i = 0; i < row.ChildCount(); ++i) out.push_back(row.Child(i).name);
        return out;
    }
    // Returns Refs and not pointers, because a Ref tests false once its object is destroyed; a
    // plain pointer could not be asked.
    static std::vector<Ref<SceneObject>> Children(const SceneObject& row) {
        std::vector<Ref<SceneObject>> out;
        for (int i = 0; i < row.ChildCount(); ++i) out.push_back(row.Child(i));
        return out;
    }
    // "x" for a ticked enemy icon, "." for one not ticked, in row order.
    std::string Ticks() const {
        std::string s;
        for (int i = 0; i < enemiesRow->ChildCount(); ++i) {
            SceneObject* check = enemiesRow->Child(i).FindChild("CheckMark");
            // An icon whose check mark is gone reads as not ticked, the same as one still waiting.
            s += check && check->ActiveSelf() ? 'x' : '.';
        }
        return s;
    }
};

TEST_F(HudTest, SetupReplacesEveryChildOfTheContainerKeepingTheTemplatesPlacement) {
    shots->Setup(3);
    EXPECT_EQ(Names(*shotsRow), (std::vector<std::string>{"ShotIcon", "ShotIcon", "ShotIcon"}))
        << "the stray label went too";
    const std::vector<Ref<SceneObject>> first = Children(*shotsRow);
    SceneObject& icon = shotsRow->Child(0);
    EXPECT_EQ(icon.GetComponent<RectTransform>()->anchoredPosition, (Vector2{12, 3}));
    EXPECT_EQ(icon.transform.localScale, (Vector3{0.5f, 0.5f, 1}));

    w->CreateObject("Stray", shotsRow);
    shots->Setup(2);
    EXPECT_EQ(shotsRow->ChildCount(), 2);
    for (const Ref<SceneObject>& old : first) EXPECT_FALSE(old) << "icons of the first Setup are destroyed";
    EXPECT_EQ(w->Find("Stray"), nullptr);

    enemies->Setup(4);
    enemies->EnemyKilled();
    // One icon of the old row was ticked. The next kill ticks the first icon of the new row, so
    // the position in the row starts over with each Setup.
    enemies->Setup(2);
    EXPECT_EQ(Ticks(), "..") << "a rebuilt row starts unticked";
    enemies->EnemyKilled();
    EXPECT_EQ(Ticks(), "x.");
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
}

TEST_F(HudTest, ZeroOrANegativeCountEmptiesTheRowAndAddsNothing) {
    for (int count : {0, -1, -1000}) {
        // Both rows are filled first, so that the count of 0 or less has icons to remove.
        shots->Setup(3);
        enemies->Setup(3);
        shots->Setup(count);
        enemies->Setup(count);
        EXPECT_EQ(shotsRow->ChildCount(), 0) << count;
        EXPECT_EQ(enemiesRow->ChildCount(), 0) << count;
        shots->UseShot(); // nothing left to take
        enemies->EnemyKilled();
    }
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
}

TEST_F(HudTest, ShotsGoFromTheEndOfTheRowAndAnEmptyRowIgnoresMore) {
    // The container holds its label at this point, yet the call takes nothing: UseShot goes by the
    // icons Setup made, not by the children.
    shots->UseShot(); // never set up
    shots->Setup(3);
    const std::vector<Ref<SceneObject>> icons = Children(*shotsRow);
    shots->UseShot();
    EXPECT_TRUE(icons[0] && icons[1]);
    EXPECT_FALSE(icons[2]) << "the last created goes first";
    EXPECT_EQ(shotsRow->ChildCount(), 2);
    // Together with the one above these are five shots for three icons, so the last two find the
    // row empty.
    shots->UseShot();
    shots->UseShot();
    shots->UseShot();
    shots->UseShot();
    EXPECT_EQ(shotsRow->ChildCount(), 0);

    w->CreateObject("Label", shotsRow); // not an icon of the row: UseShot leaves it
    shots->UseShot();
    EXPECT_EQ(shotsRow->ChildCount(), 1);
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
}

TEST_F(HudTest, KillsTickFromTheStartOfTheRowAndTickedIconsStay) {
    enemies->Setup(3);
    EXPECT_EQ(Ticks(), "...");
    enemies->EnemyKilled();
    enemies->EnemyKilled();
    EXPECT_EQ(Ticks(), "xx.");
    EXPECT_EQ(enemiesRow->ChildCount(), 3) << "ticked icons stay in the row";
    enemies->EnemyKilled();
    EXPECT_EQ(Ticks(), "xxx");
    // A fourth kill for three icons is ignored: it neither adds an icon nor starts again at the
    // first.
    enemies->EnemyKilled(); // every icon already ticked
    EXPECT_EQ(Ticks(), "xxx");
    EXPECT_EQ(enemiesRow->ChildCount(), 3);
}

TEST_F(HudTest, AnIconWithoutItsTickerStillTakesItsKill) {
    firstIconWithoutTick = true;
    enemies->Setup(3);
    enemies->EnemyKilled();
    EXPECT_EQ(Ticks(), "...") << "the first kill went to the icon that cannot show it";
    // The first kill used up position 0 although nothing could be shown there, so this one ticks
    // position 1 and the ticks keep step with the kills.
    enemies->EnemyKilled();
    EXPECT_EQ(Ticks(), ".x.");
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
}

TEST_F(HudTest, MissingReferencesAreLoggedAndLeaveTheRowEmpty) {
    // Fills both rows, so the next Setup has old icons to remove before it finds that there is no
    // template.
    shots->Setup(2);
    enemies->Setup(2);

    shots->balloonPrefab = nullptr;
    enemies->enemyIconPrefab = nullptr;
    shots->Setup(2);
    enemies->Setup(2);
    EXPECT_EQ(shotsRow->ChildCount(), 0) << "the old icons still go";
    EXPECT_EQ(enemiesRow->ChildCount(), 0);
    shots->UseShot();
    enemies->EnemyKilled();
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no shot icon template: the row stays empty [ShotsUI on 'Hud', Setup]"), 1);
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no enemy icon template: the row stays empty [EnemiesUI on 'Hud', Setup]"), 1);

    // Two ways to lose a container, a cleared reference and a destroyed object; both are reported
    // as missing.
    shots->container.Reset();
    w->Destroy(*enemiesRow);
    shots->Setup(2);
    enemies->Setup(2);
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no container: the shots row is not built [ShotsUI on 'Hud', Setup]"), 1);
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no container: the enemies row is not built [EnemiesUI on 'Hud', Setup]"), 1);
    EXPECT_EQ(shotsRow->ChildCount(), 0);
}

TEST_F(HudTest, AMissingCheckMarkOrImageIsLoggedAndTheKillsStayInStep) {
    enemies->Setup(3);
    SceneObject& second = enemiesRow->Child(1);
    // The icon keeps its ticker but loses what it would show. Unlike an icon without a ticker,
    // this one logs an error when its kill comes.
    w->Destroy(*second.FindChild("CheckMark"));
    enemies->EnemyKilled();
    enemies->EnemyKilled();
    enemies->EnemyKilled();
    EXPECT_EQ(Ticks(), "x.x") << "the second kill was spent on the icon without a check mark";
    EXPECT_EQ(w.log.Count(LogLevel::Error, "no check mark to show [EnemyUIIcon on 'EnemyIcon', MarkKilled]"), 1);

    w.log.Clear();
    enemies->enemyIconPrefab = [](World& world) -> SceneObject& {
        SceneObject& icon = world.CreateObject("Imageless");
        icon.AddComponent<EnemyUIIcon>().checkMark = world.CreateObject("CheckMark", &icon);
        return icon;
    };
    // Two icons lack their Image but one error is logged, so a long row does not flood the log.
    enemies->Setup(2);
    EXPECT_EQ(w.log.Count(LogLevel::Error, "the enemy icon has no Image"), 1) << "once a Setup";
    enemies->EnemyKilled();
    enemies->EnemyKilled();
    EXPECT_EQ(enemiesRow->ChildCount(), 2);
}

TEST_F(HudTest, IconsDestroyedWithTheirContainerLeaveTheListQuietly) {
    shots->Setup(3);
    enemies->Setup(3);
    w->Destroy(*shotsRow);
    w->Destroy(*enemiesRow);
    // Four rounds for three icons, so the calls go over every dead icon and then past the end of
    // the list.
    for (int i = 0; i < 4; ++i) {
        shots->UseShot();
        enemies->EnemyKilled();
    }
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
}

} // namespace
