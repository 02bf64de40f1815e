#pragma once
// The click action of the remote configuration's buttons: opens `url` with the operating
// system. It holds the World, not the component that adds it, so the link stays with the
// button for the button's whole life.

#include "platform/scene/World.h"
#include "platform/services/UrlOpener.h"

#include <functional>
#include <string>

[[nodiscard]] inline std::function<void()> OpenLinkAction(World& world, std::string url) {
    World* links = &world;
    return [links, url = std::move(url)] {
        (void)links->Urls().Open(url); // a failure is logged by the opener; a click has no one else to tell
    };
}
