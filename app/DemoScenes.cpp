#include "DemoScenes.h"

#include "core/AudioManager.h"
#include "core/Root.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <memory>

namespace {

SceneObject& Label(World& world, SceneObject& parent, const char* name, const char* text) {
    SceneObject& o = world.CreateObject(name, &parent);
    o.AddComponent<Text>().text = text;
    return o;
}

Button& MakeButton(World& world, SceneObject& parent, const char* name, const char* text) {
    SceneObject& o = world.CreateObject(name, &parent);
    Label(world, o, (std::string(name) + "Label").c_str(), text);
    return o.AddComponent<Button>();
}

Slider& MakeSlider(World& world, SceneObject& parent, const char* name) {
    SceneObject& o = world.CreateObject(name, &parent);
    return o.AddComponent<Slider>();
}

// Scene 0: the hub's menu with the persistent audio manager and its settings panel.
void MenuScene(World& world) {
    world.CreateObject("Root").AddComponent<Root>();

    SceneObject& canvas = world.CreateObject("Canvas");
    Button& settingsButton = MakeButton(world, canvas, "SettingsButton", "Settings");

    SceneObject& audio = world.CreateObject("AudioManager");
    SceneObject& music = world.CreateObject("MusicSource", &audio);
    AudioSource& musicSource = music.AddComponent<AudioSource>();
    musicSource.clip = std::make_shared<AudioClip>(AudioClip{"hub-theme", 95.0f});
    musicSource.loop = true;
    SceneObject& sfx = world.CreateObject("SfxSource", &audio);
    AudioSource& sfxSource = sfx.AddComponent<AudioSource>();
    sfxSource.playOnAwake = false;

    // The settings panel travels with the manager, so it stays valid in later scenes.
    SceneObject& panel = world.CreateObject("SettingsPanel", &audio);
    Label(world, panel, "SettingsTitle", "Settings");
    Slider& musicSlider = MakeSlider(world, panel, "MusicSlider");
    Slider& sfxSlider = MakeSlider(world, panel, "SfxSlider");
    Button& closeButton = MakeButton(world, panel, "CloseSettingsButton", "Close");
    panel.SetActive(false);

    AudioManager& manager = audio.AddComponent<AudioManager>();
    manager.musicSource = musicSource;
    manager.sfxSource = sfxSource;
    manager.musicSlider = musicSlider;
    manager.sfxSlider = sfxSlider;
    manager.SettingsPanel = panel;
    manager.ClickClip = std::make_shared<AudioClip>(AudioClip{"click", 0.1f});

    Ref<AudioManager> m = manager;
    settingsButton.onClick.Bind([m] { m->ShowSettings(); });
    closeButton.onClick.Bind([m] { m->Closeettings(); });
    closeButton.onClick.Bind([m] { m->PlayButtonClick(); });
}

} // namespace

void RegisterDemoScenes(World& world) { world.RegisterScene(0, MenuScene); }
