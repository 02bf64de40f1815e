#pragma once
// GameManager: the shooter scene's small helper. At its first frame it moves the banner to
// the bottom centre through the ad controller; OpenSettings shows the settings panel. Added
// by the scene data; lives and dies with its scene. Logs nothing.

#include "platform/scene/Component.h"

class GameManager : public Component {
public:
    // Entry points for the scene's buttons.
    // Shows the settings panel when an AudioManager is registered; otherwise nothing.
    void OpenSettings();
    // Does nothing.
    void Init();

protected:
    // When an AdsController is registered: changeBanner(BottomCenter), which builds a new
    // banner there whatever "RemoveAds" holds. Otherwise the banner stays where it is.
    void OnStart() override;
};
