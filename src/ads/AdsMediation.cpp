/*
 * Starts the ad service, owns the ad objects and carries the service's events back into the game.
 * Init subscribes and asks for the start; a success creates and loads the rewarded and
 * interstitial ads, which is why their show methods test for them first. Showing an interstitial
 * freezes the game, and a close, a display failure or the destruction of this component lifts the
 * freeze. The closing of either ad loads it again for the next request.
 */
#include "ads/AdsMediation.h"

#include "ads/AdsController.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"

#include <optional>
#include <utility>

namespace {
constexpr float kDefaultCooldown = 120.0f;

std::optional<BannerPosition> PositionOf(AdsMediation::BannerPlace place) {
    using P = AdsMediation::BannerPlace;
    // There is no default case: a scene value outside the list falls through to the empty result,
    // and BuildBanner then sets no position.
    switch (place) {
    case P::BottomCenter: return BannerPosition::BottomCenter;
    case P::BottomLeft: return BannerPosition::BottomLeft;
    case P::BottomRight: return BannerPosition::BottomRight;
    case P::Center: return BannerPosition::Center;
    case P::CenterLeft: return BannerPosition::CenterLeft;
    case P::CenterRight: return BannerPosition::CenterRight;
    case P::TopCenter: return BannerPosition::TopCenter;
    case P::TopLeft: return BannerPosition::TopLeft;
    case P::TopRight: return BannerPosition::TopRight;
    }
    return std::nullopt;
}
} // namespace

// --- Start -------------------------------------------------------------------------------

void AdsMediation::Init() {
    if (initialized) return;
    // Set before the outcome is known and not cleared by OnInitFailed, so one component asks for a
    // start only once.
    initialized = true;
    World& world = GetWorld();
    world.log.Info("Starting the ad service...");
    AdService& ads = world.Ads();
    // Both handlers are in place before the start is requested, so an outcome reported during the
    // call itself is not missed.
    ads.onInitSuccess.Subscribe(*this, [this](const AdServiceConfig& config) { OnInitSuccess(config); });
    ads.onInitFailed.Subscribe(*this, [this](const AdError& error) { OnInitFailed(error); });
    ads.Init(appKey, std::nullopt);
}

void AdsMediation::OnInitSuccess(const AdServiceConfig&) {
    World& world = GetWorld();
    world.log.Info("✅ Ad service started");
    AdService& ads = world.Ads();

    rewardedAd = ads.CreateRewardedAd(rewardedAdUnitId);
    rewardedAd->onAdRewarded.Subscribe(*this, [this](const AdInfo&, const AdReward&) { OnRewarded(); });
    rewardedAd->onAdClosed.Subscribe(*this, [this](const AdInfo&) { OnRewardedClosed(); });
    rewardedAd->LoadAd();

    interstitialAd = ads.CreateInterstitialAd(interstitialAdUnitId);
    interstitialAd->onAdClosed.Subscribe(*this, [this](const AdInfo&) { OnInterstitialClosed(); });
    interstitialAd->onAdDisplayFailed.Subscribe(
        *this, [this](const AdInfo&, const AdError& error) { OnInterstitialDisplayFailed(error); });
    interstitialAd->LoadAd();

    // The switch holds back only the banner here. Rewarded ads stay available, and interstitial
    // requests are dropped by the AdsController.
    if (world.Prefs().GetInt(AdsController::kRemoveAdsKey, 0) == 1) return;
    BuildBanner();
}

void AdsMediation::OnInitFailed(const AdError& error) {
    GetWorld().log.Error("The ad service failed to start: " + error.message);
}

// --- Interstitial ------------------------------------------------------------------------

bool AdsMediation::ShowInterstital() {
    World& world = GetWorld();
    const float now = static_cast<float>(world.time.realtimeSinceStartup);
    // With a cooldown of 120 and the last time at 100, a request at 219 is refused and one at 220
    // goes on. The first-entry exemption lasts until an ad is really shown, so a request that
    // finds no ready ad doesn't use it up.
    if (now - lastTimeShowAds < InterstitialCooldown() && !firstEntry) {
        world.log.Info("Interstitial cooldown active");
        return false;
    }
    // Tested before the freeze: without a show, no close event would come to start the game again.
    if (!interstitialAd || !interstitialAd->IsAdReady()) return false;

    world.log.Info("Okkk");
    // The freeze and its flag are set before ShowAd, so a failure reported during that call can
    // still undo them.
    world.time.timeScale = 0;
    world.audio.paused = true;
    interstitialOnScreen_ = true;
    interstitialAd->ShowAd({});
    firstEntry = false;
    lastTimeShowAds = static_cast<float>(world.time.realtimeSinceStartup);
    return true;
}

float AdsMediation::InterstitialCooldown() const {
    if (AdsController::Instance) return AdsController::Instance->interstitialCooldown;
    // Only a misbuilt scene gets here: the app reaches the wrapper through a registered controller.
    GetWorld().log.Error("AdsMediation on '" + Owner().name +
                         "': no AdsController is registered; using the default interstitial cooldown of 120 s");
    return kDefaultCooldown;
}

void AdsMediation::OnInterstitialClosed() {
    World& world = GetWorld();
    ResumeGame();
    // Overwrites the time taken at the show, so the cooldown runs from the close: shown at 200 and
    // closed at 230, the next one is allowed at 350.
    lastTimeShowAds = static_cast<float>(world.time.realtimeSinceStartup);
    interstitialAd->LoadAd();
}

void AdsMediation::OnInterstitialDisplayFailed(const AdError& error) {
    // The ad never made it on screen: give the game back as a close would.
    ResumeGame();
    GetWorld().log.Warning("The interstitial could not be shown: " + error.message);
    interstitialAd->LoadAd();
}

void AdsMediation::ResumeGame() {
    World& world = GetWorld();
    // The scale becomes 1 whatever it was before the show; a game running at another speed has to
    // set it again.
    world.time.timeScale = 1;
    world.audio.paused = false;
    interstitialOnScreen_ = false;
}

void AdsMediation::OnDestroy() {
    // Its close event can no longer reach this wrapper: don't leave the game frozen.
    if (interstitialOnScreen_) ResumeGame();
}

// --- Rewarded ----------------------------------------------------------------------------

void AdsMediation::ShowRewardAd(std::function<void()> onRewarded, const std::string&) {
    // A refused request drops its completion and leaves an earlier stored one in place.
    if (!rewardedAd || !rewardedAd->IsAdReady()) return;
    rewardCallback = std::move(onRewarded);
    rewardedAd->ShowAd({});
}

void AdsMediation::OnRewarded() {
    // Cleared before the call, so a completion that shows a new ad keeps the new one.
    std::function<void()> callback = std::move(rewardCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    rewardCallback = nullptr;
    if (callback) callback();
}

void AdsMediation::OnRewardedClosed() { rewardedAd->LoadAd(); }

// --- Banner ------------------------------------------------------------------------------

void AdsMediation::ShowBanner(bool show) {
    // There is no banner before a successful start, nor after one with ads removed, until
    // ChangeBannerPosition builds it.
    if (!bannerAd) return;
    if (show) {
        bannerAd->ShowAd();
    } else {
        bannerAd->HideAd();
    }
}

void AdsMediation::ChangeBannerPosition(BannerPlace newPosition) {
    // Stored first because BuildBanner reads the place from this field.
    bannerplace = newPosition;
    if (bannerAd) {
        bannerAd->HideAd();
        bannerAd->DestroyAd();
        bannerAd.reset();
    }
    BuildBanner();
}

void AdsMediation::BuildBanner() {
    BannerConfigBuilder builder;
    if (std::optional<BannerPosition> position = PositionOf(bannerplace)) builder.SetPosition(*position);
    builder.SetSize(AdSize::CreateAdaptiveAdSize(-1));
    BannerConfig config = builder.Build();
    bannerAd = GetWorld().Ads().CreateBannerAd(bannerAdUnitId, config);
    // No explicit show: the service displays a banner once it has loaded.
    bannerAd->LoadAd();
}
