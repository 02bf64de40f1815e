/*
 * Checks which Root holds the static Root::instance slot as scenes are built and replaced, and
 * what a Root does to the screen. Scenes are registered as builder functions that run anew at each
 * load, so a Root starts with the orientation its builder gives it. The first frame after a load
 * matters: that is when a Root sets the screen's orientation, and when a change asked for with
 * LoadScene is carried out.
 */
#include "core/Root.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class RootTest : public ::testing::Test {
protected:
    TestWorld w;

    // The orientation is written after the component is added, as scene data would set it; the
    // screen itself is not touched here.
    Root& AddRoot(const char* name, Orientation o = Orientation::Portrait) {
        Root& r = w->CreateObject(name).AddComponent<Root>();
        r.GameOrientation = o;
        return r;
    }
};

TEST_F(RootTest, FirstRootOfASceneStaysAndALaterOneDestroysItsOwnObject) {
    w->RegisterScene(0, [this](World&) {
        AddRoot("First");
        AddRoot("Second");
    });
    w->LoadSceneNow(0);
    w.Frame();

    ASSERT_TRUE(Root::instance);
    EXPECT_EQ(Root::instance->Owner().name, "First");
    EXPECT_EQ(w->Find("Second"), nullptr);
    // First was built with Portrait, so the orientation put on the screen does not come from
    // GameOrientation.
    EXPECT_EQ(w->screen.Orientation(), ScreenOrientation::LandscapeRight);
    // A second Root reaching its first frame would raise the count to 2.
    EXPECT_EQ(w->screen.OrientationSets(), 1) << "the later Root never reaches its first frame";
}

TEST_F(RootTest, NewSceneRegistersItsOwnRootWithItsSceneSetOrientation) {
    w->RegisterScene(0, [this](World&) { AddRoot("Menu", Orientation::Portrait); });
    w->RegisterScene(1, [this](World&) { AddRoot("Game", Orientation::Landscape); });
    w->LoadSceneNow(0);
    w.Frame();
    // Alters the living Root of scene 0 only; the return to scene 0 below shows that this value is
    // lost with it, since the builder gives Portrait again.
    Root::instance->GameOrientation = Orientation::Landscape;

    w->LoadScene(1);
    w.Frame();
    ASSERT_TRUE(Root::instance) << "the destroyed Root of scene 0 counts as missing";
    EXPECT_EQ(Root::instance->Owner().name, "Game");
    EXPECT_EQ(Root::instance->GameOrientation, Orientation::Landscape);

    w->LoadScene(0);
    w.Frame();
    EXPECT_EQ(Root::instance->GameOrientation, Orientation::Portrait) << "nothing carries the orientation over";
}

TEST_F(RootTest, SceneWithoutRootLeavesTheSlotMissing) {
    w->RegisterScene(0, [this](World&) { AddRoot("Menu"); });
    w->RegisterScene(1, [](World& world) { world.CreateObject("Empty"); });
    w->LoadSceneNow(0);
    w->LoadScene(1);
    w.Frame();
    // The slot is a reference that turns false when its Root is destroyed, so nobody has to clear
    // it.
    EXPECT_FALSE(Root::instance);
}

TEST_F(RootTest, PortraitForbidsTheOtherThreeRotationsAndLandscapeChangesNothing) {
    w->RegisterScene(0, [this](World&) { AddRoot("Root", Orientation::Portrait); });
    w->LoadSceneNow(0);
    w.Frame();
    Root& root = *Root::instance;

    // Neither the field nor the permissions react to this call, so the left rotation is still
    // allowed after it.
    root.OrientationLandscape();
    EXPECT_EQ(root.GameOrientation, Orientation::Portrait);
    EXPECT_TRUE(w->screen.autorotateToLandscapeLeft);

    root.OrientationPortrait(); // already Portrait: still switches the permissions off
    EXPECT_EQ(root.GameOrientation, Orientation::Portrait);
    EXPECT_TRUE(w->screen.autorotateToPortrait);
    EXPECT_FALSE(w->screen.autorotateToPortraitUpsideDown);
    EXPECT_FALSE(w->screen.autorotateToLandscapeLeft);
    EXPECT_FALSE(w->screen.autorotateToLandscapeRight);
    // The permissions concern later rotations; the orientation set in the first frame stays.
    EXPECT_EQ(w->screen.Orientation(), ScreenOrientation::LandscapeRight);

    // Written directly, because OrientationLandscape leaves the field alone; this gives
    // OrientationPortrait a value to change back.
    root.GameOrientation = Orientation::Landscape;
    root.OrientationPortrait();
    EXPECT_EQ(root.GameOrientation, Orientation::Portrait);
}

} // namespace
