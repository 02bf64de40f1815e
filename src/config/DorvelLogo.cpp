#include "config/DorvelLogo.h"

#include "config/JsonLoader.h"
#include "platform/scene/World.h"

void DorvelLogo::OnEnable() { StartRoutine(WaitForConfig()); }

Routine DorvelLogo::WaitForConfig() {
    while (!JsonLoader::Instance) co_await NextFrame{};
    // The registered loader is read afresh each frame; a loader destroyed meanwhile with no
    // successor is a missing reference, which ends this routine.
    while (!JsonLoader::Instance->IsConfigLoaded()) co_await NextFrame{};
    UpdateLogo();
}

void DorvelLogo::UpdateLogo() { Owner().SetActive(JsonLoader::Instance->config.isDorvelModeVisible); }
