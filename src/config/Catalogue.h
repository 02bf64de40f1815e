#pragma once
// The catalogue server's origin ("https://host"), a build setting (DORVEL_CATALOGUE_ORIGIN).
// A host may point it elsewhere before its scenes are built (the demo uses its own server);
// readers take it when they are constructed.

#include <string>

[[nodiscard]] const std::string& CatalogueOrigin();
void SetCatalogueOrigin(std::string origin);

// The game-id document's request prefix: the origin + "/jsongenerate/api.php?game_id=".
// The id is appended as it stands (the catalogue's own contract).
[[nodiscard]] std::string GameIdDocumentPrefix();
