#include "config/JsonLoader.h"

#include "config/Catalogue.h"
#include "config/OpenLink.h"
#include "platform/scene/World.h"
#include "platform/services/Http.h"
#include "platform/ui/Sprite.h"

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

bool IsDefault(const AdConfig& c) { return c == AdConfig{}; }

} // namespace

JsonLoader::JsonLoader() : jsonUrlL(GameIdDocumentPrefix()) {}

void JsonLoader::OnCreate() {
    if (Instance && Instance.Get() != this) {
        // Two loaders on one object: the newer keeps the object.
        if (&Instance->Owner() == &Owner()) {
            GetWorld().Destroy(*Instance);
        } else {
            GetWorld().Destroy(Instance->Owner());
        }
    }
    Instance = this;
    GetWorld().KeepAcrossLoads(Owner());
}

void JsonLoader::OnStart() {
    GetWorld().log.Info("Début du chargement du fichier JSON.");
    StartRoutine(LoadAdConfig());
}

std::string JsonLoader::GetJsonFile() const { return jsonUrlL + jsonUrlID; }

bool JsonLoader::IsDorvelDataActive() const {
    if (!recordRead_ && IsDefault(config)) return true;
    return config.isDorvelDataVisible;
}

Routine JsonLoader::LoadAdConfig() {
    World& world = GetWorld();
    HttpRequest request = world.GetText(GetJsonFile(), 0);
    co_await request;
    if (!request.Succeeded()) {
        world.log.Error("Erreur lors du chargement du JSON : " + request.Error());
        co_return;
    }
    world.log.Info("JSON téléchargé avec succès : " + request.Text());

    AdConfig record;
    const JsonReadResult read = ReadJson(request.Text(), record);
    request.Release();
    if (!read.ok) {
        world.ReportError(this, "LoadAdConfig", read.error.c_str());
        co_return;
    }
    config = record;
    recordRead_ = true;

    if (config.isActive) {
        world.log.Info("L'image est activée. Téléchargement de l'image depuis : " + config.imageUrl);
        StartRoutine(LoadImage(config.imageUrl, config.clickUrl));
    } else {
        world.log.Info("L'image est désactivée dans le fichier JSON.");
        adButton->Owner().SetActive(false);
    }
    if (!config.isWebViewVisible) world.log.Info("L'image est désactivée dans le fichier JSON.");
    world.log.Info(TrueFalse(config.isDorvelModeVisible));
    world.log.Info(TrueFalse(config.isDorvelDataVisible));

    isConfigLoaded_ = true;
    OnConfigLoaded.Invoke();
}

Routine JsonLoader::LoadImage(std::string imageUrl, std::string clickUrl) {
    World& world = GetWorld();
    HttpRequest request = world.GetImage(imageUrl, 0);
    co_await request;
    if (!request.Succeeded()) {
        world.log.Error("Erreur lors du chargement de l'image : " + request.Error());
        co_return;
    }
    world.log.Info("Image téléchargée avec succès depuis : " + imageUrl);

    // Placed by its lower-left corner, unlike the other remote pictures.
    adImage->sprite = Sprite::Whole(request.Image(), Vector2{0, 0});
    adButton->onClick.AddListener(OpenLinkAction(world, clickUrl));
    adButton->Owner().SetActive(true);
    world.log.Info("Image et lien configurés.");
}
