/*
 * Turns the app's ad requests into calls on the AdsMediation beside it, some at once and some
 * after a wait. OnCreate comes first: it registers the controller, takes the wrapper and starts
 * it. Both timed routines end in ShowInterstitialAd, so they obey the stored switch just as a
 * direct request does.
 */
#include "ads/AdsController.h"

#include "core/InternetChecker.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"

#include <string>
#include <utility>

namespace {

void Probe() {
    if (InternetChecker::Instance) InternetChecker::Instance->CheckAgain();
}
} // namespace

void AdsController::OnCreate() {
    World& world = GetWorld();
    // A later controller leaves before it registers or calls Init, so it neither replaces the
    // first nor starts the service again.
    if (Instance) {
        world.Destroy(Owner());
        return;
    }
    Instance.Set(this);
    world.KeepAcrossLoads(Owner());
    adsMediation = GetComponent<AdsMediation>();
    world.screen.targetFrameRate = 60;
    world.screen.vSyncCount = 0;
    if (!adsMediation) {
        world.log.Error("AdsController on '" + Owner().name +
                        "': no AdsMediation on its object; ads will not be started or shown");
        // The controller stays registered, so callers still reach it; each ad call then tests the
        // missing wrapper and does nothing.
        return;
    }
    adsMediation->Init();
}

// --- Interstitials -----------------------------------------------------------------------

void AdsController::ShowInterstitialAd() {
    World& world = GetWorld();
    if (world.Prefs().GetInt(kRemoveAdsKey, 0) == 1) return;
    Probe();
    world.log.Info("🔹 Showing interstitial ad...");
    if (adsMediation) adsMediation->ShowInterstital();
}

void AdsController::StartDelayedAction() {
    // A waiting delayed interstitial also counts as running, so the periodic loop is not started
    // or queued behind it.
    if (IsRoutineRunning(_coroutine)) return;
    _coroutine = StartRoutine(WaitAndDo());
}

void AdsController::ShowInterstitialAdTimer(float delay) {
    // A stopped periodic loop does not come back after the delayed request; StartDelayedAction has
    // to be called again.
    if (_coroutine.IsSet()) StopRoutine(_coroutine);
    _coroutine = StartRoutine(ShowAdAfterDelay(delay));
}

Routine AdsController::WaitAndDo() {
    for (;;) {
        // With WTime at 60, requests come 63 seconds of game time apart: the wait plus three
        // one-second digits.
        co_await WaitSeconds{static_cast<double>(WTime)};
        RoutineHandle countdown = StartRoutine(ShowCountdown());
        co_await countdown;
        ShowInterstitialAd();
    }
}

Routine AdsController::ShowCountdown() {
    Probe();
    countdownPanel->SetActive(true);
    for (int n = 3; n >= 1; --n) {
        countdownText->text = std::to_string(n);
        co_await WaitSeconds{1.0};
    }
    countdownPanel->SetActive(false);
}

Routine AdsController::ShowAdAfterDelay(float delay) {
    co_await WaitSeconds{static_cast<double>(delay)};
    ShowInterstitialAd();
    // Empties the slot once the request is made, so the next timer has nothing to stop.
    _coroutine = RoutineHandle();
}

// --- Rewarded ----------------------------------------------------------------------------

void AdsController::ShowRewardedInterstitialAd(std::function<void()> completeMethod) {
    GetWorld().log.Info("🔹 Showing rewarded ad...");
    if (adsMediation) adsMediation->ShowRewardAd(std::move(completeMethod), "RewardedAd");
}

void AdsController::TestReward() {
    // The World outlives every component, so the completion stays safe whenever it runs.
    World* world = &GetWorld();
    ShowRewardedInterstitialAd([world] { world->log.Info("✅ Reward triggered"); });
}

// --- Banner and the remove-ads switch ----------------------------------------------------

void AdsController::_ShowBannerAds(bool show) {
    GetWorld().log.Info(std::string("🔹 Show Banner: ") + (show ? "True" : "False"));
    if (adsMediation) adsMediation->ShowBanner(show);
}

void AdsController::changeBanner(AdsMediation::BannerPlace place) {
    if (adsMediation) adsMediation->ChangeBannerPosition(place);
}

void AdsController::NoAds() { GetWorld().Prefs().SetInt(kRemoveAdsKey, 1); }
