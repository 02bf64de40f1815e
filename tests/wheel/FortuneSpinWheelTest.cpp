/*
 * Drives the wheel through simulated frames in a test world and checks its spin, the segment it
 * wins, the reward sequence and the fields the editor lists; a last test checks a separate spinner
 * component. Build wires a complete six-segment wheel and runs its first frame, StopAt forces a
 * stop at a chosen angle, and the tests then advance time and read the wheel's fields directly. A
 * case loop that needs a fresh wheel must call Reset, Build and StopAt in that order.
 */
#include "wheel/FortuneSpinWheel.h"
#include "wheel/Spin.h"

#include "platform/scene/Inspector.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "support/TestTexture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using FortuneSpinWheel::RewardData;
using Wheel = FortuneSpinWheel::FortuneSpinWheel;

class FortuneSpinWheelTest : public ::testing::Test {
protected:
    // A wheel of six segments; `types` and `counts` give each segment's reward.
    void Build(std::vector<std::string> types = {"coin", "gem", "nothing", "coin", "Nothing", "gem"},
               std::vector<int> counts = {10, 0, 5, -1, 20, 1}) {
        // Both vectors need at least six entries, since the loop indexes them unchecked.
        SceneObject& root = w->CreateObject("Wheel");
        wheel = &root.AddComponent<Wheel>();
        SceneObject& disc = w->CreateObject("Disc", &root);
        disc.AddComponent<RectTransform>();
        wheel->m_CircleBase = disc.AddComponent<Image>();
        for (int i = 0; i < 6; ++i) {
            RewardData& reward = w->assets.Create<RewardData>("reward " + std::to_string(i));
            reward.m_Type = types[i];
            reward.m_Count = counts[i];
            reward.m_Icon = Sprite::Whole(TestTexture(2, 2, "icon" + std::to_string(i)), {0.5f, 0.5f});
            wheel->m_RewardData.push_back(reward);
            SceneObject& picture = w->CreateObject("Picture" + std::to_string(i), &disc);
            wheel->m_RewardPictures.push_back(picture.AddComponent<Image>());
            SceneObject& label = w->CreateObject("Count" + std::to_string(i), &disc);
            wheel->m_RewardCounts.push_back(label.AddComponent<Text>());
        }
        SceneObject& panel = w->CreateObject("Panel", &root);
        // The panel starts inactive, so PanelShown turns true only when the reward routine opens
        // it.
        panel.SetActive(false);
        wheel->m_RewardPanel = panel;
        wheel->m_RewardFinalText = w->CreateObject("FinalText", &panel).AddComponent<Text>();
        wheel->m_RewardFinalImage = w->CreateObject("FinalImage", &panel).AddComponent<Image>();
        wheel->m_SpinButton = w->CreateObject("SpinButton", &root).AddComponent<Image>();
        // The wheel fills its pictures and labels on this first frame, so every reference has to
        // be assigned before it.
        w.Frame();
    }
    // Puts the wheel one frame of no time before its stop at `degrees`.
    void StopAt(float degrees) {
        wheel->m_IsSpinning = true;
        // With the speed already at 0 the next frame ends the spin. That frame lasts no time, so
        // the angle stays exactly as given and the reward routine starts counting from zero.
        wheel->m_SpinSpeed = 0;
        wheel->m_Rotation = degrees;
        w.Frame(0.0);
    }
    [[nodiscard]] bool PanelShown() const { return wheel->m_RewardPanel->ActiveSelf(); }
    // Closing deactivates the wheel's own object and does not destroy it, so the pointer can still
    // be read afterwards.
    [[nodiscard]] bool Closed() const { return !wheel->Owner().ActiveSelf(); }

    TestWorld w;
    // Points into the world held by w. After a Reset it must not be used until Build has set it
    // again.
    Wheel* wheel = nullptr;
};

TEST_F(FortuneSpinWheelTest, TheFirstFrameFillsTheSegmentsAndHidesLabelsOfCountsBelowOne) {
    Build();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(wheel->m_RewardPictures[i]->sprite, wheel->m_RewardData[i]->m_Icon);
    }
    EXPECT_EQ(wheel->m_RewardCounts[0]->text, "+10");
    EXPECT_FALSE(wheel->m_RewardCounts[1]->Owner().ActiveSelf()) << "count 0";
    EXPECT_FALSE(wheel->m_RewardCounts[3]->Owner().ActiveSelf()) << "count -1";
    EXPECT_EQ(wheel->m_RewardCounts[5]->text, "+1");
    // -1 means that no segment is won; 0 would be a valid segment.
    EXPECT_EQ(wheel->m_RewardNumber, -1);
}

TEST_F(FortuneSpinWheelTest, ASpinSlowsInTwoStagesAndAPressWhileSpinningChangesNothing) {
    Build();
    wheel->StartSpin();
    EXPECT_TRUE(wheel->m_IsSpinning);
    EXPECT_GE(wheel->m_SpinSpeed, 4.0f);
    EXPECT_LE(wheel->m_SpinSpeed, 14.0f);
    EXPECT_FALSE(wheel->m_SpinButton->Owner().ActiveSelf());
    const float speed = wheel->m_SpinSpeed;
    wheel->StartSpin();
    EXPECT_EQ(wheel->m_SpinSpeed, speed);

    struct Case {
        float before, after, turned;
    };
    // dt 0.1: above 2 the speed drops by 0.4, at 2 or below by 0.03; the angle grows by 10 x the new speed.
    for (Case c : {Case{4.0f, 3.6f, 36.0f}, Case{2.05f, 1.65f, 16.5f}, Case{2.0f, 1.97f, 19.7f}}) {
        wheel->m_SpinSpeed = c.before;
        wheel->m_Rotation = 0;
        w.Frame(0.1);
        EXPECT_NEAR(wheel->m_SpinSpeed, c.after, 1e-5) << c.before;
        EXPECT_NEAR(wheel->m_Rotation, c.turned, 1e-4) << c.before;
        const float z = wheel->m_CircleBase->Owner().transform.LocalEulerAngles().z;
        EXPECT_NEAR(z, c.turned, 1e-3);
    }
}

TEST_F(FortuneSpinWheelTest, TheStopRuleWinsTheSegmentUnderTheFinalAngle) {
    struct Case {
        float degrees;
        int segment;
    };
    // Each segment spans 60 degrees and owns its lower edge, so 60 wins segment 1 and 59.99 still
    // wins 0. Full turns drop out first: 1000 leaves 280, which falls in segment 4.
    for (Case c : {Case{0, 0}, Case{60, 1}, Case{59.99f, 0}, Case{300, 5}, Case{359.99f, 5}, Case{360, 0},
                   Case{720 + 180, 3}, Case{1000, 4}}) {
        w.Reset(); // a fresh world for each case
        Build();
        StopAt(c.degrees);
        EXPECT_FALSE(wheel->m_IsSpinning);
        EXPECT_EQ(wheel->m_RewardNumber, c.segment) << c.degrees;
    }
}

TEST_F(FortuneSpinWheelTest, TheRewardRoutineShowsThePanelResetsAndClosesOnTime) {
    struct Case {
        const char* name;
        float degrees;    // the segment to win
        bool panel;       // shown at 1 s
        double resetAt;   // seconds after the stop
        const char* text; // the panel's count
    };
    // The type match is case-sensitive: "nothing" skips the panel and resets two seconds sooner,
    // while "Nothing" is paid like any other reward. The panel prints the bare number, even a 0
    // whose segment label is hidden.
    for (Case c : {Case{"coin", 10, true, 3.1, "10"}, Case{"count 0 still shows its number", 70, true, 3.1, "0"},
                   Case{"nothing", 130, false, 1.1, ""}, Case{"Nothing is not nothing", 250, true, 3.1, "20"}}) {
        SCOPED_TRACE(c.name);
        w.Reset();
        Build();
        StopAt(c.degrees);
        // Kept because the wheel puts its own number back to -1 at the reset.
        const int won = wheel->m_RewardNumber;
        // The two runs bracket the one-second mark, at 0.98 s and 1.02 s.
        w.Run(0.98, 0.02);
        EXPECT_FALSE(PanelShown());
        w.Run(0.04, 0.02);
        EXPECT_EQ(PanelShown(), c.panel);
        if (c.panel) {
            EXPECT_EQ(wheel->m_RewardFinalText->text, c.text);
            EXPECT_EQ(wheel->m_RewardFinalImage->sprite, wheel->m_RewardData[won]->m_Icon);
        }
        const float pulse = wheel->m_RewardPictures[won]->Owner().transform.localScale.x;
        EXPECT_GE(pulse, 0.8f);
        EXPECT_LE(pulse, 1.2f);

        // 1.02 s have passed, so this ends 0.02 s before the reset and the next run 0.02 s after
        // it: 3.08 s and 3.12 s for a reset at 3.1.
        w.Run(c.resetAt - 1.04, 0.02);
        EXPECT_EQ(wheel->m_RewardNumber, won) << "not reset yet";
        w.Run(0.04, 0.02);
        EXPECT_EQ(wheel->m_RewardNumber, -1);
        EXPECT_FALSE(PanelShown());
        EXPECT_TRUE(wheel->m_SpinButton->Owner().ActiveSelf());
        // Closing is a later step than the reset; it comes within the following 0.1 s.
        EXPECT_FALSE(Closed());
        w.Run(0.1, 0.02);
        EXPECT_TRUE(Closed());
    }
}

TEST_F(FortuneSpinWheelTest, TimeScaleZeroFreezesTheDiscThePulseAndTheRoutine) {
    Build();
    wheel->StartSpin();
    w.Frame(0.1);
    const float angle = wheel->m_Rotation;
    w->time.timeScale = 0;
    w.Run(5);
    EXPECT_EQ(wheel->m_Rotation, angle);

    w->time.timeScale = 1;
    StopAt(10);
    w->time.timeScale = 0;
    // At normal speed the panel would open after one second, so ten frozen seconds show that the
    // routine waits on scaled time. The win itself stays recorded as segment 0.
    w.Run(10);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(wheel->m_RewardNumber, 0);
}

TEST_F(FortuneSpinWheelTest, ShortListsAreUsedAsFarAsTheyGoWithOneError) {
    Build();
    // Shortened after the first frame, so only the win at segment 5 reaches past the end of the
    // list.
    wheel->m_RewardPictures.resize(4);
    StopAt(300); // segment 5 has no picture
    w.Run(0.5);
    // One error in total, however many frames the run takes, and the win is still recorded.
    EXPECT_EQ(w.log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(wheel->m_RewardNumber, 5);
}

TEST_F(FortuneSpinWheelTest, TheEditorHidesTheSpinsState) {
    Build();
    std::vector<std::string> names;
    for (const InspectorRow& row : Inspector::List(*wheel)) names.push_back(row.name);
    for (const char* hidden : {"m_IsSpinning", "m_SpinSpeed", "m_Rotation", "m_RewardNumber"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), hidden), 0) << hidden;
    }
    // The exact total also fails the test when a listed field is added or removed.
    EXPECT_EQ(names.size(), 9u);
}

TEST(SpinTest, TurnsAboutTheWorldAxisWhateverTheObjectsOrientation) {
    TestWorld w;
    SceneObject& o = w->CreateObject("Spinner");
    o.transform.localRotation = Quaternion::Euler(90, 0, 0); // its own z now points down
    auto& spin = o.AddComponent<FortuneSpinWheel::Spin>();
    spin.Axis = {0, 0, 1};
    spin.Speed = 90;
    w.Run(1.0, 0.02);
    // The turn about the world axis stands on the left, so it applies after the starting
    // orientation: (1, 2, 3) goes to (1, -3, 2) and then to (3, 1, 2). A turn about the object's
    // own z would swap the factors and give (-2, -3, 1).
    const Quaternion expected = Quaternion::Euler(0, 0, 90) * Quaternion::Euler(90, 0, 0);
    const Vector3 probe{1, 2, 3};
    const Vector3 got = o.transform.Rotation() * probe;
    const Vector3 want = expected * probe;
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.z, want.z, 1e-3);
}

} // namespace
