#include "core/InternetChecker.h"

#include "platform/scene/World.h"
#include "platform/services/Http.h"

#include <climits>
#include <cmath>

namespace {
// Whole seconds, truncated toward zero; anything below 1 (or not a number) gives 0.
int WholeSeconds(float seconds) {
    if (!(seconds >= 1.0f)) return 0;
    if (seconds >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::trunc(seconds));
}
} // namespace

void InternetChecker::OnCreate() {
    if (Instance && Instance.Get() != this) {
        GetWorld().Destroy(*this);
        return;
    }
    Instance = this;
    GetWorld().KeepAcrossLoads(Owner());
}

void InternetChecker::OnStart() {
    retryButton->onClick.AddListener(*this, [this] { CheckAgain(); });
    StartRoutine(CheckInternet());
}

void InternetChecker::CheckAgain() {
    noInternetPanel->SetActive(false);
    StartRoutine(CheckInternet());
}

Routine InternetChecker::CheckInternet() {
    HttpRequest request = GetWorld().GetText(testURL, WholeSeconds(timeout));
    co_await request;
    bool online = request.Succeeded();
    request.Release(); // the body is never read
    noInternetPanel->SetActive(!online);
    GetWorld().log.Info(online ? "Internet OK" : "No Internet");
}
