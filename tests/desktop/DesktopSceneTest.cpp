// What the desktop host's 3D view collects from a World, and when it and the UI are drawn
// again. No display is needed: nothing here touches GL or a window.

#include "backends/DesktopCanvas.h"
#include "backends/DesktopScene3D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// A box has 6 faces of 2 triangles with 3 vertices each: 6 x 2 x 3 = 36, with no vertices shared
// between triangles.
constexpr int kBoxVertices = 36;

// Starts at zero, so an empty frame reads as black.
struct Brightest {
    float r = 0, g = 0, b = 0;
};

class DesktopSceneTest : public ::testing::Test {
protected:
    // The body runs after the members declared further down are initialised, so `tw` and `body`
    // are ready here. The camera is a child of Body, so moving the body moves the view.
    DesktopSceneTest() {
        SceneObject& eye = tw->CreateObject("Eye", &body);
        eye.tag = "MainCamera";
        eye.AddComponent<Camera>();
        body.transform.localPosition = {0, 1, -5};
    }

    // Lists the world's objects afresh before each collection, so objects created since the last
    // call are included. The result tells whether the frame is new and has to be drawn.
    bool Collect(int width = 800, int height = 600) {
        tw->Objects(objects);
        return scene.Collect(*tw, objects, width, height);
    }

    // The brightest colour of each channel over the frame's vertices.
    [[nodiscard]] Brightest Peak() const {
        // The three maxima may come from different vertices, so the result need not be a colour
        // that occurs in the frame.
        Brightest p;
        for (const auto& v : scene.Frame()) {
            p.r = std::max(p.r, v.r);
            p.g = std::max(p.g, v.g);
            p.b = std::max(p.b, v.b);
        }
        return p;
    }

    // Returns a new material each time, so painting one mesh cannot recolour another.
    static MaterialRef Paint(Color colour) {
        MaterialRef m = Material::Create(Shader::Find("Pipeline/Lit"));
        m->SetColor(Shader::PropertyToID("_BaseColor"), colour);
        return m;
    }

    TestWorld tw;
    // Must stay below `tw`: members are initialised in declaration order, and this one is created
    // through the world.
    SceneObject& body = tw->CreateObject("Body");
    DesktopScene3D scene;
    std::vector<SceneObject*> objects;
};

TEST_F(DesktopSceneTest, MeshColourIsTheMaterialsThenThePropertyBlocksLitByTheLight) {
    tw->CreateObject("Sun").AddComponent<Light>().type = LightType::Directional; // shines along +z
    SceneObject& box = tw->CreateObject("Box");
    // At the camera's height and 5 units in front of it, so the face towards -z is both seen and
    // lit by a light along +z.
    box.transform.localPosition = {0, 1, 0};
    MeshRenderer& mesh = box.AddComponent<MeshRenderer>();
    mesh.sharedMaterials.push_back(Paint({1, 0, 0, 1}));
    ASSERT_TRUE(Collect());
    ASSERT_EQ(scene.Frame().size(), static_cast<std::size_t>(kBoxVertices));
    Brightest p = Peak();
    EXPECT_GT(p.r, 0.95f); // the face towards the light and the camera
    EXPECT_LT(p.g, 0.01f);
    EXPECT_LT(p.b, 0.01f);

    MaterialPropertyBlock block;
    block.SetColor(Shader::PropertyToID("_BaseColor"), {0, 0, 1, 1});
    mesh.SetPropertyBlock(block);
    // True although neither object nor material moved or changed: setting a property block alone
    // makes a new frame.
    ASSERT_TRUE(Collect());
    p = Peak();
    EXPECT_GT(p.b, 0.95f);
    // Red falls to almost nothing, so the block's colour replaces the material's and is not mixed
    // with it.
    EXPECT_LT(p.r, 0.01f);
}

TEST_F(DesktopSceneTest, CollidersAreDrawnOnlyWithoutARendererAndNeverTheCamerasBody) {
    body.AddComponent<CapsuleCollider>(); // the camera is inside it
    ASSERT_TRUE(Collect());
    // The collection still counts as new, since it is the first, even though it holds no vertices.
    EXPECT_TRUE(scene.Frame().empty());

    SceneObject& crate = tw->CreateObject("Crate");
    crate.AddComponent<BoxCollider>();
    ASSERT_TRUE(Collect());
    // Exactly one box: the capsule on the camera's body is still in the world and adds nothing.
    ASSERT_EQ(scene.Frame().size(), static_cast<std::size_t>(kBoxVertices));
    Brightest p = Peak();
    EXPECT_NEAR(p.r, p.g, 0.05f); // a neutral grey
    EXPECT_NEAR(p.g, p.b, 0.05f);

    // The tag alone turns the grey box red and makes the frame new.
    crate.tag = "Target";
    ASSERT_TRUE(Collect());
    p = Peak();
    EXPECT_GT(p.r, 2 * p.g); // an enemy's red

    crate.AddComponent<MeshRenderer>().size = {2, 2, 2}; // it stands for the collider: one box
    ASSERT_TRUE(Collect());
    // Drawing the collider as well as the mesh would give 72.
    EXPECT_EQ(scene.Frame().size(), static_cast<std::size_t>(kBoxVertices));
}

// Alternates one change with one repeat: the call after a change must report a new frame, and the
// same call again must not.
TEST_F(DesktopSceneTest, AFrameIsNewOnlyWhenTheSceneTheViewOrTheAreaChanged) {
    SceneObject& box = tw->CreateObject("Box");
    box.AddComponent<MeshRenderer>();
    EXPECT_TRUE(Collect());
    EXPECT_FALSE(Collect());
    box.transform.localPosition = {0, 0, 1};
    EXPECT_TRUE(Collect());
    EXPECT_FALSE(Collect());
    body.transform.localPosition = {1, 1, -5};
    EXPECT_TRUE(Collect());
    EXPECT_TRUE(Collect(1024, 600));
    EXPECT_FALSE(Collect(1024, 600));
    // Forces a new frame although scene, view and area are as before.
    scene.Invalidate();
    EXPECT_TRUE(Collect(1024, 600));
    box.SetActive(false);
    EXPECT_TRUE(Collect(1024, 600));
    // Hiding the last visible object is a change too, so the view is redrawn once, empty, and the
    // old box does not stay on the screen.
    EXPECT_TRUE(scene.Frame().empty());
}

TEST_F(DesktopSceneTest, WithoutAMainCameraNothingIsDrawn) {
    tw->CreateObject("Box").AddComponent<MeshRenderer>();
    // The camera component stays in place; losing the tag is enough for the view to find no main
    // camera.
    tw->Find("Eye")->tag = "Untagged";
    EXPECT_TRUE(Collect());
    EXPECT_TRUE(scene.Frame().empty());
}

TEST_F(DesktopSceneTest, TheUiSignatureFollowsWhatTheUiShows) {
    Text& label = tw->CreateObject("Label").AddComponent<Text>();
    label.text = "Score 1";
    SceneObject& box = tw->CreateObject("Box");
    // Signature is static, so no canvas or window is needed, but the object list must be refreshed
    // first, as in Collect.
    auto signature = [&] {
        tw->Objects(objects);
        return DesktopCanvas::Signature(*tw, objects);
    };
    const auto first = signature();
    EXPECT_EQ(signature(), first);
    box.transform.localPosition = {3, 0, 0}; // a 3D move leaves the UI as it was
    EXPECT_EQ(signature(), first);
    label.text = "Score 2";
    EXPECT_NE(signature(), first);
    label.text = "Score 1";
    // Going back to the old text gives the old value, so the signature depends on what is shown
    // now and does not count changes.
    EXPECT_EQ(signature(), first);
    label.Owner().SetActive(false);
    EXPECT_NE(signature(), first);
    // Shown again before the width changes, so the last comparison differs by the width alone.
    label.Owner().SetActive(true);
    tw->screen.width += 10;
    EXPECT_NE(signature(), first);
}
} // namespace
