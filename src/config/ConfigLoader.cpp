#include "config/ConfigLoader.h"

#include "config/OpenLink.h"
#include "platform/ui/Image.h"
#include "platform/scene/World.h"
#include "platform/services/Http.h"
#include "platform/ui/Sprite.h"

#include <algorithm>

void ConfigLoader::OnStart() { StartRoutine(LoadAndApplyConfig()); }

Routine ConfigLoader::LoadAndApplyConfig() {
    World& world = GetWorld();
    HttpRequest request = world.GetText(jsonUrl, 0);
    co_await request;
    if (!request.Succeeded()) {
        world.log.Error("Failed to load config JSON: " + request.Error());
        co_return;
    }
    FullConfig document;
    const JsonReadResult read = ReadJson(request.Text(), document);
    request.Release();
    if (!read.ok) {
        // Read before anything changes: an unreadable document leaves the scene as it was.
        world.ReportError(this, "LoadAndApplyConfig", read.error.c_str());
        co_return;
    }
    ApplyToggles(document.toggles);
    WireButtons(document.buttons);
}

void ConfigLoader::ApplyToggles(const std::vector<ObjectToggleData>& toggles) {
    World& world = GetWorld();
    for (const ObjectToggleData& entry : toggles) {
        // Several active objects with the name: the first created is taken.
        SceneObject* found = world.Find(entry.objectName);
        if (!found) {
            world.log.Warning("Object '" + entry.objectName + "' not found.");
            continue;
        }
        found->SetActive(entry.active);
        // An object without a button still gets its request; setting the sprite then
        // fails as a missing reference, after the switch has been applied.
        StartRoutine(LoadImage(entry.imageUrl, found->GetComponent<Button>()));
    }
}

void ConfigLoader::WireButtons(const std::vector<ButtonData>& buttons) {
    const std::size_t count = std::min(buttons.size(), uiButtons.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Ref<Button> button = uiButtons[i];
        const ButtonData& entry = buttons[i];
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(OpenLinkAction(GetWorld(), entry.linkUrl));
        StartRoutine(LoadImage(entry.imageUrl, button));
    }
}

Routine ConfigLoader::LoadImage(std::string url, Ref<Button> button) {
    World& world = GetWorld();
    HttpRequest request = world.GetImage(url, 0);
    co_await request;
    if (!request.Succeeded()) {
        world.log.Warning("Failed to load image: " + request.Error());
        co_return;
    }
    Ref<Image> image = button->GetComponent<Image>();
    image->sprite = Sprite::Whole(request.Image(), Vector2{0.5f, 0.5f});
}
