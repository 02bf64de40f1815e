// The asset-creation menu of the asset store.
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <string>

// At namespace scope, so their readable names are plain.
struct MenuLevel : Asset {
    // Not zero, so the test can tell that the default initialiser ran.
    int enemies = 4;
};
struct MenuReward : Asset {
    int coins = 0;
};

namespace {

TEST(AssetMenuTest, AnEntryMakesItsTypeWithDefaultsUnderTheGivenName) {
    World world;
    world.assets.AddMenuEntry<MenuLevel>("Game/Level");
    world.assets.AddMenuEntry<MenuReward>("Game/Reward");
    // Stops the test before the indexing below if an entry is absent.
    ASSERT_EQ(world.assets.MenuEntries().size(), 2u);
    EXPECT_EQ(world.assets.MenuEntries()[0].path, "Game/Level");
    EXPECT_EQ(world.assets.MenuEntries()[0].typeName, "MenuLevel");

    Asset* made = world.assets.CreateFromMenu("Game/Level", "Level 3");
    ASSERT_NE(made, nullptr);
    // CreateFromMenu returns the base type, so the cast proves which type the entry made.
    auto* level = dynamic_cast<MenuLevel*>(made);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, "Level 3");
    EXPECT_EQ(level->enemies, 4);
    ASSERT_EQ(world.assets.All().size(), 1u);
    // The store holds the owning pointer; callers must not delete what CreateFromMenu returns.
    EXPECT_EQ(world.assets.All()[0].get(), made) << "owned by the store like any other asset";
    const Ref<MenuLevel> ref = level;
    EXPECT_TRUE(ref);
}

TEST(AssetMenuTest, AnUnknownPathMakesNothingAndASecondEntryOfAPathReplacesTheFirst) {
    World world;
    EXPECT_EQ(world.assets.CreateFromMenu("Game/Level"), nullptr);
    world.assets.AddMenuEntry<MenuLevel>("Game/Thing");
    world.assets.AddMenuEntry<MenuReward>("Game/Other");
    world.assets.AddMenuEntry<MenuReward>("Game/Thing");
    ASSERT_EQ(world.assets.MenuEntries().size(), 2u);
    // Thing was added first and keeps index 0 when it is registered again, so the order of the
    // menu does not shift and the size stays at 2.
    EXPECT_EQ(world.assets.MenuEntries()[0].typeName, "MenuReward") << "replaced in its place";
    EXPECT_NE(dynamic_cast<MenuReward*>(world.assets.CreateFromMenu("Game/Thing")), nullptr);
    EXPECT_EQ(world.assets.CreateFromMenu("game/thing"), nullptr) << "paths are matched exactly";
    // Only the one successful call added an asset; the two unknown paths left nothing in the
    // store.
    EXPECT_EQ(world.assets.All().size(), 1u);
}

} // namespace
