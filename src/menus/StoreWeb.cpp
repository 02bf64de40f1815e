/*
 * Keeps the origin in one string shared by the getter, the setter and the address builder.
 */
#include "menus/StoreWeb.h"

#ifndef DORVEL_STORE_WEB_ORIGIN
#define DORVEL_STORE_WEB_ORIGIN "https://store.example.invalid"
#endif

namespace {
std::string& Origin() {
    // Built at the first call, so it is ready even for code that runs during static
    // initialization.
    static std::string origin = DORVEL_STORE_WEB_ORIGIN;
    return origin;
}
} // namespace

const std::string& StoreWebOrigin() { return Origin(); }

void SetStoreWebOrigin(std::string origin) { Origin() = std::move(origin); }

std::string StoreWebDetailsUrl(const std::string& packageName) {
    return Origin() + "/store/apps/details?id=" + packageName;
}
