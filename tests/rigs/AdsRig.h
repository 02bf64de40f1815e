#pragma once
// The persistent ad object as scene data sets it up: controller, wrapper with its ids, and
// the countdown panel as its child. Shared by every test that needs a registered controller.

#include "ads/AdsController.h"
#include "ads/AdsMediation.h"
#include "platform/ui/Text.h"
#include "platform/scene/World.h"

#include <string>

// The persistent ad object: controller, wrapper, and the countdown panel as its child.
struct AdsRig {
    SceneObject* object = nullptr;
    AdsController* controller = nullptr;
    AdsMediation* mediation = nullptr;
    SceneObject* panel = nullptr;
    Text* text = nullptr;

    static AdsRig Build(World& world, const std::string& name = "Ads", bool withMediation = true) {
        AdsRig r;
        r.object = &world.CreateObject(name);
        r.panel = &world.CreateObject(name + "Countdown", r.object);
        r.text = &world.CreateObject(name + "Digit", r.panel).AddComponent<Text>();
        r.panel->SetActive(false);
        r.controller = &r.object->AddComponent<AdsController>();
        r.controller->countdownPanel = r.panel;
        r.controller->countdownText = r.text;
        if (withMediation) {
            r.mediation = &r.object->AddComponent<AdsMediation>();
            r.mediation->appKey = "app-key";
            r.mediation->rewardedAdUnitId = "rewarded-unit";
            r.mediation->interstitialAdUnitId = "interstitial-unit";
            r.mediation->bannerAdUnitId = "banner-unit";
        }
        return r;
    }
};

