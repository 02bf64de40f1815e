#pragma once
// The audio manager as scene data sets it up: two sources (music with a clip), two sliders
// and a hidden settings panel. Shared by every test that needs a registered manager.

#include "core/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Slider.h"
#include "platform/scene/World.h"

#include <memory>
#include <string>

// The manager as the scene data sets it up: two sources, two sliders, a settings panel.
struct AudioRig {
    AudioManager* manager = nullptr;
    AudioSource* music = nullptr;
    AudioSource* sfx = nullptr;
    Slider* musicSlider = nullptr;
    Slider* sfxSlider = nullptr;
    SceneObject* panel = nullptr;

    static AudioRig Build(World& world, const std::string& name) {
        AudioRig r;
        SceneObject& root = world.CreateObject(name);
        r.music = &world.CreateObject(name + "Music", &root).AddComponent<AudioSource>();
        r.music->clip = std::make_shared<AudioClip>(AudioClip{"theme", 60});
        r.sfx = &world.CreateObject(name + "Sfx", &root).AddComponent<AudioSource>();
        r.panel = &world.CreateObject(name + "Panel", &root);
        r.musicSlider = &world.CreateObject(name + "MusicSlider", r.panel).AddComponent<Slider>();
        r.sfxSlider = &world.CreateObject(name + "SfxSlider", r.panel).AddComponent<Slider>();
        r.panel->SetActive(false);
        r.manager = &root.AddComponent<AudioManager>();
        r.manager->musicSource = r.music;
        r.manager->sfxSource = r.sfx;
        r.manager->musicSlider = r.musicSlider;
        r.manager->sfxSlider = r.sfxSlider;
        r.manager->SettingsPanel = r.panel;
        return r;
    }
};
