#pragma once
// IntertitialAds: turns the button on its own object into an interstitial request through
// the registered AdsController. Added by the scene data to an object with a Button; lives
// and dies with its scene.

#include "platform/ui/Button.h"
#include "platform/scene/Component.h"

class IntertitialAds : public Component {
public:
    Ref<Button> mybtn; // replaced at the first frame by the Button on the same object

    // Asks the registered controller for an interstitial; nothing when none is registered.
    void OnClick();

protected:
    // Takes the Button on this object and listens to its clicks.
    void OnStart() override;
};
