#pragma once
// StartMenu: the start menu of a front-end scene. Its first frame shows the start panel and
// hides the background; Play swaps them; panels open and close through it; OpenScene asks the
// ad controller for an interstitial, then changes the scene by build index without waiting
// for the ad.
//
// Added by the scene data, which sets its references and binds its operations to buttons;
// lives and dies with its scene.

#include "platform/scene/Component.h"

class StartMenu : public Component {
public:
    // Scene-set.
    Ref<SceneObject> StartPanel; // shown when the scene begins
    Ref<SceneObject> Background; // takes the start panel's place when play begins
    Ref<SceneObject> MoreGame;   // held for the scene data; read by nothing

    // Shows StartPanel, then hides Background. Runs at the first frame; may also be bound.
    void Init();
    // Hides StartPanel, then shows Background.
    void Play();
    // The registered controller's interstitial request, then the load of `sceneId` at the end
    // of this frame. With no live controller registered it logs an error and loads all the same.
    void OpenScene(int sceneId);
    // Shows or hides `p`.
    void OpenPanel(Ref<SceneObject> p);
    void ClosePanel(Ref<SceneObject> p);
    // Does nothing.
    void RateUs();

protected:
    void OnStart() override;
};
