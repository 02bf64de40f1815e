#include "config/DorvelLogo.h"

#include "config/JsonLoader.h"
#include "platform/scene/World.h"

void DorvelLogo::OnEnable() { StartRoutine(WaitForConfig()); }

Routine DorvelLogo::WaitForConfig() {
    while (!JsonLoader::Instance) co_await NextFrame{};
    // The registered loader is read afresh each frame. While none is live (destroyed with no
    // successor yet), the wait goes on silently and follows whichever registers next.
    for (;;) {
        const JsonLoader* loader = JsonLoader::Instance.Get();
        if (loader && loader->IsConfigLoaded()) break;
        co_await NextFrame{};
    }
    UpdateLogo();
}

void DorvelLogo::UpdateLogo() { Owner().SetActive(JsonLoader::Instance->config.isDorvelModeVisible); }
