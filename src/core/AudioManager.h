#pragma once
// AudioManager: the app's music and effects, their saved volumes, the settings panel,
// and the pause around the built-in web game. The first live one registers in
// AudioManager::Instance and is kept across scene loads; a later one destroys its own object.

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"

#include <string>

class AudioManager : public Component {
public:
    // The registered manager; never cleared, so it tests false once destroyed.
    static inline Ref<AudioManager> Instance;

    // Scene data.
    Ref<AudioSource> musicSource;
    Ref<AudioSource> sfxSource; // plays every effect, one-shot
    Ref<Slider> musicSlider;
    Ref<Slider> sfxSlider;
    AudioClipPtr ShootClip;
    AudioClipPtr WinClip;
    AudioClipPtr jumpClip;
    AudioClipPtr coinsClip;
    AudioClipPtr loseClip;
    AudioClipPtr RunClip; // nothing plays it
    AudioClipPtr ClickClip;
    Ref<SceneObject> SettingsPanel;
    // State: true while the built-in game's web view is active; blocks ResumeAudio.
    bool IsWvActive = false;

    // Volumes: set the source's volume, then write the preference.
    void SetMusicVolume(float value);
    void SetSfxVolume(float value);

    // Effects: each plays its clip once on sfxSource; a missing clip plays nothing.
    void PlaySFX(const AudioClipPtr& clip);
    void ShootClick();
    void WinClick();
    void PlayLose();
    void PlayJump();
    void PlayCoins();
    void PlayButtonClick();

    // Pause both sources; resume both unless IsWvActive. Pauses are not counted.
    void PauseAudio();
    void ResumeAudio();

    // Settings panel: show, hide; OpenSettings does nothing.
    void ShowSettings();
    void Closeettings();
    void OpenSettings();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    const std::string MUSIC_KEY = "MusicVolume";
    const std::string SFX_KEY = "SfxVolume";
};
