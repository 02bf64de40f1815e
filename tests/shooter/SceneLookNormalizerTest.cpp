/*
 * Checks a component that brightens dark or bookcase-like renderers and sets lights, fog and
 * ambient light across a scene. It does its work as soon as it is added, so the tests build their
 * objects first, add it last and look at the results without running a frame. Renderers are
 * changed through property blocks, which leaves shared materials as they were. Later tests cover
 * inactive objects, repeated passes and a scene opened for editing.
 */
#include "shooter/SceneLookNormalizer.h"

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int kBase = Shader::PropertyToID("_BaseColor");
const int kColor = Shader::PropertyToID("_Color");
const int kEmission = Shader::PropertyToID("_EmissionColor");
// The override colour expected on each lifted renderer. It is compared exactly, so it must match
// the component's value to the last digit.
const Color kLifted{0.68f, 0.48f, 0.28f, 1};

// Sets a colour just where the shader declares the property, so one helper serves shaders with a
// base colour, a plain colour, both or neither. A colour passed for an undeclared property has no
// effect.
MaterialRef MakeMaterial(const char* shader, std::string name, Color base, Color color = Color::White()) {
    MaterialRef m = Material::Create(Shader::Find(shader));
    m->name = std::move(name);
    if (m->HasProperty(kBase)) m->SetColor(kBase, base);
    if (m->HasProperty(kColor)) m->SetColor(kColor, color);
    return m;
}

class SceneLookNormalizerTest : public ::testing::Test {
protected:
    // A null material leaves the renderer's list empty; it does not add an empty slot.
    MeshRenderer& Mesh(const std::string& name, MaterialRef material, SceneObject* parent = nullptr) {
        auto& r = w->CreateObject(name, parent).AddComponent<MeshRenderer>();
        if (material) r.sharedMaterials.push_back(material);
        return r;
    }
    // True when the whole treatment is there: both colour overrides, no shadow casting and no
    // shadow receiving. A renderer treated halfway therefore reads as not lifted, and the negative
    // cases do not detect partial changes.
    static bool Lifted(const Renderer& r) {
        MaterialPropertyBlock block;
        r.GetPropertyBlock(block);
        return block.HasColor(kBase) && block.GetColor(kBase) == kLifted && block.GetColor(kColor) == kLifted &&
               r.shadowCastingMode == ShadowCastingMode::Off && !r.receiveShadows;
    }
    SceneLookNormalizer& Normalizer() { return w->CreateObject("Look").AddComponent<SceneLookNormalizer>(); }

    TestWorld w;
};

// A renderer qualifies by a word in its own or an ancestor's name, or by a dark material. The
// material's base colour is judged first, then its plain colour, and the word "black" in its name
// counts when it has neither. The 0.719 and 0.72 cases show that the limit is strict and that one
// channel reaching it is enough, even with the others at 0.1.
TEST_F(SceneLookNormalizerTest, LiftsDarkAndBookcaseRenderersOnly) {
    const MaterialRef bright = MakeMaterial("Pipeline/Lit", "Bright", {0.9f, 0.9f, 0.9f, 1});
    SceneObject& shelf = w->CreateObject("Old SHELF unit");
    struct Case {
        const char* name;
        MaterialRef material;
        SceneObject* parent;
        bool lifted;
    };
    const Case cases[] = {
        {"Plain", bright, nullptr, false},
        {"Child", bright, &shelf, true},                      // an ancestor's name counts
        {"WoodenFloor", bright, nullptr, true},               // any name that contains a word
        {"BookCase", bright, nullptr, true},                  // whatever the letter case
        {"Dark", MakeMaterial("Pipeline/Lit", "Dark", {0.719f, 0.1f, 0.1f, 1}), nullptr, true},
        {"AtThreshold", MakeMaterial("Pipeline/Lit", "Edge", {0.72f, 0.1f, 0.1f, 1}), nullptr, false},
        {"BaseWins", MakeMaterial("Pipeline/SimpleLit", "Both", {0.9f, 0.9f, 0.9f, 1}, Color::Black()), nullptr, false},
        {"ColourOnly", MakeMaterial("Legacy/Diffuse", "Grey", {}, {0.3f, 0.3f, 0.3f, 1}), nullptr, true},
        {"NamedBlack", MakeMaterial("Legacy/UnlitTexture", "Matte Black", {}), nullptr, true},
        {"NotNamedBlack", MakeMaterial("Legacy/UnlitTexture", "Matte Grey", {}), nullptr, false},
        {"ColourBeatsName", MakeMaterial("Legacy/Diffuse", "black paint", {}, Color::White()), nullptr, false},
        {"Empty list in a library", nullptr, nullptr, false},
        {"MissingSlot", MaterialRef{}, nullptr, false},
    };
    // Objects are looked up again by name below, so the names in the table must stay unique.
    for (const Case& c : cases) Mesh(c.name, c.material, c.parent);
    // The name contains "Book" just as a lifted mesh's does, so it is the renderer's type that
    // keeps it out.
    auto& particles = w->CreateObject("Bookish sparks").AddComponent<ParticleSystemRenderer>();
    particles.sharedMaterials.push_back(bright);
    // Mesh skips null materials, so the empty slot is added by hand. This gives a list with one
    // null entry, unlike the empty list of the case before it.
    w->Find("MissingSlot")->GetComponent<MeshRenderer>()->sharedMaterials.push_back(MaterialRef{});

    Normalizer();
    for (const Case& c : cases) {
        EXPECT_EQ(Lifted(*w->Find(c.name)->GetComponent<MeshRenderer>()), c.lifted) << c.name;
    }
    EXPECT_FALSE(Lifted(particles));
    EXPECT_EQ(bright->GetColor(kBase), (Color{0.9f, 0.9f, 0.9f, 1})) << "shared materials stay";
}

TEST_F(SceneLookNormalizerTest, SetsTheLightsAndTheRenderSettings) {
    struct Case {
        LightType type;
        float intensity, range;
        float wantIntensity, wantRange;
    };
    // Intensity is held between 1.55 and 6.5: 0.5 rises, 8 falls, 3 stays. Range has a lower bound
    // of 6.5, so 3 rises and 7 stays, but the directional light keeps its 2.
    const Case cases[] = {{LightType::Spot, 0.5f, 3, 1.55f, 6.5f},
                          {LightType::Point, 8, 7, 6.5f, 7},
                          {LightType::Directional, 3, 2, 3, 2}};
    std::vector<Light*> lights;
    for (const Case& c : cases) {
        Light& l = w->CreateObject("Light").AddComponent<Light>();
        l.type = c.type;
        l.intensity = c.intensity;
        l.range = c.range;
        lights.push_back(&l);
    }
    Normalizer();
    for (std::size_t i = 0; i < lights.size(); ++i) {
        EXPECT_FLOAT_EQ(lights[i]->intensity, cases[i].wantIntensity) << i;
        EXPECT_FLOAT_EQ(lights[i]->range, cases[i].wantRange) << i;
        EXPECT_EQ(lights[i]->color, (Color{1, 0.82f, 0.56f, 1}));
        EXPECT_FLOAT_EQ(lights[i]->shadowStrength, 0.12f);
    }
    const RenderSettings& s = w->renderSettings;
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogColor, (Color{0.12f, 0.085f, 0.045f, 1}));
    EXPECT_FLOAT_EQ(s.fogDensity, 0.0025f);
    EXPECT_EQ(s.ambientMode, AmbientMode::Trilight);
    EXPECT_EQ(s.ambientEquatorColor, (Color{0.42f, 0.30f, 0.16f, 1}));
    EXPECT_FLOAT_EQ(s.ambientIntensity, 1.65f);
}

// Hides a shelf and a lamp under an inactive parent and gives the shelf a foreign override. The
// first pass must skip both; switching the option on must treat them while keeping that override.
TEST_F(SceneLookNormalizerTest, InactiveObjectsWaitForTheSwitchAndOthersOverridesStay) {
    SceneObject& hidden = w->CreateObject("Hidden");
    hidden.SetActive(false);
    MeshRenderer& r = Mesh("Bookshelf", MakeMaterial("Pipeline/Lit", "Bright", Color::White()), &hidden);
    Light& light = w->CreateObject("Lamp", &hidden).AddComponent<Light>();
    light.intensity = 0.1f;
    MaterialPropertyBlock theirs;
    theirs.SetColor(Shader::PropertyToID("_Tint"), Color::Black());
    r.SetPropertyBlock(theirs);

    SceneLookNormalizer& look = Normalizer();
    EXPECT_FALSE(Lifted(r));
    EXPECT_FLOAT_EQ(light.intensity, 0.1f);

    std::string error;
    ASSERT_TRUE(Inspector::SetField(look, "includeInactiveRenderers", "true", error)) << error; // re-applies
    EXPECT_TRUE(Lifted(r));
    EXPECT_FLOAT_EQ(light.intensity, 1.55f);
    MaterialPropertyBlock after;
    r.GetPropertyBlock(after);
    EXPECT_EQ(after.GetColor(Shader::PropertyToID("_Tint")), Color::Black());
    EXPECT_EQ(after.GetColor(kEmission), (Color{0.16f, 0.08f, 0.025f, 1}));

    // Counting the overrides before and after shows that a repeated pass replaces its own entries
    // instead of piling up new ones.
    const std::size_t overrides = after.Colors().size();
    ASSERT_TRUE(Inspector::RunCommand(look, "Apply Scene Look", error));
    r.GetPropertyBlock(after);
    EXPECT_EQ(after.Colors().size(), overrides) << "a second pass gives the same result";
}

TEST_F(SceneLookNormalizerTest, RunsInEditModeWithoutPlaying) {
    // The normalizer is created after the lamp, so the light already exists when the pass runs.
    // Its intensity of 20 is far above the upper bound, which makes the change to 6.5 plain to
    // see.
    w->RegisterScene(0, [](World& world) {
        Light& l = world.CreateObject("Lamp").AddComponent<Light>();
        l.intensity = 20;
        world.CreateObject("Look").AddComponent<SceneLookNormalizer>();
    });
    w->OpenSceneForEditing(0);
    EXPECT_FLOAT_EQ(w->Find("Lamp")->GetComponent<Light>()->intensity, 6.5f);
    EXPECT_TRUE(w->renderSettings.fog);
}

} // namespace
