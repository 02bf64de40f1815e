#pragma once
// AdsMediation: the only component that talks to the ad service. It starts the service,
// then holds one rewarded ad, one interstitial ad and the banner, and applies the
// interstitial policy: the cooldown in real time, the first-entry exemption, readiness,
// and game time and engine audio paused while an interstitial is on screen.
//
// Added by the scene data beside the AdsController, which starts it at its own creation;
// destroyed with that object. Its ad objects go with it.

#include "platform/services/AdService.h"
#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <string>

class AdsController;

class AdsMediation : public Component {
public:
    // Banner place; each maps to the service's position of the same name. A value outside
    // 0..8 builds the banner with no position.
    enum class BannerPlace : int {
        BottomCenter = 0,
        BottomLeft = 1,
        BottomRight = 2,
        Center = 3,
        CenterLeft = 4,
        CenterRight = 5,
        TopCenter = 6,
        TopLeft = 7,
        TopRight = 8,
    };

    // Scene data; there are no built-in keys or ids.
    std::string appKey;               // default empty: the key the service is started with
    std::string rewardedAdUnitId;     // default empty
    std::string interstitialAdUnitId; // default empty
    std::string bannerAdUnitId;       // default empty

    // Real time since start, in seconds, of the last interstitial's show or close; one value
    // for the whole program.
    static inline float lastTimeShowAds = 0;
    bool firstEntry = true;                         // scene-set: while true the cooldown never refuses
    BannerPlace bannerplace = BannerPlace::TopCenter; // scene-set; overwritten by ChangeBannerPosition

    // Starts the service on the first call; later calls do nothing.
    void Init();
    // Shows the interstitial unless the cooldown runs or no ad is ready; true when shown.
    bool ShowInterstital();
    // Shows the rewarded ad when one is ready and keeps `onRewarded` (replacing an earlier
    // one) for the reward event, which calls it once. `placement` is not used: the ad is
    // shown with none. The completion may run in a later scene: capture only what outlives it.
    void ShowRewardAd(std::function<void()> onRewarded, const std::string& placement);
    // Shows or hides the current banner; nothing when there is none.
    void ShowBanner(bool show);
    // Destroys the current banner and builds and loads one at `newPosition`, in every case.
    void ChangeBannerPosition(BannerPlace newPosition);

protected:
    void OnDestroy() override;

private:
    void OnInitSuccess(const AdServiceConfig& config);
    void OnInitFailed(const AdError& error);
    void OnRewarded();
    void OnRewardedClosed();
    void OnInterstitialClosed();
    void OnInterstitialDisplayFailed(const AdError& error);
    void BuildBanner();
    void ResumeGame();
    [[nodiscard]] float InterstitialCooldown() const;

    std::unique_ptr<RewardedAd> rewardedAd;         // created at a successful start
    std::unique_ptr<InterstitialAd> interstitialAd; // created at a successful start
    std::unique_ptr<BannerAd> bannerAd;             // the current banner, if any
    std::function<void()> rewardCallback;           // the completion of the rewarded ad being shown
    bool initialized = false;
    bool interstitialOnScreen_ = false; // between a show and its close or display failure
};
