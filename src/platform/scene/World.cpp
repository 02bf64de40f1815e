/*
 * Sets a world up, tears it down and hands out the services its host passed in. The service
 * pointers are copied at construction and not deleted here. Each accessor tests its pointer on
 * every call and throws EngineError when it is null, so callers can use the reference without a
 * check. Errors caught from routines go through ReportError, which Guard uses too, and end as one
 * line in the log.
 */
#include "platform/scene/World.h"

#include "platform/services/AdService.h"
#include "platform/services/Http.h"
#include "platform/services/Preferences.h"
#include "platform/services/ReviewService.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/WebView.h"

World::World(Services services, std::uint32_t seed)
    : random(seed), log(services.log), physics(*this, services.physics), services_(services) {
    // The error arrives as a pointer, so it is rethrown here to reach its message.
    routines_.SetErrorReporter([this](const Component* owner, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ReportError(owner, "routine", e.what());
        } catch (...) {
            ReportError(owner, "routine", "unknown error");
        }
    });
}

World::~World() {
    // The size is read again on each pass because a destruction hook may create objects, which are
    // appended and must go too. Children are skipped, since destroying a root takes its whole
    // subtree.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.destroyed_ && !o.parent_) Destroy(o);
    }
    Release();
}

// --- Errors -------------------------------------------------------------------------------

void World::ReportError(const Component* component, const char* where, const char* what) const {
    std::string line = what;
    if (component) {
        // With the label Door, this gives "boom [Door on 'Gate', enable]"; without a component it
        // is "boom [enable]".
        line += " [" + component->TypeLabel() + " on '" + component->Owner().name + "', " + where + "]";
    } else {
        line += std::string(" [") + where + "]";
    }
    log.Error(line);
}

// --- Services -----------------------------------------------------------------------------

Preferences& World::Prefs() const {
    if (!services_.preferences) throw EngineError("no preferences service in this world");
    return *services_.preferences;
}

HttpClient& World::Http() const {
    if (!services_.http) throw EngineError("no HTTP service in this world");
    return *services_.http;
}

AdService& World::Ads() const {
    if (!services_.ads) throw EngineError("no ad service in this world");
    return *services_.ads;
}

WebViewService& World::WebViews() const {
    if (!services_.webViews) throw EngineError("no web view service in this world");
    return *services_.webViews;
}

UrlOpener& World::Urls() const {
    if (!services_.urls) throw EngineError("no URL opener in this world");
    return *services_.urls;
}

ReviewService& World::Review() const {
    if (!services_.review) throw EngineError("no review service in this world");
    return *services_.review;
}

HttpRequest World::GetText(const std::string& url, int timeoutSeconds) const {
    return HttpRequest(Http().Get(url, HttpBodyKind::Text, timeoutSeconds));
}

HttpRequest World::GetImage(const std::string& url, int timeoutSeconds) const {
    return HttpRequest(Http().Get(url, HttpBodyKind::Image, timeoutSeconds));
}

