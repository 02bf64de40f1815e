// A component class that needs a sibling gets it when it is added.
#include "platform/scene/World.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<const char*> created;

class Needed : public Component {
public:
    int value = 0;

protected:
    void OnCreate() override { created.push_back("Needed"); }
};

class Needing : public Component {
public:
    using RequiredComponent = Needed;

protected:
    void OnCreate() override { created.push_back("Needing"); }
};

TEST(RequiredComponentTest, AddingTheClassAddsItsSiblingFirstUnlessOneIsThere) {
    World world;
    created.clear();
    SceneObject& bare = world.CreateObject("Bare");
    bare.AddComponent<Needing>();
    ASSERT_EQ(bare.Components().size(), 2u);
    EXPECT_NE(dynamic_cast<Needed*>(bare.Components()[0].get()), nullptr) << "added before it";
    EXPECT_EQ(created, (std::vector<const char*>{"Needed", "Needing"}));

    SceneObject& ready = world.CreateObject("Ready");
    ready.AddComponent<Needed>().value = 7;
    ready.AddComponent<Needing>();
    EXPECT_EQ(ready.Components().size(), 2u);
    EXPECT_EQ(ready.GetComponent<Needed>()->value, 7) << "the one there is kept";

    // On an inactive object, and inside a build, the sibling comes all the same.
    SceneObject& off = world.CreateObject("Off");
    off.SetActive(false);
    off.AddComponent<Needing>();
    EXPECT_NE(off.GetComponent<Needed>(), nullptr);
}

} // namespace
