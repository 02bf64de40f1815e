// The demo's look room (scene 8) and fortune wheel (scene 9).

#include "DemoScenes.h"

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shooter/SceneLookNormalizer.h"
#include "wheel/FortuneSpinWheel.h"
#include "wheel/Spin.h"

#include <string>

namespace {

// Shaders differ in what they call their main colour, so both names are tried and those the shader
// lacks are skipped. A shader with neither keeps its own colours, and the material then differs by
// name alone.
MaterialRef MakeMaterial(const char* shader, const char* name, Color colour) {
    MaterialRef m = Material::Create(Shader::Find(shader));
    m->name = name;
    for (const char* property : {"_BaseColor", "_Color"}) {
        const int id = Shader::PropertyToID(property);
        if (m->HasProperty(id)) m->SetColor(id, colour);
    }
    return m;
}

// A null material leaves the renderer's list empty instead of adding an empty slot. Without a
// parent the object is created at the root.
MeshRenderer& Mesh(World& world, const char* name, MaterialRef material, SceneObject* parent = nullptr) {
    auto& r = world.CreateObject(name, parent).AddComponent<MeshRenderer>();
    if (material) r.sharedMaterials.push_back(std::move(material));
    return r;
}

// Returns the component so that a caller can go on to its object, as the spare lamp does to switch
// itself off.
Light& MakeLight(World& world, const char* name, LightType type, float intensity, float range) {
    Light& l = world.CreateObject(name).AddComponent<Light>();
    l.type = type;
    l.intensity = intensity;
    l.range = range;
    return l;
}

// A reading room whose lights and materials each show one rule of the look.
void LookRoomScene(World& world) {
    MakeLight(world, "Sun", LightType::Directional, 8, 2);         // intensity clamped, range kept
    MakeLight(world, "DeskLamp", LightType::Spot, 0.5f, 3);        // intensity and range raised
    MakeLight(world, "CeilingLamp", LightType::Point, 2, 12);      // coloured, shadows weakened
    MakeLight(world, "SpareLamp", LightType::Point, 0.1f, 1).Owner().SetActive(false); // left alone

    // Shared by Plank and Wall, whose expected results differ. The pair shows that the outcome
    // depends on the object as well as the material, so giving each its own copy would weaken the
    // example.
    const MaterialRef pale = MakeMaterial("Pipeline/Lit", "Pale Plaster", {0.9f, 0.88f, 0.85f, 1});
    SceneObject& bookcase = world.CreateObject("Bookcase");
    Mesh(world, "Plank", pale, &bookcase);                                                   // lifted: its parent
    Mesh(world, "Floor", MakeMaterial("Pipeline/Lit", "Dark Oak Stain", {0.3f, 0.2f, 0.1f, 1})); // lifted: dark
    Mesh(world, "Crate", MakeMaterial("Pipeline/SimpleLit", "Two Colours", {0.9f, 0.9f, 0.9f, 1})); // kept: base colour wins
    Mesh(world, "Statue", MakeMaterial("Legacy/UnlitTexture", "Black Marble", {}));          // lifted: its name
    Mesh(world, "Wall", pale);                                                               // kept
    auto& dust = world.CreateObject("Dust").AddComponent<ParticleSystemRenderer>();
    dust.sharedMaterials.push_back(MakeMaterial("Pipeline/Particles/Unlit", "Soot", {0.1f, 0.1f, 0.1f, 1})); // kept: particles

    // Added last, when the lights and renderers it deals with are already in the scene.
    world.CreateObject("SceneLook").AddComponent<SceneLookNormalizer>();
}

// The size and the position relative to the anchor are both in canvas units. A null parent makes a
// root, as for the canvas itself.
SceneObject& Ui(World& world, const std::string& name, SceneObject* parent, Vector2 at, Vector2 size) {
    SceneObject& o = world.CreateObject(name, parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = at;
    return o;
}

// Six rewards, one of them "nothing" and one with a count of 0; a button shows the wheel again.
void WheelScene(World& world) {
    using namespace FortuneSpinWheel;
    // The demo's spins come out the same whatever the scenes before drew from the generator.
    world.random.Seed(2026);
    SceneObject& canvas = Ui(world, "WheelCanvas", nullptr, {0, 0}, {1920, 1080});
    SceneObject& wheelObject = Ui(world, "Wheel", &canvas, {0, 0}, {800, 800});
    auto& wheel = wheelObject.AddComponent<FortuneSpinWheel::FortuneSpinWheel>();
    SceneObject& disc = Ui(world, "Disc", &wheelObject, {0, 0}, {700, 700});
    // The pictures made below are children of this disc, so they turn with it.
    wheel.m_CircleBase = disc.AddComponent<Image>();
    struct Segment {
        const char* type;
        int count;
    };
    const Segment segments[] = {{"coin", 10}, {"gem", 5}, {"nothing", 0}, {"coin", 0}, {"gem", 20}, {"coin", 50}};
    // Three lists are filled in step and share one index: entry 4 is the "gem" reward of 20, its
    // picture and its count label. A segment added to the array needs this bound raised too, and
    // skipping a push for one segment would shift the later ones.
    for (int i = 0; i < 6; ++i) {
        RewardData& reward = world.assets.Create<RewardData>("Reward" + std::to_string(i));
        reward.m_Title = segments[i].type;
        reward.m_Type = segments[i].type;
        reward.m_Count = segments[i].count;
        wheel.m_RewardData.push_back(reward);
        // Every picture starts at the same spot, 250 above the disc's centre. Nothing in this
        // function spreads them around the wheel.
        SceneObject& picture = Ui(world, "Picture" + std::to_string(i), &disc, {0, 250}, {96, 96});
        wheel.m_RewardPictures.push_back(picture.AddComponent<Image>());
        SceneObject& label = Ui(world, "Count" + std::to_string(i), &picture, {0, -70}, {96, 40});
        wheel.m_RewardCounts.push_back(label.AddComponent<Text>());
    }
    // A child of the canvas and not of the wheel, so hiding the wheel does not hide the reward. It
    // starts hidden.
    SceneObject& panel = Ui(world, "RewardPanel", &canvas, {0, 0}, {600, 400});
    panel.SetActive(false);
    wheel.m_RewardPanel = panel;
    wheel.m_RewardFinalText = Ui(world, "RewardFinalText", &panel, {0, -100}, {300, 80}).AddComponent<Text>();
    wheel.m_RewardFinalImage = Ui(world, "RewardFinalImage", &panel, {0, 50}, {160, 160}).AddComponent<Image>();

    SceneObject& spinButton = Ui(world, "SpinButton", &wheelObject, {0, -450}, {240, 90});
    wheel.m_SpinButton = spinButton.AddComponent<Image>();
    // The handler outlives this function, so it captures a Ref by value instead of the local
    // reference.
    Ref<FortuneSpinWheel::FortuneSpinWheel> spinning = wheel;
    spinButton.AddComponent<Button>().onClick.Bind([spinning] { spinning->StartSpin(); });

    // Placed outside the wheel object, because a button inside it would vanish together with the
    // wheel and could not bring it back.
    SceneObject& open = Ui(world, "OpenWheelButton", &canvas, {700, 400}, {240, 90});
    open.AddComponent<Image>();
    Ref<SceneObject> wheelRef = wheelObject;
    open.AddComponent<Button>().onClick.Bind([wheelRef] { wheelRef->SetActive(true); });

    auto& spinner = Ui(world, "Sparkle", &canvas, {-700, 400}, {64, 64}).AddComponent<Spin>();
    spinner.Axis = {0, 0, 1};
    spinner.Speed = 90;
}

} // namespace

// The numbers are build indices, the same ones that --edit takes, so "--edit 9" opens the wheel.
void RegisterLookAndWheelScenes(World& world) {
    world.RegisterScene(8, LookRoomScene);
    world.RegisterScene(9, WheelScene);
}
