#pragma once
// The ad subsystem as scene data sets it up, on a TestWorld with the scripted ad service.

#include "ads/AdsController.h"
#include "ads/AdsMediation.h"
#include "rigs/AdsRig.h"
#include "core/InternetChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

inline const std::string kProbeUrl = "https://probe.test/";

using Format = SimulatedAdService::Format;
using Place = AdsMediation::BannerPlace;

// A connectivity checker whose probes go to kProbeUrl.
inline InternetChecker& BuildChecker(World& world) {
    SceneObject& root = world.CreateObject("Checker");
    SceneObject& panel = world.CreateObject("NoInternet", &root);
    auto& checker = root.AddComponent<InternetChecker>();
    checker.noInternetPanel = &panel;
    checker.retryButton = &world.CreateObject("Retry", &panel).AddComponent<Button>();
    checker.testURL = kProbeUrl;
    return checker;
}

// A launched app: scene 0 holds the ad object (and a checker when asked); `extra` adds more.
struct AdsApp {
    TestWorld w;
    AdsRig rig;

    AdsApp() { AdsMediation::lastTimeShowAds = 0; } // a new program run

    void Launch(const std::function<void(World&, AdsRig&)>& extra = {}, bool withChecker = true,
                bool withMediation = true) {
        w->RegisterScene(0, [this, extra, withChecker, withMediation](World& world) {
            rig = AdsRig::Build(world, "Ads", withMediation);
            if (withChecker) BuildChecker(world);
            if (extra) extra(world, rig);
        });
        w->LoadSceneNow(0);
        w.Frame(kDt);
    }
    // The service reports its start, then the ads it was asked for finish loading.
    void StartService() {
        w.ads.SucceedStart();
        w.Frame(kDt);
        w.Frame(kDt);
    }
    void RunFor(double seconds) { w.Run(seconds, kDt); }
    void RunToRealTime(double t) {
        while (w->time.realtimeSinceStartup < t) w.Frame(kDt);
    }
    [[nodiscard]] double Now() const { return w.world->time.realtimeSinceStartup; }
    [[nodiscard]] int Probes() const {
        const auto& requests = w.http.Requests();
        return static_cast<int>(
            std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.url == kProbeUrl; }));
    }
    [[nodiscard]] const SimulatedAdService::AdRecord& Newest(Format format) const {
        const auto* record = w.ads.Newest(format);
        if (!record) throw std::logic_error("no ad of that format was created");
        return *record;
    }
    // Shows the interstitial at the current time and closes it `seconds` later; returns
    // the real time of the close.
    double ShowAndClose(double seconds) {
        if (!rig.mediation->ShowInterstital()) throw std::logic_error("the interstitial was refused");
        RunFor(seconds);
        w.ads.CloseInterstitial();
        w.Frame(kDt);
        return Now();
    }
};
