#pragma once
// NoAdsBtn: the remove-ads button. Its click is bound to Onclick by the scene data; once ads
// are removed it is not interactable, in this scene and in every later one. Added by the
// scene data to an object with a Button; lives and dies with its scene.

#include "platform/ui/Button.h"
#include "platform/scene/Component.h"

class NoAdsBtn : public Component {
public:
    Ref<Button> MyBtn; // replaced at the first frame by the Button on the same object

    // Removes ads through the registered controller and makes the button not interactable.
    // A registered controller is required: without one the engine logs a missing
    // AdsController and nothing changes.
    void Onclick();

protected:
    // Takes the Button on this object; not interactable when "RemoveAds" is 1, otherwise
    // left as the scene data set it.
    void OnStart() override;
};
