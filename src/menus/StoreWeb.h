#pragma once
// The store's public web origin ("https://host"), a build setting (DORVEL_STORE_WEB_ORIGIN).
// A host may point it elsewhere at run time (tests, the demo); the rating panel reads it each
// time it builds the web page's address.

#include <string>

[[nodiscard]] const std::string& StoreWebOrigin();
void SetStoreWebOrigin(std::string origin);

// The web details page of `packageName`: the origin + "/store/apps/details?id=" + the name,
// appended as it stands.
[[nodiscard]] std::string StoreWebDetailsUrl(const std::string& packageName);
