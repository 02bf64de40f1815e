/*
 * Names the shadow modes for printed text, and reads or replaces a renderer's material slots
 * through the first one.
 */
#include "platform/render/Renderer.h"

const char* ShadowCastingModeName(ShadowCastingMode mode) {
    switch (mode) {
    case ShadowCastingMode::Off: return "off";
    case ShadowCastingMode::On: return "on";
    case ShadowCastingMode::TwoSided: return "two-sided";
    case ShadowCastingMode::ShadowsOnly: return "shadows only";
    }
    return "?";
}

MaterialRef Renderer::SharedMaterial() const { return sharedMaterials.empty() ? MaterialRef() : sharedMaterials.front(); }

void Renderer::SetSharedMaterial(MaterialRef material) {
    // The handle came by value, so clearing the slots can't drop the material even if it was held
    // there.
    sharedMaterials.clear();
    sharedMaterials.push_back(std::move(material));
}
