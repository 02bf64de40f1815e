#include "core/AudioManager.h"

#include "platform/scene/World.h"
#include "platform/services/Preferences.h"

void AudioManager::OnCreate() {
    if (Instance && Instance.Get() != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    Instance = this;
    GetWorld().KeepAcrossLoads(Owner());
}

void AudioManager::OnStart() {
    Preferences& prefs = GetWorld().Prefs();
    float music = prefs.GetFloat(MUSIC_KEY, 1.0f);
    float sfx = prefs.GetFloat(SFX_KEY, 1.0f);
    musicSource->volume = music;
    sfxSource->volume = sfx;
    // Values first, listeners after: the start-up sync writes nothing back.
    musicSlider->SetValue(music);
    sfxSlider->SetValue(sfx);
    musicSlider->onValueChanged.AddListener(*this, [this](float v) { SetMusicVolume(v); });
    sfxSlider->onValueChanged.AddListener(*this, [this](float v) { SetSfxVolume(v); });
    IsWvActive = false;
}

void AudioManager::SetMusicVolume(float value) {
    musicSource->volume = value;
    GetWorld().Prefs().SetFloat(MUSIC_KEY, value);
}

void AudioManager::SetSfxVolume(float value) {
    sfxSource->volume = value;
    GetWorld().Prefs().SetFloat(SFX_KEY, value);
}

void AudioManager::PlaySFX(const AudioClipPtr& clip) {
    if (clip) sfxSource->PlayOneShot(clip);
}

void AudioManager::ShootClick() { PlaySFX(ShootClip); }
void AudioManager::WinClick() { PlaySFX(WinClip); }
void AudioManager::PlayLose() { PlaySFX(loseClip); }
void AudioManager::PlayJump() { PlaySFX(jumpClip); }
void AudioManager::PlayCoins() { PlaySFX(coinsClip); }
void AudioManager::PlayButtonClick() { PlaySFX(ClickClip); }

void AudioManager::PauseAudio() {
    musicSource->Pause();
    sfxSource->Pause();
}

void AudioManager::ResumeAudio() {
    if (IsWvActive) return;
    musicSource->UnPause();
    sfxSource->UnPause();
}

void AudioManager::ShowSettings() { SettingsPanel->SetActive(true); }
void AudioManager::Closeettings() { SettingsPanel->SetActive(false); }
void AudioManager::OpenSettings() {}
