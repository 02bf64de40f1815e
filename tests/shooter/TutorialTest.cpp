/*
 * Runs TutoManager in a simulated World and checks which panel of its list stays active for the
 * step stored in the preferences. A test sets the fixture's counts first and then calls Load(),
 * because the scene function reads them when the scene loads. The manager shows its step in its
 * first frame, so Load() steps one. Shown() turns the panels' states into a string of ones and
 * zeros, one character for each panel. The preferences belong to TestWorld and survive its
 * Reset(), which is how a relaunch is played.
 */
#include "shooter/TutoManager.h"
#include "shooter/TutoPanel.h"

#include "platform/services/Preferences.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Scene 0: a tutorial manager (or two) over five panels, all active as the scene data sets them.
class TutorialTest : public ::testing::Test {
protected:
    TestWorld w;
    int managers = 1;
    int panelCount = 5;
    int emptyEntry = -1; // index of a panelList entry left unset

    void SetUp() override { Register(); }

    // The lambda reads the fields through `this` at load time, so they may still change after
    // SetUp(). A World made by Reset() knows no scenes, so Register() has to run again before the
    // next Load().
    void Register() {
        w->RegisterScene(0, [this](World& world) {
            for (int m = 0; m < managers; ++m) {
                // The second manager's objects get the prefix "B", so Shown("Panels") and
                // Shown("BPanels") tell the two sets apart.
                const std::string prefix = m == 0 ? "" : "B";
                SceneObject& panels = world.CreateObject(prefix + "Panels");
                TutoManager& manager = world.CreateObject(prefix + "TutoManager").AddComponent<TutoManager>();
                for (int i = 0; i < panelCount; ++i) {
                    SceneObject& panel = world.CreateObject(prefix + "Panel" + std::to_string(i), &panels);
                    panel.AddComponent<TutoPanel>();
                    // An unset entry keeps its place in the list: with emptyEntry 2, Panel2 exists
                    // in the scene, index 2 is empty, and indices 3 and 4 still match their
                    // panels.
                    manager.panelList.push_back(i == emptyEntry ? Ref<SceneObject>() : Ref<SceneObject>(panel));
                }
            }
        });
    }
    void Load() {
        w->LoadSceneNow(0);
        w.Frame();
    }
    // The panels under `parent`: "1" active, "0" inactive, in order.
    std::string Shown(const char* parent = "Panels") {
        std::string s;
        for (SceneObject* o : w->Objects()) {
            if (o->Parent() && o->Parent()->name == parent) s += o->ActiveSelf() ? '1' : '0';
        }
        return s;
    }
    int Step() { return w.prefs.GetInt("TutoStep", -1); }
};

TEST_F(TutorialTest, AFreshInstallShowsPanelZeroAndTheStepsGoInOrder) {
    w->LoadSceneNow(0);
    EXPECT_EQ(Shown(), "11111") << "before the first frame: the scene data's state";
    w.Frame();
    EXPECT_EQ(Shown(), "10000");
    EXPECT_FALSE(w.prefs.HasKey("TutoStep")) << "showing writes nothing";

    // Indexed by step; entry 0 only fills the place, since the loop starts at 1.
    const char* expected[] = {"", "01000", "00100", "00010", "00001"};
    for (int step = 1; step <= 4; ++step) {
        TutoManager::instance->NextStep(step);
        EXPECT_EQ(Step(), step);
        EXPECT_EQ(Shown(), expected[step]) << step;
    }
    TutoManager::instance->NextStep(2); // no order test here: the callers make the order
    EXPECT_EQ(Shown(), "00100");
    EXPECT_EQ(w.prefs.GetInt("Tutorial", 0), 0) << "the manager never finishes the tutorial itself";
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
}

TEST_F(TutorialTest, AReloadOrARelaunchResumesAtTheStoredStep) {
    Load();
    TutoManager::instance->NextStep(1);
    TutoManager::instance->NextStep(2);
    // A Ref to the first manager, kept to show that it tests false once the reload has destroyed
    // its target.
    const Ref<TutoManager> old = TutoManager::instance;

    w->LoadScene(0);
    w.Frame(); // the reload at the end of this frame
    w.Frame(); // the new manager's first frame
    EXPECT_FALSE(old);
    ASSERT_TRUE(TutoManager::instance) << "the new manager registered";
    EXPECT_EQ(Shown(), "00100");

    w.Reset(); // a relaunch: the preferences stay
    // The static slot outlives the World, so it must test false here although nothing has
    // registered since the destruction.
    EXPECT_FALSE(TutoManager::instance) << "the slot holds the destroyed manager";
    Register();
    Load();
    EXPECT_EQ(Shown(), "00100");
}

TEST_F(TutorialTest, OnceFinishedThePanelsAreLeftAsTheyAre) {
    Load();
    // The order matters: with "Tutorial" already written, NextStep(4) would store the step but
    // leave panel 0 showing.
    TutoManager::instance->NextStep(4);
    w.prefs.SetInt("Tutorial", 1); // the finishing shot's write, right after NextStep(4)
    EXPECT_EQ(Shown(), "00001");

    TutoManager::instance->ShowTuto();
    EXPECT_EQ(Shown(), "00001") << "panel 4 stays for the rest of the scene";
    TutoManager::instance->NextStep(1);
    EXPECT_EQ(Step(), 1) << "NextStep still stores the step";
    EXPECT_EQ(Shown(), "00001") << "but shows and hides nothing";

    w->LoadScene(0);
    w.Frame();
    w.Frame();
    EXPECT_EQ(Shown(), "11111") << "the next scene start keeps the scene data's states";

    w.prefs.SetInt("Tutorial", 2); // anything but 0
    TutoManager::instance->NextStep(0);
    EXPECT_EQ(Shown(), "11111");
}

// Both managers read the same "TutoStep" key in their first frame, so both show panel 3, while
// `instance` can name just one of them.
TEST_F(TutorialTest, TwoManagersEachShowTheirStoredStepAndTheLastCreatedHoldsTheSlot) {
    managers = 2;
    w.prefs.SetInt("TutoStep", 3);
    Load();
    EXPECT_EQ(Shown("Panels"), "00010");
    EXPECT_EQ(Shown("BPanels"), "00010");
    ASSERT_TRUE(TutoManager::instance);
    EXPECT_EQ(TutoManager::instance->Owner().name, "BTutoManager");

    TutoManager::instance->NextStep(4);
    EXPECT_EQ(Shown("BPanels"), "00001");
    EXPECT_EQ(Shown("Panels"), "00010") << "a later step reaches only the last created";
}

TEST_F(TutorialTest, APanelListWithGapsHidesWhatItHasAndLogsTheMissingStepOnce) {
    struct Case {
        int panels;
        int emptyEntry;
        int step;
        const char* shown;
        const char* error; // empty: none
    };
    // The row {5, 2, 3} gives "00110": panels 0, 1 and 4 are hidden, panel 3 is shown, and Panel2
    // keeps the active state it had in the scene.
    const Case cases[] = {
        // Panel2 is not in the list: the manager never touches it.
        {5, 2, 2, "00100", "no tutorial panel for step 2"},
        {5, 2, 3, "00110", ""},
        {3, -1, 4, "000", "no tutorial panel for step 4"},
        {0, -1, 0, "", "no tutorial panel for step 0"},
        {5, -1, 7, "00000", "no tutorial panel for step 7"},
        {5, -1, -1, "00000", "no tutorial panel for step -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("panels " + std::to_string(c.panels) + ", step " + std::to_string(c.step));
        // The World is replaced first; the step, the counts and the scene must then all be in
        // place before Load() runs the manager's first frame.
        w.Reset();
        w.prefs.SetInt("TutoStep", c.step);
        panelCount = c.panels;
        emptyEntry = c.emptyEntry;
        Register();
        Load();
        EXPECT_EQ(Shown(), c.shown);
        TutoManager::instance->ShowTuto(); // again: logged once
        const std::string error = c.error;
        // This counts errors by the method's tag, whatever their words, so a second error with
        // another text would fail the row too.
        EXPECT_EQ(w.log.Count(LogLevel::Error, "[TutoManager on 'TutoManager', ShowTuto]"), error.empty() ? 0 : 1);
        if (!error.empty()) {
            EXPECT_EQ(w.log.Count(LogLevel::Error, error), 1);
        }
        // The log outlives Reset(), so lines left here would be counted in the next row.
        w.log.Clear();
    }
}

} // namespace
