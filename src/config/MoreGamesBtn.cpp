#include "config/MoreGamesBtn.h"

#include "config/OpenLink.h"
#include "platform/ui/Image.h"
#include "platform/scene/World.h"
#include "platform/services/Http.h"
#include "platform/ui/Sprite.h"

void MoreGamesBtn::OnStart() { StartRoutine(LoadJson()); }

Routine MoreGamesBtn::LoadJson() {
    World& world = GetWorld();
    HttpRequest request = world.GetText(jsonUrl, 0);
    co_await request;
    if (!request.Succeeded()) co_return;
    MoreGameButton record;
    const JsonReadResult read = ReadJson(request.Text(), record);
    request.Release();
    if (!read.ok) {
        world.ReportError(this, "LoadJson", read.error.c_str());
        co_return;
    }
    if (!MoreGameBtn) co_return;
    Apply(record);

    HttpRequest picture = world.GetImage(record.imageUrl, 0);
    co_await picture;
    if (!picture.Succeeded()) co_return;
    Ref<Image> image = MoreGameBtn->GetComponent<Image>();
    image->sprite = Sprite::Whole(picture.Image(), Vector2{0.5f, 0.5f});
}

void MoreGamesBtn::Apply(const MoreGameButton& record) {
    MoreGameBtn->Owner().SetActive(record.active);
    // Added beside the scene's bindings, never replacing them.
    MoreGameBtn->onClick.AddListener(OpenLinkAction(GetWorld(), record.linkUrl));
}
