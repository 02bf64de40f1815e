#include "config/Catalogue.h"

#ifndef DORVEL_CATALOGUE_ORIGIN
#define DORVEL_CATALOGUE_ORIGIN "https://catalogue.example.invalid"
#endif

namespace {
std::string& Origin() {
    static std::string origin = DORVEL_CATALOGUE_ORIGIN;
    return origin;
}
} // namespace

const std::string& CatalogueOrigin() { return Origin(); }

void SetCatalogueOrigin(std::string origin) { Origin() = std::move(origin); }

std::string GameIdDocumentPrefix() { return Origin() + "/jsongenerate/api.php?game_id="; }
