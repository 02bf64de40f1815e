/*
 * Switches the menu's panels through their active flags and leaves the scene through OpenScene.
 * Init and Play are opposites, each setting both StartPanel and Background, so either can follow
 * the other.
 */
#include "menus/StartMenu.h"

#include "ads/AdsController.h"
#include "platform/scene/World.h"

#include <string>

void StartMenu::OnStart() { Init(); }

void StartMenu::Init() {
    StartPanel->SetActive(true);
    Background->SetActive(false);
}

void StartMenu::Play() {
    StartPanel->SetActive(false);
    Background->SetActive(true);
}

void StartMenu::OpenScene(int sceneId) {
    World& world = GetWorld();
    if (AdsController::Instance) {
        AdsController::Instance->ShowInterstitialAd();
    } else {
        world.log.Error("StartMenu on '" + Owner().name + "': no AdsController is registered; scene " +
                        std::to_string(sceneId) + " opens without an interstitial request");
    }
    // Stands outside the branch, so a missing controller costs the ad request but doesn't hold the
    // player in the menu.
    world.LoadScene(sceneId);
}

void StartMenu::OpenPanel(Ref<SceneObject> p) { p->SetActive(true); }

void StartMenu::ClosePanel(Ref<SceneObject> p) { p->SetActive(false); }

void StartMenu::RateUs() {}
