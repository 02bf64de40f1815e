#pragma once
// JsonLoader: fetches the game-id document once and applies it as AdConfig: shows or hides
// the promotional image button, then raises IsConfigLoaded for the logo switch.
//
// Created by the scene data; kept across scene loads. The newest loader wins: a new one
// destroys the object of the registered loader that is still live, registers itself and
// fetches again. Destroyed with its object (by a newer loader, or by its host).
//
// Routines (owned by the loader, ended with its object): LoadAdConfig from the first
// frame until the document has been handled; LoadImage from a loaded record with
// isActive until the picture has been handled.

#include "platform/ui/Button.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/Image.h"
#include "platform/services/Json.h"

#include <string>
#include <tuple>

// The game-id document as the per-game configuration. Absent keys keep these defaults;
// keys of other readers of the same document are ignored.
struct AdConfig {
    bool isActive = false;            // true: fetch imageUrl, then wire and show the button
    bool isWebViewVisible = false;    // logged only (false adds one info line)
    bool areAdsEnabled = false;       // not read
    bool isDorvelDataVisible = false; // read by IsDorvelDataActive
    bool isDorvelModeVisible = false; // shows or hides the logo
    std::string adsIntervalSeconds;   // text, not read
    std::string imageUrl;             // the promotional picture
    std::string clickUrl;             // opened with the operating system on a click

    friend bool operator==(const AdConfig&, const AdConfig&) = default;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"isActive", &AdConfig::isActive},
                          JsonField{"isWebViewVisible", &AdConfig::isWebViewVisible},
                          JsonField{"areAdsEnabled", &AdConfig::areAdsEnabled},
                          JsonField{"isDorvelDataVisible", &AdConfig::isDorvelDataVisible},
                          JsonField{"isDorvelModeVisible", &AdConfig::isDorvelModeVisible},
                          JsonField{"adsIntervalSeconds", &AdConfig::adsIntervalSeconds},
                          JsonField{"imageUrl", &AdConfig::imageUrl},
                          JsonField{"clickUrl", &AdConfig::clickUrl}};
    }
};

class JsonLoader : public Component {
public:
    JsonLoader();

    // True once a fetched record has been applied; never reset for this loader.
    [[nodiscard]] bool IsConfigLoaded() const { return isConfigLoaded_; }
    // Raised once, right after IsConfigLoaded turns true, in the same frame.
    Event<> OnConfigLoaded{this, "OnConfigLoaded"};

    // The registered loader, the newest created; never cleared, so it tests false once
    // destroyed.
    static inline Ref<JsonLoader> Instance;

    std::string jsonUrlID;        // scene data, default empty: the game id, appended unescaped
    Ref<Button> WebViewGameButton; // scene data: not read
    Ref<Button> adButton;          // scene data: the promotional button, hidden or wired and shown
    Ref<Image> adImage;            // scene data: receives the promotional picture
    AdConfig config;               // default empty: replaced by the record read from the document

    // The document's URL: the service prefix followed by jsonUrlID.
    [[nodiscard]] std::string GetJsonFile() const;
    // True while config is empty (no document read and the scene data left it at its
    // defaults), else config.isDorvelDataVisible.
    [[nodiscard]] bool IsDorvelDataActive() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override {}

private:
    Routine LoadAdConfig();
    Routine LoadImage(std::string imageUrl, std::string clickUrl);

    std::string jsonUrlL; // the catalogue origin + "/jsongenerate/api.php?game_id=", fixed at construction
    bool isConfigLoaded_ = false;
    bool recordRead_ = false; // config holds a record read from the document
};
