/*
 * Forwards the first frame to the ad controller and a button press to the audio manager, skipping
 * an unregistered one.
 */
#include "shooter/GameManager.h"

#include "ads/AdsController.h"
#include "core/AudioManager.h"

void GameManager::OnStart() {
    if (AdsController::Instance) AdsController::Instance->changeBanner(AdsMediation::BannerPlace::BottomCenter);
}

void GameManager::OpenSettings() {
    if (AudioManager::Instance) AudioManager::Instance->ShowSettings();
}

void GameManager::Init() {}
