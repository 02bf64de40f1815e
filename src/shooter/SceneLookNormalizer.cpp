/*
 * Overwrites the look of a loaded scene in three passes: global fog and ambient settings, then
 * lights, then renderers that are dark or belong to bookcases. Every trigger leads to ApplyLook,
 * which runs all three from the current field values. No pass reads what another writes, so their
 * order is free. Repeating the look is harmless to its result, because lights are clamped and
 * darkness is judged from shared materials, which the renderer overrides don't change.
 */
#include "shooter/SceneLookNormalizer.h"

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <string>

const int SceneLookNormalizer::BaseColor = Shader::PropertyToID("_BaseColor");
const int SceneLookNormalizer::ColorId = Shader::PropertyToID("_Color");
const int SceneLookNormalizer::EmissionColor = Shader::PropertyToID("_EmissionColor");

namespace {

constexpr float kMinimumLocalLightRange = 6.5f;
// Kept in lower case, because object names are lowered before the search.
const char* const kBookcaseWords[] = {"book", "shelf", "library", "wood", "cabinet"};

// Lower case without locale rules: only ASCII letters change.
std::string AsciiLower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

} // namespace

void SceneLookNormalizer::OnEnable() { ApplyLook(); }

// A second pass at the first frame also reaches lights and renderers that appeared after the
// enable.
void SceneLookNormalizer::OnStart() { ApplyLook(); }

void SceneLookNormalizer::OnFieldChanged() { ApplyLook(); }

void SceneLookNormalizer::OnInspect(Inspection& i) {
    i.Heading("Lighting");
    i.Field("lightColor", lightColor);
    i.Field("minimumLightIntensity", minimumLightIntensity);
    i.Field("maximumLightIntensity", maximumLightIntensity);
    i.Field("shadowStrength", shadowStrength);
    i.Heading("Dark Material Lift");
    i.Field("liftedDarkColor", liftedDarkColor);
    i.Field("liftedEmissionColor", liftedEmissionColor);
    i.Field("darkThreshold", darkThreshold);
    i.Field("includeInactiveRenderers", includeInactiveRenderers);
    i.Command("Apply Scene Look", [this] { ApplyLook(); });
}

void SceneLookNormalizer::ApplyLook() {
    ApplyRenderSettings();
    ApplyLights();
    LiftDarkRenderers();
}

void SceneLookNormalizer::ApplyRenderSettings() {
    RenderSettings& s = GetWorld().renderSettings;
    s.fog = true; // the fog mode stays the scene's
    s.fogColor = {0.12f, 0.085f, 0.045f, 1.0f};
    s.fogDensity = 0.0025f;
    s.ambientMode = AmbientMode::Trilight;
    s.ambientSkyColor = {0.58f, 0.43f, 0.25f, 1.0f};
    s.ambientEquatorColor = {0.42f, 0.30f, 0.16f, 1.0f};
    s.ambientGroundColor = {0.24f, 0.16f, 0.08f, 1.0f};
    s.ambientIntensity = 1.65f;
}

void SceneLookNormalizer::ApplyLights() {
    // Despite its name, the flag widens the search for lights as well as for renderers.
    for (Light* light : GetWorld().FindObjectsOfType<Light>(includeInactiveRenderers)) {
        light->color = lightColor;
        // Intensities already within the bounds stay as they are: with the defaults 0.8 becomes
        // 1.55, 9 becomes 6.5 and 3 is kept.
        if (light->intensity < minimumLightIntensity) {
            light->intensity = minimumLightIntensity;
        } else if (light->intensity > maximumLightIntensity) {
            light->intensity = maximumLightIntensity;
        }
        light->shadowStrength = shadowStrength;
        // A directional light has no reach to widen. For the other types this is a lower bound
        // only: a range of 3 becomes 6.5, while 20 stays.
        if (light->type != LightType::Directional && light->range < kMinimumLocalLightRange) {
            light->range = kMinimumLocalLightRange;
        }
    }
}

void SceneLookNormalizer::LiftDarkRenderers() {
    MaterialPropertyBlock block;
    for (Renderer* renderer : GetWorld().FindObjectsOfType<Renderer>(includeInactiveRenderers)) {
        // Particle renderers are left out before any test, so even a dark one, or one beneath a
        // bookcase, keeps its look.
        if (dynamic_cast<ParticleSystemRenderer*>(renderer)) continue;
        const std::vector<MaterialRef>& materials = renderer->sharedMaterials;
        if (materials.empty()) continue;
        const bool bookcase = IsBookcaseOrBooks(&renderer->Owner().transform);
        bool dark = false;
        for (const MaterialRef& m : materials) {
            // One dark slot is enough to select the whole renderer; empty slots count as not dark.
            if (IsDarkMaterial(m.Get())) {
                dark = true;
                break;
            }
        }
        if (!dark && !bookcase) continue;
        // The block is reused across the loop, so it is emptied first and no value of the previous
        // renderer can carry over.
        block.Clear();
        renderer->GetPropertyBlock(block); // overrides set by others stay
        block.SetColor(BaseColor, liftedDarkColor);
        // Both colour properties are written without asking which one the shader has, since a
        // renderer may mix materials that use either.
        block.SetColor(ColorId, liftedDarkColor);
        block.SetColor(EmissionColor, liftedEmissionColor);
        renderer->SetPropertyBlock(block);
        renderer->shadowCastingMode = ShadowCastingMode::Off;
        renderer->receiveShadows = false;
    }
}

bool SceneLookNormalizer::IsBookcaseOrBooks(const Transform* t) const {
    // Climbs from the object to the root, so a plain "Mesh_01" under "Library_Wall" matches
    // through its parent. Words match inside longer names too: "Plywood_Floor" matches through
    // "wood".
    for (; t && t->Owner().IsAlive(); t = t->Parent()) {
        const std::string name = AsciiLower(t->Owner().name);
        for (const char* word : kBookcaseWords) {
            if (name.find(word) != std::string::npos) return true;
        }
    }
    return false;
}

bool SceneLookNormalizer::IsDarkMaterial(const Material* m) const {
    if (!m) return false; // an empty slot, or a destroyed material
    Color c;
    // _BaseColor takes precedence; _Color is read only for materials without it.
    if (m->HasProperty(BaseColor)) {
        c = m->GetColor(BaseColor);
    } else if (m->HasProperty(ColorId)) {
        c = m->GetColor(ColorId);
    } else {
        // With neither colour property the name decides, so "Mat_Black" counts as dark.
        return AsciiLower(m->name).find("black") != std::string::npos;
    }
    // The brightest channel decides and alpha is ignored: (0.7, 0.2, 0.1) is dark at the default
    // 0.72, but pure red (1, 0, 0) is not.
    return std::max({c.r, c.g, c.b}) < darkThreshold;
}
