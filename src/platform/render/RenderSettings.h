#pragma once
// RenderSettings: the global look of the 3D scene, fog and ambient light. A module of the
// World (`world.renderSettings`), made and destroyed with it; scene data and components set
// its fields, a drawing host reads them. Scene loads leave it as it is.

#include "platform/math/Color.h"

enum class FogMode {
    Linear,            // from none at a start distance to full at an end distance
    Exponential,       // 1 - e^(-density * distance)
    ExponentialSquared // 1 - e^(-(density * distance)^2)
};

enum class AmbientMode {
    Skybox,   // ambient light taken from the sky
    Trilight, // three colours: from above (sky), the horizon (equator) and below (ground)
    Flat      // one colour: ambientSkyColor
};

[[nodiscard]] const char* FogModeName(FogMode mode);
[[nodiscard]] const char* AmbientModeName(AmbientMode mode);

struct RenderSettings {
    // --- Fog -------------------------------------------------------------------------------
    bool fog = false;                                // default off
    FogMode fogMode = FogMode::ExponentialSquared;   // default exponential squared
    Color fogColor{0.5f, 0.5f, 0.5f, 1};             // default mid grey
    float fogDensity = 0.01f;                        // default 0.01: for the exponential modes

    // --- Ambient light ---------------------------------------------------------------------
    AmbientMode ambientMode = AmbientMode::Skybox;   // default from the sky
    Color ambientSkyColor{0.2f, 0.22f, 0.26f, 1};    // default cool grey: from above, or the flat colour
    Color ambientEquatorColor{0.11f, 0.12f, 0.13f, 1}; // default dark grey: from the horizon
    Color ambientGroundColor{0.05f, 0.045f, 0.04f, 1}; // default near black: from below
    float ambientIntensity = 1;                      // default 1: multiplier of the ambient light
};
