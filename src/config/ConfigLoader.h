#pragma once
// ConfigLoader: fetches the full configuration document once, at its first frame, and
// applies it to the scene: switches objects by name (each found one gets an image), then
// wires the scene-set link buttons by position (each gets a link and an image).
//
// Created by the scene data; an ordinary scene component, destroyed with its scene.
//
// Routines (owned by the loader, ended with it): LoadAndApplyConfig from the first frame
// until the document has been applied; one LoadImage per image, each until its sprite is
// set or its warning logged. Nobody waits for the image routines.

#include "platform/ui/Button.h"
#include "platform/scene/Component.h"
#include "platform/services/Json.h"

#include <string>
#include <tuple>
#include <vector>

// One entry of `toggles`: an active scene object to switch, and its button's image.
struct ObjectToggleData {
    std::string objectName; // the object looked up, among active objects only
    std::string imageUrl;   // the image its button receives
    bool active = false;    // its new active state

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"objectName", &ObjectToggleData::objectName},
                          JsonField{"imageUrl", &ObjectToggleData::imageUrl},
                          JsonField{"active", &ObjectToggleData::active}};
    }
};

// One entry of `buttons`: entry i belongs to ConfigLoader::uiButtons entry i.
struct ButtonData {
    std::string buttonName; // not read: buttons are matched by position
    std::string imageUrl;   // the image the button receives
    std::string linkUrl;    // opened with the operating system on a click

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"buttonName", &ButtonData::buttonName},
                          JsonField{"imageUrl", &ButtonData::imageUrl},
                          JsonField{"linkUrl", &ButtonData::linkUrl}};
    }
};

// The document's root. An absent list is an empty one.
struct FullConfig {
    std::vector<ObjectToggleData> toggles; // applied in array order, all before any button
    std::vector<ButtonData> buttons;       // matched by position with uiButtons

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"toggles", &FullConfig::toggles}, JsonField{"buttons", &FullConfig::buttons}};
    }
};

class ConfigLoader : public Component {
public:
    std::string jsonUrl = "https://config.example.invalid/fullconfig.json"; // scene data: the document's address
    Ref<Button> MoreGameButton;   // scene data: not read
    std::vector<Ref<Button>> uiButtons; // scene data, default empty: the link buttons

protected:
    void OnStart() override;

private:
    Routine LoadAndApplyConfig();
    // Makes the fetched picture (centre pivot) the sprite of the button's image.
    Routine LoadImage(std::string url, Ref<Button> button);

    void ApplyToggles(const std::vector<ObjectToggleData>& toggles);
    void WireButtons(const std::vector<ButtonData>& buttons);
};
