#include "core/AudioManager.h"

#include "rigs/AudioRig.h"

#include "platform/ui/Button.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    TestWorld w;
    AudioRig rig;

    void Launch() {
        w->RegisterScene(0, [this](World& world) { rig = AudioRig::Build(world, "Audio"); });
        w->RegisterScene(1, [](World& world) { world.CreateObject("Game"); });
        w->LoadSceneNow(0);
        w.Frame();
    }
};

TEST_F(AudioManagerTest, FirstRunStartsAtFullVolumeAndWritesNothing) {
    int writes = 0;
    w->RegisterScene(0, [&](World& world) {
        rig = AudioRig::Build(world, "Audio");
        rig.musicSlider->onValueChanged.Bind([&](float) { ++writes; }); // scene-wired listener
    });
    w->LoadSceneNow(0);
    w.Frame();

    EXPECT_EQ(rig.music->volume, 1.0f);
    EXPECT_EQ(rig.sfx->volume, 1.0f);
    EXPECT_EQ(rig.musicSlider->Value(), 1.0f);
    EXPECT_EQ(rig.sfxSlider->Value(), 1.0f);
    EXPECT_FALSE(w.prefs.HasKey("MusicVolume"));
    EXPECT_FALSE(w.prefs.HasKey("SfxVolume"));
    EXPECT_EQ(writes, 1) << "the scene's own listener sees the start-up value";
}

TEST_F(AudioManagerTest, SliderWritesTheVolumeAndTheNextRunStartsFromIt) {
    Launch();
    rig.musicSlider->SetValue(0.25f);
    rig.sfxSlider->SetValue(0.5f);
    EXPECT_EQ(rig.music->volume, 0.25f);
    EXPECT_EQ(rig.sfx->volume, 0.5f);
    EXPECT_EQ(w.prefs.GetFloat("MusicVolume", -1), 0.25f);
    EXPECT_EQ(w.prefs.GetFloat("SfxVolume", -1), 0.5f);
    EXPECT_EQ(w.prefs.SaveCount(), 0) << "the manager never saves explicitly";

    w.Reset(); // relaunch on the same preferences
    Launch();
    EXPECT_EQ(rig.music->volume, 0.25f);
    EXPECT_EQ(rig.musicSlider->Value(), 0.25f);
    EXPECT_EQ(rig.sfxSlider->Value(), 0.5f);
}

TEST_F(AudioManagerTest, SecondManagerInALaterSceneDestroysItselfAndTheFirstKeepsWorking) {
    Launch();
    AudioRig first = rig;
    w->RegisterScene(1, [this](World& world) { rig = AudioRig::Build(world, "Audio2"); });
    w->LoadScene(1);
    w.Frame();

    EXPECT_EQ(AudioManager::Instance.Get(), first.manager);
    EXPECT_EQ(w->Find("Audio2"), nullptr);
    EXPECT_NE(w->Find("Audio"), nullptr) << "kept across the load";
    EXPECT_TRUE(first.music->IsPlaying());
    first.musicSlider->SetValue(0.75f);
    EXPECT_EQ(first.music->volume, 0.75f);
    EXPECT_EQ(w.prefs.GetFloat("MusicVolume", -1), 0.75f);
}

TEST_F(AudioManagerTest, PauseAndResumeAroundTheWebView) {
    Launch();
    AudioManager& m = *rig.manager;
    m.PauseAudio();
    m.PauseAudio();
    EXPECT_TRUE(rig.music->IsPaused());
    EXPECT_TRUE(rig.sfx->IsPaused());

    m.IsWvActive = true;
    m.ResumeAudio();
    EXPECT_TRUE(rig.music->IsPaused()) << "blocked while the web view is active";

    m.IsWvActive = false;
    m.ResumeAudio(); // one resume after any number of pauses
    EXPECT_FALSE(rig.music->IsPaused());
    EXPECT_FALSE(rig.sfx->IsPaused());
    EXPECT_TRUE(rig.music->IsPlaying());
}

TEST_F(AudioManagerTest, FirstFrameClearsIsWvActive) {
    w->RegisterScene(0, [this](World& world) {
        rig = AudioRig::Build(world, "Audio");
        rig.manager->IsWvActive = true;
    });
    w->LoadSceneNow(0);
    EXPECT_TRUE(rig.manager->IsWvActive);
    w.Frame();
    EXPECT_FALSE(rig.manager->IsWvActive);
}

TEST_F(AudioManagerTest, EffectsPlayTheirClipOnceAndNothingWithoutOne) {
    Launch();
    AudioManager& m = *rig.manager;
    m.ShootClip = std::make_shared<AudioClip>(AudioClip{"shoot", 0.2f});
    m.WinClip = std::make_shared<AudioClip>(AudioClip{"win", 1});
    m.ShootClick();
    m.WinClick();
    m.PlayLose(); // no clip set
    m.PlaySFX(nullptr);
    ASSERT_EQ(rig.sfx->OneShots().size(), 2u);
    EXPECT_EQ(rig.sfx->OneShots()[0]->name, "shoot");
    EXPECT_EQ(rig.sfx->OneShots()[1]->name, "win");
    EXPECT_EQ(w.log.lines.size(), 0u);
}

TEST_F(AudioManagerTest, SettingsPanelShowsAndHidesAndOpenSettingsDoesNothing) {
    Launch();
    AudioManager& m = *rig.manager;
    m.OpenSettings();
    EXPECT_FALSE(rig.panel->ActiveSelf());
    m.ShowSettings();
    EXPECT_TRUE(rig.panel->ActiveSelf());
    m.Closeettings();
    EXPECT_FALSE(rig.panel->ActiveSelf());
}

TEST_F(AudioManagerTest, MissingSliderIsLoggedAsAnErrorNamingItsType) {
    w->RegisterScene(0, [this](World& world) {
        rig = AudioRig::Build(world, "Audio");
        rig.manager->musicSlider = nullptr;
    });
    w->LoadSceneNow(0);
    w.Frame();
    EXPECT_EQ(w.log.Count(LogLevel::Error, "Slider"), 1);
    EXPECT_EQ(w.log.Count(LogLevel::Error, "AudioManager on 'Audio'"), 1);
    w.Frame(); // the frame goes on
}

} // namespace
