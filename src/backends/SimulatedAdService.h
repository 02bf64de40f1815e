#pragma once
// SimulatedAdService: an AdService with no network behind it, for tests and the demo.
//
//   Scripted (default)  the test decides: SucceedStart / FailStart, fill flags and SetReady,
//                       CloseInterstitial, FailInterstitialDisplay, GrantReward, CloseRewarded;
//                       each takes effect at the next Poll(), and a load completes at the next
//                       Poll() after it (once the service has started)
//   On its own          RunOnItsOwn(clock): starts a moment after Init, an ad is ready a little
//                       after each load, an interstitial closes after a few seconds on screen,
//                       a rewarded ad grants its reward and closes; all in real time
//   Records             StartCalls, Ads (every ad created, with loads, shows, banner place,
//                       size and visibility), Journal (every action, in order), Summary()
//
// Lines like "[ads] banner shown at TopCenter" go to the Log it is given (none by default).
// Created by the host or a test before the World that uses it, destroyed after it.

#include "platform/services/AdService.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SimulatedAdService final : public AdService {
public:
    enum class Format { Interstitial, Rewarded, Banner };

    struct StartCall {
        std::string appKey;
        std::optional<std::string> userId;
    };

    // One ad object the app created, by creation order.
    struct AdRecord {
        Format format = Format::Interstitial;
        std::string adUnitId;
        std::optional<BannerPosition> position; // banners: the configured place, none when unset
        AdSize size;                            // banners: the configured size
        int loads = 0;                          // LoadAd calls
        int shows = 0;                          // ShowAd calls (banners: explicit shows only)
        int hides = 0;                          // banners: HideAd calls
        std::vector<std::string> placements;    // fullscreen: the placement of each show
        bool ready = false;     // fullscreen: loaded and not shown since
        bool onScreen = false;  // fullscreen: shown and not closed
        bool loaded = false;    // banners: a load completed
        bool hidden = false;    // banners: hidden by HideAd and not shown since
        bool visible = false;   // banners: loaded, not hidden, not destroyed
        bool destroyed = false; // banners: DestroyAd called, or the object released
        bool released = false;  // the app destroyed the object
    };

    // Timing when it runs on its own, in seconds of real time.
    struct Behaviour {
        double startDelay = 1.0;         // from Init to the start event
        std::string startError;          // non-empty: the start fails with this text
        double loadDelay = 2.0;          // from LoadAd to a ready ad or a displayed banner
        double interstitialSeconds = 5.0; // on screen before it closes
        double rewardedSeconds = 5.0;     // on screen before the reward and the close
    };

    explicit SimulatedAdService(Log log = Log()) : log_(log) {}
    ~SimulatedAdService() override;
    SimulatedAdService(const SimulatedAdService&) = delete;
    SimulatedAdService& operator=(const SimulatedAdService&) = delete;

    // --- Running on its own ------------------------------------------------------------
    // From now on outcomes come by themselves, timed by `clock->realtimeSinceStartup`, which
    // must outlive the service. The script below still works on top.
    void RunOnItsOwn(const Time* clock, Behaviour behaviour);
    void RunOnItsOwn(const Time* clock) { RunOnItsOwn(clock, Behaviour{}); }
    void SetLog(Log log) { log_ = log; }

    // --- Script (takes effect at the next Poll) ----------------------------------------
    void SucceedStart();
    void FailStart(std::string error);
    // Whether a load makes an ad of the format ready (banners: loaded and displayed).
    bool fillInterstitial = true; // default true
    bool fillRewarded = true;     // default true
    bool fillBanner = true;       // default true
    // Sets the readiness of every live fullscreen ad of `format` at once, loaded or not.
    void SetReady(Format format, bool ready);
    // Events of the newest live ad of the format; the closes also take it off screen.
    void CloseInterstitial();
    void FailInterstitialDisplay(std::string error);
    void GrantReward();
    void CloseRewarded();

    // --- Records -----------------------------------------------------------------------
    [[nodiscard]] const std::vector<StartCall>& StartCalls() const { return startCalls_; }
    [[nodiscard]] bool Started() const { return state_ == StartState::Started; }
    [[nodiscard]] const std::vector<AdRecord>& Ads() const { return ads_; }
    // The ads of one format, oldest first.
    [[nodiscard]] std::vector<const AdRecord*> AdsOf(Format format) const;
    // The newest ad of a format, or nullptr.
    [[nodiscard]] const AdRecord* Newest(Format format) const;
    // What it did, one line each ("init key", "load interstitial unit"...), oldest first.
    [[nodiscard]] const std::vector<std::string>& Journal() const { return journal_; }
    // One line for a printout: the banner's place and visibility and the ads shown.
    [[nodiscard]] std::string Summary() const;
    // Forgets every record and pending event and is not started again: a new program run.
    // Ad objects still alive keep doing nothing.
    void Reset();

    // --- AdService ---------------------------------------------------------------------
    void Init(const std::string& appKey, const std::optional<std::string>& userId) override;
    [[nodiscard]] std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    [[nodiscard]] std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    [[nodiscard]] std::unique_ptr<BannerAd> CreateBannerAd(const std::string& adUnitId,
                                                           const BannerConfig& config) override;
    void Poll() override;

private:
    template <class Base> class FullscreenObject; // the ad objects handed out
    class BannerObject;

    enum class StartState { NotStarted, Starting, Started, Failed };
    struct Pending {
        double due;
        std::function<void()> action;
    };
    struct Live {
        SimulatedAdService** link = nullptr; // the object's way back here; cleared to detach it
        FullscreenAd* fullscreen = nullptr;
        RewardedAd* rewarded = nullptr;
    };
    struct Outcome {
        bool success = true;
        std::string error;
    };

    // Called by the ad objects.
    void Load(int id);
    [[nodiscard]] bool IsReady(int id) const;
    void Show(int id, const std::string& placement);
    void ShowBanner(int id);
    void HideBanner(int id);
    void DestroyBanner(int id);
    void Released(int id);

    int Register(Format format, const std::string& adUnitId, Live live, const std::string& detail = {});
    void Schedule(double delay, std::function<void()> action);
    void Deliver(const Outcome& outcome);
    void CompleteLoad(int id);
    void UpdateBanner(int id);
    void Close(int id);
    void Reward(int id);
    void DisplayFailed(int id, const std::string& error);
    [[nodiscard]] int NewestLive(Format format) const;
    [[nodiscard]] AdInfo InfoOf(int id) const;
    [[nodiscard]] double Now() const;
    [[nodiscard]] std::string Name(int id) const;
    void Note(const std::string& line);

    Log log_;
    const Time* clock_ = nullptr; // set: runs on its own
    Behaviour behaviour_;
    StartState state_ = StartState::NotStarted;
    std::optional<Outcome> armed_; // a scripted outcome that came before Init
    std::string appKey_;
    std::vector<StartCall> startCalls_;
    std::vector<AdRecord> ads_;
    std::map<int, Live> live_;     // ad objects not yet released, by record index
    std::vector<int> waitingLoads_; // loads asked before the start
    std::vector<Pending> pending_;
    std::vector<std::string> journal_;
    int run_ = 0; // bumped by Reset; pending actions of an earlier run are dropped
};
