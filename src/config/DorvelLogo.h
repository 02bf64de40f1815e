#pragma once
// DorvelLogo: shows or hides its own object by the per-game configuration's
// isDorvelModeVisible, once that configuration has loaded. Until then the object keeps
// its scene state.
//
// Created by the scene data on the logo's object; destroyed with it.
//
// Routines: every enable starts one WaitForConfig, owned by the logo; it ends once it
// has applied the flag, or when the object is deactivated. Nothing stops an earlier one.
// It waits without a timeout.

#include "platform/scene/Component.h"

class DorvelLogo : public Component {
protected:
    void OnEnable() override;

private:
    // Waits for a live registered JsonLoader, then for its load (following a newer loader
    // that registers meanwhile, also after the registered one was destroyed), then applies
    // the flag. The first test runs within the enable.
    Routine WaitForConfig();
    // The object's active state := the registered loader's config.isDorvelModeVisible.
    void UpdateLogo();
};
