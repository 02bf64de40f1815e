/*
 * Plays an ad network in memory: calls on the ad objects become changes to records in ads_ and
 * timed actions in pending_, which Poll runs. An ad's id is its index in ads_; the object holds
 * that id and a pointer back to the service, and live_ maps the id to the object while it exists.
 * Start, close, reward and display-failure events are emitted from Poll, not inside the call that
 * caused them. Without a clock, time stands at 0 and the test schedules the outcomes; with one,
 * Init, Load and Show also schedule them with delays.
 */
#include "backends/SimulatedAdService.h"

#include <algorithm>
#include <utility>

// --- The ad objects ----------------------------------------------------------------------

template <class Base> class SimulatedAdService::FullscreenObject final : public Base {
public:
    FullscreenObject(SimulatedAdService* service, int id, std::string adUnitId)
        : service_(service), id_(id), adUnitId_(std::move(adUnitId)) {}
    ~FullscreenObject() override {
        // Null once the service is destroyed or Reset; from then on the object's calls do nothing
        // and IsAdReady returns false.
        if (service_) service_->Released(id_);
    }

    [[nodiscard]] const std::string& AdUnitId() const override { return adUnitId_; }
    void LoadAd() override {
        if (service_) service_->Load(id_);
    }
    [[nodiscard]] bool IsAdReady() const override { return service_ && service_->IsReady(id_); }
    void ShowAd(const std::string& placement) override {
        if (service_) service_->Show(id_, placement);
    }

    // Public because the service keeps this member's address in Live::link and clears it from
    // outside to detach the object.
    SimulatedAdService* service_;

private:
    int id_;
    std::string adUnitId_;
};

class SimulatedAdService::BannerObject final : public BannerAd {
public:
    BannerObject(SimulatedAdService* service, int id, std::string adUnitId)
        : service_(service), id_(id), adUnitId_(std::move(adUnitId)) {}
    ~BannerObject() override {
        if (service_) service_->Released(id_);
    }

    [[nodiscard]] const std::string& AdUnitId() const override { return adUnitId_; }
    void LoadAd() override {
        if (service_) service_->Load(id_);
    }
    void ShowAd() override {
        if (service_) service_->ShowBanner(id_);
    }
    void HideAd() override {
        if (service_) service_->HideBanner(id_);
    }
    void DestroyAd() override {
        if (service_) service_->DestroyBanner(id_);
    }

    SimulatedAdService* service_;

private:
    int id_;
    std::string adUnitId_;
};

namespace {
const char* FormatName(SimulatedAdService::Format format) {
    switch (format) {
    case SimulatedAdService::Format::Interstitial: return "interstitial";
    case SimulatedAdService::Format::Rewarded: return "rewarded ad";
    case SimulatedAdService::Format::Banner: return "banner";
    }
    return "ad";
}

const char* InfoFormat(SimulatedAdService::Format format) {
    switch (format) {
    case SimulatedAdService::Format::Interstitial: return "INTERSTITIAL";
    case SimulatedAdService::Format::Rewarded: return "REWARDED";
    case SimulatedAdService::Format::Banner: return "BANNER";
    }
    return "";
}
} // namespace

SimulatedAdService::~SimulatedAdService() {
    // The app owns the ad objects and may destroy them after the service, so their way back is cut
    // here.
    for (auto& [id, live] : live_) *live.link = nullptr;
}

// --- Running on its own and the script ---------------------------------------------------

void SimulatedAdService::RunOnItsOwn(const Time* clock, Behaviour behaviour) {
    // Set this before Init to get a timed start: Init schedules it on its first call, and setting
    // a clock later schedules none.
    clock_ = clock;
    behaviour_ = std::move(behaviour);
}

void SimulatedAdService::SucceedStart() {
    // A delay of 0 still waits for Poll, so no listener runs inside the script call.
    Schedule(0, [this] { Deliver(Outcome{true, {}}); });
}

void SimulatedAdService::FailStart(std::string error) {
    Schedule(0, [this, error = std::move(error)] { Deliver(Outcome{false, error}); });
}

void SimulatedAdService::SetReady(Format format, bool ready) {
    for (auto& [id, live] : live_) {
        // Written straight to the records, so IsAdReady sees it before the next Poll(). Banners
        // are left out because they are tracked by `loaded` and `visible` instead.
        if (ads_[id].format == format && format != Format::Banner) ads_[id].ready = ready;
    }
}

void SimulatedAdService::CloseInterstitial() {
    // The ad is chosen when the action runs, not when it is scheduled, so one created before that
    // Poll() counts. With none live the id is -1, which Close ignores.
    Schedule(0, [this] { Close(NewestLive(Format::Interstitial)); });
}

void SimulatedAdService::FailInterstitialDisplay(std::string error) {
    Schedule(0, [this, error = std::move(error)] { DisplayFailed(NewestLive(Format::Interstitial), error); });
}

void SimulatedAdService::GrantReward() {
    // Leaves the ad on screen; CloseRewarded takes it off. Call them in that order to have the
    // reward arrive before the close.
    Schedule(0, [this] { Reward(NewestLive(Format::Rewarded)); });
}

void SimulatedAdService::CloseRewarded() {
    Schedule(0, [this] { Close(NewestLive(Format::Rewarded)); });
}

// --- Records -----------------------------------------------------------------------------

std::vector<const SimulatedAdService::AdRecord*> SimulatedAdService::AdsOf(Format format) const {
    // The pointers lead into ads_. Creating another ad can move the records and Reset() removes
    // them, so fetch the list again after either.
    std::vector<const AdRecord*> out;
    for (const AdRecord& r : ads_) {
        if (r.format == format) out.push_back(&r);
    }
    return out;
}

const SimulatedAdService::AdRecord* SimulatedAdService::Newest(Format format) const {
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
        if (it->format == format) return &*it;
    }
    return nullptr;
}

std::string SimulatedAdService::Summary() const {
    std::string banner = "none";
    // Describes the newest banner not yet destroyed. A banner hidden before its load completes
    // reads "hidden", not "not loaded".
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
        if (it->format != Format::Banner || it->destroyed) continue;
        banner = it->position ? BannerPositionName(*it->position) : "no position";
        banner += it->visible ? ", shown" : (it->hidden ? ", hidden" : ", not loaded");
        break;
    }
    int interstitials = 0;
    int rewarded = 0;
    for (const AdRecord& r : ads_) {
        // Counts placements rather than `shows`, which includes refused calls: three ShowAd calls
        // with one refused give shows 3 and placements 2.
        int shown = static_cast<int>(r.placements.size());
        if (r.format == Format::Interstitial) interstitials += shown;
        if (r.format == Format::Rewarded) rewarded += shown;
    }
    return "banner: " + banner + "; interstitials shown: " + std::to_string(interstitials) +
           "; rewarded ads shown: " + std::to_string(rewarded);
}

void SimulatedAdService::Reset() {
    // Detach first: ids start again at 0, so an old object still attached would act on the records
    // of the new run. The clock, the behaviour and the fill flags are kept.
    for (auto& [id, live] : live_) *live.link = nullptr;
    live_.clear();
    ads_.clear();
    startCalls_.clear();
    journal_.clear();
    pending_.clear();
    waitingLoads_.clear();
    armed_.reset();
    appKey_.clear();
    state_ = StartState::NotStarted;
    ++run_;
}

// --- AdService ---------------------------------------------------------------------------

void SimulatedAdService::Init(const std::string& appKey, const std::optional<std::string>& userId) {
    startCalls_.push_back({appKey, userId});
    appKey_ = appKey;
    Note("init with app key '" + appKey + "'");
    // A repeated Init is recorded and replaces appKey_, but does not start again. The success
    // event carries the key of the latest call.
    if (state_ != StartState::NotStarted) return;
    state_ = StartState::Starting;
    // An outcome scripted before Init wins over the timed one. With neither, the service stays in
    // Starting until SucceedStart or FailStart is delivered.
    if (armed_) {
        Outcome outcome = *armed_;
        armed_.reset();
        Schedule(0, [this, outcome] { Deliver(outcome); });
    } else if (clock_) {
        Outcome outcome{behaviour_.startError.empty(), behaviour_.startError};
        Schedule(behaviour_.startDelay, [this, outcome] { Deliver(outcome); });
    }
}

std::unique_ptr<InterstitialAd> SimulatedAdService::CreateInterstitialAd(const std::string& adUnitId) {
    // The object needs its id before Register can be given the object's address. Both take
    // ads_.size(), so no record may be added between here and Register.
    int id = static_cast<int>(ads_.size());
    auto ad = std::make_unique<FullscreenObject<InterstitialAd>>(this, id, adUnitId);
    Register(Format::Interstitial, adUnitId, Live{&ad->service_, ad.get(), nullptr});
    return ad;
}

std::unique_ptr<RewardedAd> SimulatedAdService::CreateRewardedAd(const std::string& adUnitId) {
    int id = static_cast<int>(ads_.size());
    auto ad = std::make_unique<FullscreenObject<RewardedAd>>(this, id, adUnitId);
    // The same object under both pointers: closes and display failures go through `fullscreen`,
    // rewards through `rewarded`, which stays null for an interstitial.
    Register(Format::Rewarded, adUnitId, Live{&ad->service_, ad.get(), ad.get()});
    return ad;
}

std::unique_ptr<BannerAd> SimulatedAdService::CreateBannerAd(const std::string& adUnitId, const BannerConfig& config) {
    int id = static_cast<int>(ads_.size());
    auto ad = std::make_unique<BannerObject>(this, id, adUnitId);
    // Builds the journal detail, for example " at TopCenter, 320x50", or "adaptive width 320" in
    // place of the size.
    std::string where = config.position ? BannerPositionName(*config.position) : "no position";
    std::string size = config.size.adaptive ? "adaptive width " + std::to_string(config.size.width)
                                            : std::to_string(config.size.width) + "x" + std::to_string(config.size.height);
    // Both event pointers are null, so Close, Reward and DisplayFailed return early for a banner.
    // Register must come before the next two lines, as it adds the record they fill.
    Register(Format::Banner, adUnitId, Live{&ad->service_, nullptr, nullptr}, " at " + where + ", " + size);
    ads_[id].position = config.position;
    ads_[id].size = config.size;
    return ad;
}

void SimulatedAdService::Poll() {
    if (pending_.empty()) return;
    const double now = Now();
    // Most frames nothing is due: return before building anything.
    if (std::none_of(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due <= now; })) return;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_) (p.due <= now ? due : later).push_back(std::move(p));
    // Stored before any action runs, because actions may call Schedule, which appends to pending_.
    // What they add waits for the next Poll(), even with a delay of 0.
    pending_ = std::move(later);
    // Stable, so actions due at the same time run in the order they were scheduled. Without a
    // clock all are due at 0, and GrantReward followed by CloseRewarded relies on this.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    const int run = run_;
    for (Pending& p : due) {
        if (run_ != run) return; // Reset from a listener: the rest belongs to the old run
        p.action();
    }
}

// --- Calls of the ad objects -------------------------------------------------------------

void SimulatedAdService::Load(int id) {
    AdRecord& r = ads_[id];
    ++r.loads;
    Note("load " + Name(id));
    switch (state_) {
    case StartState::Started:
        // Without a clock loadDelay must not be used: time stays at 0, so a load due at 2.0 would
        // never complete.
        Schedule(clock_ ? behaviour_.loadDelay : 0, [this, id] { CompleteLoad(id); });
        break;
    case StartState::NotStarted:
    case StartState::Starting:
        waitingLoads_.push_back(id); // served once the start succeeds
        break;
    case StartState::Failed:
        break; // never loads
    }
}

bool SimulatedAdService::IsReady(int id) const { return ads_[id].ready; }

void SimulatedAdService::Show(int id, const std::string& placement) {
    AdRecord& r = ads_[id];
    ++r.shows;
    if (!r.ready) {
        Note("show " + Name(id) + " refused: not ready");
        // The refusal reaches the listener as an event at the next Poll(), since ShowAd itself
        // returns nothing.
        Schedule(0, [this, id] { DisplayFailed(id, "no ad ready to show"); });
        return;
    }
    // One load serves one show: the ad needs another load, or SetReady, before it can be shown
    // again.
    r.ready = false;
    r.onScreen = true;
    r.placements.push_back(placement);
    Note(Name(id) + " on screen");
    if (!clock_) return;
    // The number of this show lets an old timer recognise that it is stale. Shown at 10 s, an
    // interstitial is due to close at 15; if the script closes it at 11 and it is shown again at
    // 12, the count is 2, so the timer at 15 does nothing and the one at 17 closes it.
    const int show = static_cast<int>(r.placements.size());
    auto stillShowing = [this, id, show] {
        return live_.count(id) && ads_[id].onScreen && static_cast<int>(ads_[id].placements.size()) == show;
    };
    if (r.format == Format::Rewarded) {
        Schedule(behaviour_.rewardedSeconds, [this, id, stillShowing] {
            if (!stillShowing()) return;
            Reward(id);
            // Close looks the id up again, as a reward listener may have called Reset(), which
            // empties live_.
            Close(id);
        });
    } else {
        Schedule(behaviour_.interstitialSeconds, [this, id, stillShowing] {
            if (stillShowing()) Close(id);
        });
    }
}

void SimulatedAdService::ShowBanner(int id) {
    ++ads_[id].shows;
    // Before a load completes this changes nothing on screen; the banner appears by itself when
    // the load does, unless it was hidden meanwhile.
    ads_[id].hidden = false;
    UpdateBanner(id);
}

void SimulatedAdService::HideBanner(int id) {
    ++ads_[id].hides;
    // Sticks across loads: a banner hidden early stays invisible when its load completes, until
    // ShowAd.
    ads_[id].hidden = true;
    UpdateBanner(id);
}

void SimulatedAdService::DestroyBanner(int id) {
    // DestroyAd followed by the object's destruction comes here twice; the journal gets a single
    // "destroyed" line.
    if (ads_[id].destroyed) return;
    ads_[id].destroyed = true;
    UpdateBanner(id);
    Note(Name(id) + " destroyed");
}

void SimulatedAdService::Released(int id) {
    // Pending actions find the id missing and do nothing. The record itself stays, since removing
    // it would shift the ids of later ads.
    live_.erase(id);
    AdRecord& r = ads_[id];
    r.released = true;
    r.ready = false;
    if (r.format == Format::Banner) DestroyBanner(id);
}

// --- Inner workings ----------------------------------------------------------------------

int SimulatedAdService::Register(Format format, const std::string& adUnitId, Live live, const std::string& detail) {
    // The index the new record is about to get: the third ad since the last Reset has id 2.
    int id = static_cast<int>(ads_.size());
    AdRecord r;
    r.format = format;
    r.adUnitId = adUnitId;
    ads_.push_back(std::move(r));
    live_[id] = live;
    // Needs the record in place, as Name reads ads_[id].
    Note("create " + Name(id) + detail);
    return id;
}

void SimulatedAdService::Schedule(double delay, std::function<void()> action) {
    pending_.push_back({Now() + delay, std::move(action)});
}

void SimulatedAdService::Deliver(const Outcome& outcome) {
    // Scripted before Init: kept for Init to schedule. A second outcome before Init replaces the
    // first.
    if (state_ == StartState::NotStarted) {
        armed_ = outcome; // delivered after Init
        return;
    }
    if (state_ != StartState::Starting) return; // a start is reported once
    if (outcome.success) {
        // Set before the event, so a listener that calls LoadAd has its load scheduled rather than
        // put in waitingLoads_.
        state_ = StartState::Started;
        Note("started");
        std::vector<int> loads;
        loads.swap(waitingLoads_);
        // The delay of a held load counts from the start, not from LoadAd: asked at 0.2 s with the
        // start at 1.0 s and a loadDelay of 2.0, it completes at 3.0 s.
        for (int id : loads) Schedule(clock_ ? behaviour_.loadDelay : 0, [this, id] { CompleteLoad(id); });
        onInitSuccess.Emit(AdServiceConfig{appKey_});
    } else {
        state_ = StartState::Failed;
        waitingLoads_.clear();
        Note("start failed: " + outcome.error);
        onInitFailed.Emit(AdError{1, outcome.error});
    }
}

void SimulatedAdService::CompleteLoad(int id) {
    // The object may have been released while its load was pending.
    if (!live_.count(id)) return;
    AdRecord& r = ads_[id];
    switch (r.format) {
    case Format::Interstitial:
    case Format::Rewarded:
        // The fill flag is read when the load completes, so a test can change it after LoadAd. No
        // fill leaves a journal line but no event, and an ad that was already ready stays so.
        if (!(r.format == Format::Interstitial ? fillInterstitial : fillRewarded)) {
            Note(Name(id) + ": no fill");
            return;
        }
        r.ready = true;
        Note(Name(id) + " ready");
        break;
    case Format::Banner:
        // DestroyAd leaves the object in live_, so a load asked before it can still arrive here.
        if (r.destroyed) return;
        if (!fillBanner) {
            Note(Name(id) + ": no fill");
            return;
        }
        r.loaded = true;
        UpdateBanner(id);
        break;
    }
}

void SimulatedAdService::UpdateBanner(int id) {
    AdRecord& r = ads_[id];
    const bool visible = r.loaded && !r.hidden && !r.destroyed;
    // The journal gets a line per change, not per call: ShowAd on a banner already visible adds
    // none.
    if (visible == r.visible) return;
    r.visible = visible;
    if (visible) {
        Note(std::string("banner shown ") + (r.position ? std::string("at ") + BannerPositionName(*r.position)
                                                        : std::string("with no position")));
    } else {
        Note("banner hidden");
    }
}

void SimulatedAdService::Close(int id) {
    auto it = live_.find(id);
    // Covers the -1 of NewestLive, released ads and banners.
    if (it == live_.end() || !it->second.fullscreen) return;
    FullscreenAd* ad = it->second.fullscreen;
    // Record and journal are updated before the event, so a listener sees the ad off screen.
    // Nothing touches the record after Emit, because a listener may create ads or Reset.
    ads_[id].onScreen = false;
    Note(Name(id) + " closed");
    ad->onAdClosed.Emit(InfoOf(id));
}

void SimulatedAdService::Reward(int id) {
    auto it = live_.find(id);
    if (it == live_.end() || !it->second.rewarded) return;
    RewardedAd* ad = it->second.rewarded;
    Note(Name(id) + " granted its reward");
    ad->onAdRewarded.Emit(InfoOf(id), AdReward{"reward", 1});
}

// Serves both a show refused for lack of a ready ad and a failure scripted by the test.
void SimulatedAdService::DisplayFailed(int id, const std::string& error) {
    auto it = live_.find(id);
    if (it == live_.end() || !it->second.fullscreen) return;
    FullscreenAd* ad = it->second.fullscreen;
    ads_[id].onScreen = false;
    Note(Name(id) + " failed to display: " + error);
    ad->onAdDisplayFailed.Emit(InfoOf(id), AdError{2, error});
}

int SimulatedAdService::NewestLive(Format format) const {
    // The map is ordered by id, so walking it backwards meets the newest ad first. With
    // interstitials 0 and 2, once 2 is released the answer is 0.
    for (auto it = live_.rbegin(); it != live_.rend(); ++it) {
        if (ads_[it->first].format == format) return it->first;
    }
    return -1;
}

AdInfo SimulatedAdService::InfoOf(int id) const { return AdInfo{ads_[id].adUnitId, InfoFormat(ads_[id].format)}; }

// At a constant 0, an action scheduled with no delay is due at the next Poll().
double SimulatedAdService::Now() const { return clock_ ? clock_->realtimeSinceStartup : 0.0; }

std::string SimulatedAdService::Name(int id) const {
    const AdRecord& r = ads_[id];
    std::string name = FormatName(r.format);
    // Gives "rewarded ad 'unit'", or just "rewarded ad" when the unit id is empty.
    if (!r.adUnitId.empty()) name += " '" + r.adUnitId + "'";
    return name;
}

void SimulatedAdService::Note(const std::string& line) {
    journal_.push_back(line);
    log_.Info("[ads] " + line);
}
