#pragma once
// Renderer: the base of the components that show something in 3D: its material slots, its
// per-renderer overrides and its shadow switches. State only: a drawing host reads it.
//
//   Materials   sharedMaterials (slots); SharedMaterial, SetSharedMaterial (the first slot)
//   Overrides   GetPropertyBlock, SetPropertyBlock, HasPropertyBlock
//   Shadows     shadowCastingMode, receiveShadows
//   Shown       Enabled() / SetEnabled() of Component: a disabled renderer shows nothing
//
// Never added on its own: scene data or a component adds one of its kinds (MeshRenderer,
// LineRenderer, SpriteRenderer, ParticleSystemRenderer), which is destroyed with its object.
// Tell the kinds apart with dynamic_cast (World::FindObjectsOfType<Renderer> finds them all).
// No renderer has a per-frame hook.

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"

#include <vector>

enum class ShadowCastingMode {
    Off,        // casts no shadow
    On,         // casts shadows from its front faces
    TwoSided,   // casts shadows from both faces
    ShadowsOnly // casts shadows and is not itself seen
};

[[nodiscard]] const char* ShadowCastingModeName(ShadowCastingMode mode);

class Renderer : public Component {
public:
    // --- Materials -------------------------------------------------------------------------
    // Default none. A slot may be missing: never set, or its material destroyed.
    std::vector<MaterialRef> sharedMaterials;

    // The first slot, or a missing handle when there is none.
    [[nodiscard]] MaterialRef SharedMaterial() const;
    // The slots become exactly {material}.
    void SetSharedMaterial(MaterialRef material);

    // --- Overrides -------------------------------------------------------------------------
    // `block` becomes a copy of this renderer's overrides (empty when none were set); it keeps
    // its storage when that is large enough. Read, change, write back to keep others' overrides.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    // This renderer's overrides become a copy of `block`; an empty block removes them. They
    // apply over every slot's material and never change the materials themselves.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    [[nodiscard]] bool HasPropertyBlock() const { return !block_.IsEmpty(); }

    // --- Shadows ---------------------------------------------------------------------------
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On; // default on: casts shadows
    bool receiveShadows = true;                                 // default true: shadows fall on it

protected:
    Renderer() = default;

private:
    MaterialPropertyBlock block_;
};
