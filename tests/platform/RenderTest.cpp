/*
 * Checks the rendering side of the engine without drawing anything: main camera lookup, built-in
 * shaders and their property ids, materials, per-renderer colour overrides, line points and a text
 * report of the render state. Property ids link these parts, since shaders declare them, materials
 * store a colour for those their shader has, and property blocks store colours under any id for
 * one renderer. The camera and shader tests run from tables, so a new case is usually a new row.
 * The last test builds a small scene and looks for fragments of the report.
 */
#include "platform/render/Camera.h"
#include "platform/render/Debug.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderDescription.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::HasSubstr;

// These ids are requested during static initialisation, before any test runs, so PropertyToID has
// to work that early. The shader tests ask again later and must get the same value.
const int kBaseColor = Shader::PropertyToID("_BaseColor");
const int kColor = Shader::PropertyToID("_Color");
const int kEmission = Shader::PropertyToID("_EmissionColor");

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kBrown{0.68f, 0.48f, 0.28f, 1};

// --- Camera::Main ---------------------------------------------------------------------------

struct CameraObject {
    // The defaults describe a camera that qualifies as the main one, so {} in the table is a valid
    // camera and each other entry names just the field that spoils it.
    std::string tag = "MainCamera";
    bool hasCamera = true;
    bool active = true;
    bool parentActive = true; // false: under an inactive parent
    bool enabled = true;
    bool destroyed = false;
};

struct MainCameraCase {
    const char* name;
    std::vector<CameraObject> objects; // in creation order
    int expected;                      // index of the main camera's object, -1 for none
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const MainCameraCase& c, std::ostream* os) { *os << c.name; }

class MainCameraTest : public ::testing::TestWithParam<MainCameraCase> {
protected:
    TestWorld world;
};

TEST_P(MainCameraTest, IsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    std::vector<Camera*> cameras;
    for (const CameraObject& spec : GetParam().objects) {
        SceneObject* parent = nullptr;
        if (!spec.parentActive) {
            parent = &world->CreateObject("parent");
            // The camera's own active flag stays true here, so the case passes only if the lookup
            // respects inactive ancestors too.
            parent->SetActive(false);
        }
        SceneObject& o = world->CreateObject("camera", parent);
        o.tag = spec.tag;
        Camera* c = spec.hasCamera ? &o.AddComponent<Camera>() : nullptr;
        if (c && !spec.enabled) c->SetEnabled(false);
        if (!spec.active) o.SetActive(false);
        if (spec.destroyed) world->Destroy(o);
        // A null goes in for an object without a camera, and the extra parents are not recorded,
        // so positions here match those in the case's object list. Pointers to destroyed cameras
        // are not followed, just kept to hold their place.
        cameras.push_back(c);
    }

    Camera* expected = GetParam().expected < 0 ? nullptr : cameras[static_cast<std::size_t>(GetParam().expected)];
    EXPECT_EQ(Camera::Main(*world), expected);
}

// The lambda makes the case name part of the test name, so names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MainCameraTest,
    ::testing::Values(
        MainCameraCase{"NoObjects", {}, -1},
        MainCameraCase{"TaggedObjectWithoutCamera", {{.hasCamera = false}}, -1},
        MainCameraCase{"UntaggedCamera", {{.tag = "Untagged"}}, -1},
        MainCameraCase{"TagIsCaseSensitive", {{.tag = "maincamera"}}, -1},
        MainCameraCase{"TaggedAfterUntagged", {{.tag = "Untagged"}, {}}, 1},
        MainCameraCase{"FirstOfTwoTagged", {{}, {}}, 0},
        MainCameraCase{"InactiveSkipped", {{.active = false}, {}}, 1},
        MainCameraCase{"UnderInactiveParentSkipped", {{.parentActive = false}, {}}, 1},
        MainCameraCase{"DisabledSkipped", {{.enabled = false}, {}}, 1},
        MainCameraCase{"DestroyedSkipped", {{.destroyed = true}, {}}, 1},
        MainCameraCase{"OnlyDestroyed", {{.destroyed = true}}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainCameraReferenceTest, AKeptMainCameraGoesMissingWhenDestroyedAndALookupFindsTheNext) {
    TestWorld world;
    SceneObject& first = world->CreateObject("first");
    first.tag = "MainCamera";
    first.AddComponent<Camera>();
    SceneObject& second = world->CreateObject("second");
    second.tag = "MainCamera";
    Camera& next = second.AddComponent<Camera>();

    Ref<Camera> kept = Camera::Main(*world);
    ASSERT_TRUE(kept);
    // No frame runs after this call: the kept reference must turn false and the lookup must move
    // on to the second camera immediately.
    world->Destroy(first);

    EXPECT_FALSE(kept);
    EXPECT_EQ(Camera::Main(*world), &next);
}

// --- Shaders and materials ------------------------------------------------------------------

struct BuiltInShader {
    const char* name;
    bool baseColor; // has _BaseColor (white by default)
    bool color;     // has _Color (white)
    bool emission;  // has _EmissionColor (black)
};

// The rows stand in the order in which Shader::BuiltIns() lists the shaders, because the names are
// compared as whole sequences. A new built-in shader needs a row at the matching place.
const BuiltInShader kBuiltIns[] = {
    {"Pipeline/Lit", true, false, true},        {"Pipeline/SimpleLit", true, true, true},
    {"Pipeline/Unlit", true, false, false},     {"Pipeline/Particles/Unlit", true, false, true},
    {"Legacy/Diffuse", false, true, false},     {"Legacy/Standard", false, true, true},
    {"Legacy/UnlitTexture", false, false, false}, {"Sprites/Default", false, true, false},
};

TEST(ShaderTest, FindsEachBuiltInByItsExactNameAndNothingElse) {
    std::vector<std::string> listed;
    for (const Shader* s : Shader::BuiltIns()) listed.push_back(s->Name());
    std::vector<std::string> expected;
    for (const BuiltInShader& b : kBuiltIns) expected.push_back(b.name);
    EXPECT_EQ(listed, expected);

    for (const BuiltInShader& b : kBuiltIns) {
        const Shader* s = Shader::Find(b.name);
        ASSERT_NE(s, nullptr) << b.name;
        EXPECT_EQ(s->Name(), b.name);
    }
    // Near misses of real names: wrong case, a trailing space or slash, and a last part without
    // its prefix. None may be matched loosely.
    for (const char* unknown : {"", "pipeline/unlit", "Pipeline/Unlit ", "Unlit", "Sprites/Default/", "Standard"}) {
        EXPECT_EQ(Shader::Find(unknown), nullptr) << "'" << unknown << "'";
    }
}

TEST(ShaderTest, PropertyIdsAreTheSameForTheSameNameAcrossThreadsAndDifferForDifferentNames) {
    constexpr int kNames = 200;
    auto nameOf = [](int i) { return "_Concurrent" + std::to_string(i); };
    // Each thread asks every name, half of them in reverse, so first requests race.
    std::vector<std::vector<int>> seen(4, std::vector<int>(kNames));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        // Each thread writes only to its own row, which was sized beforehand, so the id lookup is
        // the one thing the threads contend for. t is captured by value because the loop changes
        // it while threads are running.
        threads.emplace_back([&, t] {
            for (int k = 0; k < kNames; ++k) {
                // Even threads count up from 0 and odd ones down from 199, so names at both ends
                // are first requested by two threads at about the same time.
                const int i = t % 2 == 0 ? k : kNames - 1 - k;
                seen[t][static_cast<std::size_t>(i)] = Shader::PropertyToID(nameOf(i));
            }
        });
    }
    for (auto& th : threads) th.join();

    for (std::size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
    // Equal rows alone would also pass if names shared an id; 200 distinct ids rule that out.
    EXPECT_EQ(std::set<int>(seen[0].begin(), seen[0].end()).size(), static_cast<std::size_t>(kNames));
    for (int i = 0; i < kNames; ++i) {
        const int id = seen[0][static_cast<std::size_t>(i)];
        EXPECT_EQ(Shader::PropertyToID(nameOf(i)), id);
        // The way back from id to name must hold as well, including for names registered during
        // the race.
        EXPECT_EQ(Shader::PropertyName(id), nameOf(i));
    }
    EXPECT_EQ(Shader::PropertyToID("_BaseColor"), kBaseColor);
    EXPECT_NE(kBaseColor, kColor);
    // Ids that were not handed out give an empty name and no error, even when negative or far too
    // large.
    for (int unknown : {0, -1, 1 << 30}) EXPECT_EQ(Shader::PropertyName(unknown), "") << unknown;
}

TEST(MaterialTest, HasTheColourPropertiesOfItsShaderAtTheirDefaults) {
    for (const BuiltInShader& b : kBuiltIns) {
        SCOPED_TRACE(b.name);
        const Shader* shader = Shader::Find(b.name);
        ASSERT_NE(shader, nullptr);
        MaterialRef m = Material::Create(shader);
        ASSERT_TRUE(m);
        EXPECT_EQ(&m->GetShader(), shader);
        EXPECT_EQ(m->HasProperty(kBaseColor), b.baseColor);
        EXPECT_EQ(m->HasProperty(kColor), b.color);
        EXPECT_EQ(m->HasProperty(kEmission), b.emission);
        EXPECT_EQ(shader->HasProperty(kBaseColor), b.baseColor);
        // Reading a colour the shader lacks gives Color::Clear() and does not raise, so callers
        // that must tell a missing property from a stored colour have to ask HasProperty.
        EXPECT_EQ(m->GetColor(kBaseColor), b.baseColor ? Color::White() : Color::Clear());
        EXPECT_EQ(m->GetColor(kColor), b.color ? Color::White() : Color::Clear());
        EXPECT_EQ(m->GetColor(kEmission), b.emission ? Color::Black() : Color::Clear());
    }
}

TEST(MaterialTest, SetColorChangesOnlyThatPropertyOfThatMaterial) {
    const Shader* lit = Shader::Find("Pipeline/Lit");
    MaterialRef a = Material::Create(lit);
    MaterialRef b = Material::Create(lit);

    a->SetColor(kBaseColor, kRed);
    a->SetColor(kColor, kGreen); // the lit shader has no _Color: ignored

    EXPECT_EQ(a->GetColor(kBaseColor), kRed);
    EXPECT_EQ(a->GetColor(kEmission), Color::Black());
    EXPECT_FALSE(a->HasProperty(kColor));
    // The ignored write leaves no trace: the property stays absent and reads as any absent one
    // does.
    EXPECT_EQ(a->GetColor(kColor), Color::Clear());
    EXPECT_EQ(b->GetColor(kBaseColor), Color::White());
}

TEST(MaterialTest, AnEmptyOrDestroyedSlotIsMissingAndUsingItRaises) {
    MaterialRef live = Material::Create(Shader::Find("Legacy/Diffuse"));
    MaterialRef doomed = Material::Create(Shader::Find("Legacy/Diffuse"));
    // Copying a MaterialRef shares the material. Destroying it through doomed therefore makes this
    // copy missing too, as slot 2 shows below.
    MaterialRef sameDoomed = doomed;
    doomed->Destroy();

    TestWorld world;
    auto& r = world->CreateObject("shelf").AddComponent<MeshRenderer>();
    r.sharedMaterials = {live, MaterialRef(), sameDoomed};

    EXPECT_TRUE(r.sharedMaterials[0]);
    // Slot 1 was never filled and slot 2 held a material that is now destroyed. Both test false
    // and give null from Get, and both raise when used through the arrow.
    for (std::size_t slot : {1u, 2u}) {
        const MaterialRef& m = r.sharedMaterials[slot];
        EXPECT_FALSE(m) << slot;
        EXPECT_EQ(m.Get(), nullptr) << slot;
        EXPECT_THROW((void)m->GetColor(kColor), MissingReferenceError) << slot;
    }
    EXPECT_FALSE(doomed);
    EXPECT_EQ(r.SharedMaterial(), live);

    // With no slots at all, SharedMaterial gives an empty reference and does not index into the
    // list.
    r.sharedMaterials.clear();
    EXPECT_FALSE(r.SharedMaterial());
    // Find returns null for an unknown name, and Create turns that null into an EngineError, so
    // the failure shows at creation and not at a later use.
    EXPECT_THROW((void)Material::Create(Shader::Find("No/Such")), EngineError);
}

// --- Renderers and property blocks ----------------------------------------------------------

class PropertyBlockTest : public ::testing::Test {
protected:
    // Both renderers share one blue material, so a write that reached the material in place of the
    // override would show up on the neighbour as well.
    PropertyBlockTest() {
        shared->SetColor(kBaseColor, kBlue);
        shelf.sharedMaterials = {shared};
        neighbour.sharedMaterials = {shared};
    }

    // Must stay the first member: the renderers below are created in it while the members are
    // initialised in declaration order, and it is destroyed after the references to them.
    TestWorld world;
    MaterialRef shared = Material::Create(Shader::Find("Pipeline/SimpleLit"));
    MeshRenderer& shelf = world->CreateObject("shelf").AddComponent<MeshRenderer>();
    MeshRenderer& neighbour = world->CreateObject("neighbour").AddComponent<MeshRenderer>();
};

TEST_F(PropertyBlockTest, AReadFillWriteKeepsOthersOverridesAndLeavesTheSharedMaterialAlone) {
    // The shader has no such property, yet a block accepts the id and has to carry it through a
    // read and write unchanged.
    const int outline = Shader::PropertyToID("_OutlineColor");
    MaterialPropertyBlock others;
    others.SetColor(outline, kGreen);
    others.SetColor(kBaseColor, kRed);
    shelf.SetPropertyBlock(others);

    MaterialPropertyBlock block;
    // Reading first is what preserves the outline colour. SetPropertyBlock replaces the whole set,
    // so writing a fresh block would drop it.
    shelf.GetPropertyBlock(block);
    block.SetColor(kBaseColor, kBrown);
    block.SetColor(kColor, kBrown);
    block.SetColor(kEmission, kRed);
    shelf.SetPropertyBlock(block);
    block.SetColor(kBaseColor, kGreen); // the renderer holds a copy

    MaterialPropertyBlock now;
    shelf.GetPropertyBlock(now);
    // Two entries were read, _BaseColor was replaced in place, and _Color and _EmissionColor were
    // added: 2 + 2 = 4.
    EXPECT_EQ(now.Colors().size(), 4u);
    EXPECT_EQ(now.GetColor(outline), kGreen);
    EXPECT_EQ(now.GetColor(kBaseColor), kBrown);
    EXPECT_EQ(now.GetColor(kColor), kBrown);
    EXPECT_EQ(now.GetColor(kEmission), kRed);

    EXPECT_EQ(shared->GetColor(kBaseColor), kBlue);
    EXPECT_EQ(shared->GetColor(kColor), Color::White());
    EXPECT_EQ(shared->GetColor(kEmission), Color::Black());
    EXPECT_FALSE(neighbour.HasPropertyBlock());
    EXPECT_EQ(neighbour.sharedMaterials[0], shared);
}

TEST_F(PropertyBlockTest, ReadingReplacesWhatTheBlockHeldAndAnEmptyBlockRemovesTheOverrides) {
    MaterialPropertyBlock block;
    block.SetColor(kEmission, kRed);
    // The neighbour has no overrides, so the read must empty the block, or colours left from one
    // renderer would leak to the next when a block is reused.
    neighbour.GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_FALSE(block.HasColor(kEmission));
    EXPECT_EQ(block.GetColor(kEmission), Color::Clear());

    block.SetColor(kBaseColor, kRed);
    shelf.SetPropertyBlock(block);
    EXPECT_TRUE(shelf.HasPropertyBlock());
    block.Clear();
    shelf.SetPropertyBlock(block);
    EXPECT_FALSE(shelf.HasPropertyBlock());
}

TEST_F(PropertyBlockTest, AReusedBlockKeepsItsStorage) {
    MaterialPropertyBlock block;
    for (int id : {kBaseColor, kColor, kEmission}) block.SetColor(id, kRed);
    // Taken after the third colour went in, because earlier insertions may move the storage while
    // it grows.
    const auto* storage = block.Colors().data();

    block.Clear();
    for (int id : {kEmission, kColor, kBaseColor}) block.SetColor(id, kGreen);
    block.SetColor(kColor, kBlue); // replaces, does not grow
    EXPECT_EQ(block.Colors().size(), 3u);
    EXPECT_EQ(block.Colors().data(), storage);

    MaterialPropertyBlock two;
    two.SetColor(kBaseColor, kBrown);
    two.SetColor(kEmission, kBrown);
    shelf.SetPropertyBlock(two);
    // Two colours are read into storage that already held three, so there is room and no
    // allocation is needed. Code that reuses one block for many renderers depends on this.
    shelf.GetPropertyBlock(block);
    EXPECT_EQ(block.Colors().data(), storage);
    EXPECT_EQ(block.Colors().size(), 2u);
}

TEST(LineRendererTest, KeepsItsPointsAndRaisesOnAnIndexOutsideThem) {
    TestWorld world;
    auto& line = world->CreateObject("gun").AddComponent<LineRenderer>();
    // A new line starts with two points, the second one unit forward at (0, 0, 1).
    ASSERT_EQ(line.PositionCount(), 2);
    EXPECT_EQ(line.GetPosition(1), Vector3::Forward());

    line.SetPosition(0, {1, 2, 3});
    // Growing keeps the points already there and adds the new one at the origin.
    line.SetPositionCount(3);
    EXPECT_EQ(line.Positions(), (std::vector<Vector3>{{1, 2, 3}, {0, 0, 1}, {0, 0, 0}}));
    // With three points the valid indices are 0 to 2, so -1 and 3 are the nearest wrong ones on
    // either side.
    for (int bad : {-1, 3}) {
        EXPECT_THROW(line.SetPosition(bad, {}), EngineError) << bad;
        EXPECT_THROW((void)line.GetPosition(bad), EngineError) << bad;
    }
    // A negative count is treated as zero and does not raise, unlike a bad index.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.PositionCount(), 0);
}

// --- The headless report --------------------------------------------------------------------

TEST(RenderDescriptionTest, ShowsSettingsLightsAndEveryRendererWithItsSlotsOverridesAndShadows) {
    TestWorld world;
    RenderSettings& settings = world->renderSettings;
    settings.fog = true;
    settings.fogDensity = 0.0025f;
    settings.ambientMode = AmbientMode::Trilight;

    SceneObject& eye = world->CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
    auto& lamp = world->CreateObject("Lamp").AddComponent<Light>();
    lamp.type = LightType::Spot;
    lamp.range = 6.5f;

    MaterialRef wood = Material::Create(Shader::Find("Pipeline/Lit"));
    wood->name = "Wood";
    auto& shelf = world->CreateObject("Bookcase").AddComponent<MeshRenderer>();
    // The second slot is empty on purpose: the report has to say "missing" in its place, not skip
    // it or raise.
    shelf.sharedMaterials = {wood, MaterialRef()};
    MaterialPropertyBlock block;
    block.SetColor(kBaseColor, kBrown);
    shelf.SetPropertyBlock(block);
    shelf.shadowCastingMode = ShadowCastingMode::Off;
    shelf.receiveShadows = false;

    SceneObject& reticle = world->CreateObject("ACTIVE_RETICLE");
    reticle.AddComponent<SpriteRenderer>();
    reticle.SetActive(false);
    world->CreateObject("Sparks").AddComponent<ParticleSystemRenderer>();
    Debug::DrawRay(*world, {}, Vector3::Forward(), kRed); // headless: leaves no trace in the report

    const std::string text = DescribeRenderState(*world);

    // Only the fog switch and the density were set above, so "exponential squared" comes from the
    // default fog mode. Changing that default breaks this line.
    EXPECT_THAT(text, HasSubstr("fog on, exponential squared"));
    EXPECT_THAT(text, HasSubstr("density 0.0025; ambient trilight"));
    // The leading line break ties each fragment to the start of a report line, so it cannot match
    // in the middle of another entry.
    EXPECT_THAT(text, HasSubstr("\ncamera 'Main Camera' [MainCamera] (main): field of view 60"));
    EXPECT_THAT(text, HasSubstr("\nlight 'Lamp': spot, colour (1, 1, 1, 1), intensity 1, shadow strength 1, range 6.5"));
    // The material still shows its own white _BaseColor while the brown appears under the
    // overrides, so the report keeps the two sources apart.
    EXPECT_THAT(text, HasSubstr("\nMeshRenderer 'Bookcase': box 1 x 1 x 1; materials 'Wood' Pipeline/Lit "
                                "{_BaseColor (1, 1, 1, 1), _EmissionColor (0, 0, 0, 1)}, missing; "
                                "overrides _BaseColor (0.68, 0.48, 0.28, 1); shadows off, receives none"));
    // Inactive renderers are listed and marked, not left out.
    EXPECT_THAT(text, HasSubstr("\nSpriteRenderer 'ACTIVE_RETICLE' (inactive): sprite none"));
    EXPECT_THAT(text, HasSubstr("\nParticleSystemRenderer 'Sparks': no materials; shadows on, receives shadows"));
}

} // namespace
