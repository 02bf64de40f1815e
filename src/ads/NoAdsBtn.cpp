/*
 * Disables the button at start if ads are already removed, or on the click that removes them.
 */
#include "ads/NoAdsBtn.h"

#include "ads/AdsController.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"

void NoAdsBtn::OnStart() {
    MyBtn = GetComponent<Button>();
    if (GetWorld().Prefs().GetInt(AdsController::kRemoveAdsKey, 0) == 1) MyBtn->interactable = false;
}

void NoAdsBtn::Onclick() {
    AdsController::Instance->NoAds();
    MyBtn->interactable = false;
}
