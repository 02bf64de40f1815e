#pragma once
// AdService: the ad-mediation service, as the app's ad wrapper uses it.
//
//   Start        Init(appKey, userId); the outcome arrives as onInitSuccess or onInitFailed
//   Fullscreen   CreateInterstitialAd / CreateRewardedAd: LoadAd, IsAdReady, ShowAd,
//                and the closed, display-failed (and rewarded) events
//   Banners      BannerConfigBuilder (one of nine positions or none, a size), CreateBannerAd:
//                LoadAd, ShowAd, HideAd, DestroyAd; a loaded banner is displayed without ShowAd
//   Events       ServiceEvent: listeners subscribed on behalf of a component
//   Frame        Poll(): the World calls it once a frame, before the hooks
//
// Every event is delivered on the main thread, from Poll(), never inside the call that
// caused it. Ad objects are created by the service and owned by the caller; destroying
// one destroys its ad at the service. An ad object that outlives its service does nothing.

#include "platform/services/ServiceEvent.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// --- Records the service reports ---------------------------------------------------------

struct AdServiceConfig {
    std::string appKey; // the key the service was started with
};

struct AdError {
    int code = 0;
    std::string message; // may be empty
};

struct AdInfo {
    std::string adUnitId;
    std::string adFormat; // "INTERSTITIAL", "REWARDED", "BANNER"
};

struct AdReward {
    std::string name;
    int amount = 0;
};

// --- Banner configuration ----------------------------------------------------------------

// The nine places a banner can take on screen.
enum class BannerPosition { TopLeft, TopCenter, TopRight, CenterLeft, Center, CenterRight, BottomLeft, BottomCenter, BottomRight };

[[nodiscard]] inline const char* BannerPositionName(BannerPosition p) {
    switch (p) {
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopCenter: return "TopCenter";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::CenterLeft: return "CenterLeft";
    case BannerPosition::Center: return "Center";
    case BannerPosition::CenterRight: return "CenterRight";
    case BannerPosition::BottomLeft: return "BottomLeft";
    case BannerPosition::BottomCenter: return "BottomCenter";
    case BannerPosition::BottomRight: return "BottomRight";
    }
    return "?";
}

// A banner's size. The adaptive size lets the service choose the height for the width;
// a width of -1 means the full width of the screen.
struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;

    [[nodiscard]] static AdSize CreateAdaptiveAdSize(int width) { return AdSize{width, 0, true}; }
    [[nodiscard]] bool operator==(const AdSize&) const = default;
};

// What a banner is created with: a position (none: the service's default place) and a size.
struct BannerConfig {
    std::optional<BannerPosition> position;
    AdSize size;
};

// Builds a BannerConfig step by step; a plain value, created and dropped by the caller.
class BannerConfigBuilder {
public:
    BannerConfigBuilder& SetPosition(BannerPosition position) {
        config_.position = position;
        return *this;
    }
    BannerConfigBuilder& SetSize(AdSize size) {
        config_.size = size;
        return *this;
    }
    [[nodiscard]] BannerConfig Build() const { return config_; }

private:
    BannerConfig config_;
};

// --- Ad objects --------------------------------------------------------------------------

// An ad that covers the screen while shown. Created by the service, owned by the caller.
class FullscreenAd {
public:
    virtual ~FullscreenAd() = default;
    FullscreenAd(const FullscreenAd&) = delete;
    FullscreenAd& operator=(const FullscreenAd&) = delete;

    [[nodiscard]] virtual const std::string& AdUnitId() const = 0;
    // Asks for an ad; it becomes ready later, or never when none can be had (no event either way).
    virtual void LoadAd() = 0;
    // Loaded and not yet shown.
    [[nodiscard]] virtual bool IsAdReady() const = 0;
    // Shows the loaded ad; an empty placement is none. An ad that can't be shown reports
    // onAdDisplayFailed instead.
    virtual void ShowAd(const std::string& placement) = 0;

    ServiceEvent<AdInfo> onAdClosed{"ad closed"};                       // the user closed the ad
    ServiceEvent<AdInfo, AdError> onAdDisplayFailed{"ad display failed"}; // a show that never made it on screen

protected:
    FullscreenAd() = default;
};

class InterstitialAd : public FullscreenAd {};

class RewardedAd : public FullscreenAd {
public:
    ServiceEvent<AdInfo, AdReward> onAdRewarded{"ad rewarded"}; // the user earned the reward
};

// A banner. Created by the service, owned by the caller; destroying the object destroys the banner.
class BannerAd {
public:
    virtual ~BannerAd() = default;
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    [[nodiscard]] virtual const std::string& AdUnitId() const = 0;
    // Asks for a banner; once loaded it is displayed, unless hidden.
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    // Removes the banner for good; later calls on the object do nothing.
    virtual void DestroyAd() = 0;

protected:
    BannerAd() = default;
};

// --- The service -------------------------------------------------------------------------

// Implemented by a backend; the host creates it before the World and destroys it after.
class AdService {
public:
    virtual ~AdService() = default;

    // Starts the service; its outcome is one of the two events below, at a later Poll().
    virtual void Init(const std::string& appKey, const std::optional<std::string>& userId) = 0;
    ServiceEvent<AdServiceConfig> onInitSuccess{"ad service started"};
    ServiceEvent<AdError> onInitFailed{"ad service start failed"};

    // Ad objects, owned by the caller. Ads load only once the service has started.
    [[nodiscard]] virtual std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    [[nodiscard]] virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    [[nodiscard]] virtual std::unique_ptr<BannerAd> CreateBannerAd(const std::string& adUnitId,
                                                                   const BannerConfig& config) = 0;

    // Delivers the events that are due; called by the World once a frame.
    virtual void Poll() = 0;
};
