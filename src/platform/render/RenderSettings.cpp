/*
 * Gives the words for fog and ambient modes that the settings line prints. With no default case, a
 * value outside the enum reaches "?".
 */
#include "platform/render/RenderSettings.h"

const char* FogModeName(FogMode mode) {
    switch (mode) {
    case FogMode::Linear: return "linear";
    case FogMode::Exponential: return "exponential";
    case FogMode::ExponentialSquared: return "exponential squared";
    }
    return "?";
}

const char* AmbientModeName(AmbientMode mode) {
    switch (mode) {
    case AmbientMode::Skybox: return "skybox";
    case AmbientMode::Trilight: return "trilight";
    case AmbientMode::Flat: return "flat";
    }
    return "?";
}
