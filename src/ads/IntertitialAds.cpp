/*
 * Wires the button's click at start and passes each click to the registered AdsController.
 */
#include "ads/IntertitialAds.h"

#include "ads/AdsController.h"

void IntertitialAds::OnStart() {
    mybtn = GetComponent<Button>();
    mybtn->onClick.AddListener(*this, [this] { OnClick(); });
}

void IntertitialAds::OnClick() {
    if (AdsController::Instance) AdsController::Instance->ShowInterstitialAd();
}
