#pragma once
// AdsController: the one entry point through which the app asks for ads: interstitials
// (behind the "RemoveAds" switch, each with a fresh connectivity probe), a periodic
// interstitial announced by a 3-2-1 countdown, a single delayed interstitial, rewarded
// ads, the banner, and the remove-ads switch itself. Every ad call goes through the
// AdsMediation on its own object.
//
// Added by the scene data. The first live one registers in AdsController::Instance and is
// kept across scene loads; a later one destroys its own object at its creation.
//
// Routines: the periodic loop and the delayed interstitial share one slot, so at most
// one of them runs; the countdown runs on its own and always finishes its 3-2-1. All wait
// in scaled game time, so they stand still while an interstitial is on screen.

#include "ads/AdsMediation.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

#include <functional>

class AdsController : public Component {
public:
    // The int preference of the remove-ads switch: 1 = ads removed; absent reads as 0.
    static constexpr const char* kRemoveAdsKey = "RemoveAds";

    // A read-only view of the registered controller: tests false until one registers and
    // once it is destroyed; never cleared. Only AdsController writes it.
    class InstanceSlot {
    public:
        [[nodiscard]] explicit operator bool() const { return static_cast<bool>(ref_); }
        // The controller; `->` on a missing one raises an engine error naming AdsController.
        AdsController* operator->() const { return &ref_.Require(); }
        AdsController& operator*() const { return ref_.Require(); }
        [[nodiscard]] AdsController* Get() const { return ref_.Get(); }
        operator const Ref<AdsController>&() const { return ref_; }

    private:
        friend class AdsController;
        void Set(AdsController* controller) { ref_ = Ref<AdsController>(controller); }
        Ref<AdsController> ref_;
    };
    static inline InstanceSlot Instance;

    // Scene-set.
    int WTime = 60;                    // seconds of game time between periodic interstitials; read at each wait
    Ref<SceneObject> countdownPanel;   // scene data: shown while the countdown runs
    Ref<Text> countdownText;           // scene data: shows the countdown digit
    float interstitialCooldown = 120;  // real seconds from an interstitial's show or close to the next show

    // Interstitials. A request is dropped at once while "RemoveAds" is 1; otherwise it probes
    // connectivity (when a checker is registered), logs, and asks the wrapper, which may refuse.
    void ShowInterstitialAd();
    // Starts the periodic loop unless the slot already holds a running routine.
    void StartDelayedAction();
    // Replaces whatever the slot holds with one request after `delay` seconds of game time.
    void ShowInterstitialAdTimer(float delay);

    // Rewarded ads; no "RemoveAds" test, no probe. The completion runs once, at the reward.
    void ShowRewardedInterstitialAd(std::function<void()> completeMethod);
    // A rewarded ad whose completion logs "✅ Reward triggered".
    void TestReward();

    // Banner: show or hide it (logged), or move it, which builds one in every case.
    void _ShowBannerAds(bool show);
    void changeBanner(AdsMediation::BannerPlace place);

    // Writes "RemoveAds" = 1 (no explicit save): interstitials stop at once, the launch
    // banner and the remove-ads button from the next launch.
    void NoAds();

protected:
    void OnCreate() override;

private:
    Routine WaitAndDo();
    Routine ShowCountdown();
    Routine ShowAdAfterDelay(float delay);

    Ref<AdsMediation> adsMediation; // the wrapper on this object, taken at creation
    RoutineHandle _coroutine;       // the periodic loop or the delayed interstitial
};
