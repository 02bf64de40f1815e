#pragma once
// Asset: a record that belongs to the project rather than to a scene (a level's numbers, a
// wheel's reward). The app's asset records derive from it.
//
//   Asset        a name and a liveness token, so a Ref<T> to an asset works like any other
//   AssetStore   the World's module that makes and owns them: Create<T>(name)
//   Menu         the asset-creation menu of an editor: AddMenuEntry<T>(path), MenuEntries,
//                CreateFromMenu(path, name)
//
// Assets are made by the scene data (or the inspector) through `world.assets` and live as
// long as the World: loading a scene never destroys them, so two scenes can share one.

#include "platform/scene/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class Inspection;

class Asset : public Object {
public:
    std::string name; // default empty: the asset's name, for logs and the inspector

    // The fields an editor's inspector shows (see Inspector.h); none by default.
    virtual void OnInspect(Inspection&) {}
};

class AssetStore {
public:
    // One entry of the asset-creation menu: its path ("Shooter/Level Data") and what it makes.
    struct MenuEntry {
        std::string path;
        std::string typeName; // the readable name of the type it makes ("LevelData")
        std::function<Asset&(AssetStore&, std::string)> make;
    };

    // A new asset of type T, owned by the store, with its fields at their defaults.
    template <class T> T& Create(std::string name = {}) {
        static_assert(std::is_base_of_v<Asset, T>, "Create needs an Asset type");
        auto asset = std::make_unique<T>();
        T& ref = *asset;
        ref.name = std::move(name);
        assets_.push_back(std::move(asset));
        return ref;
    }
    // Every asset, in creation order.
    [[nodiscard]] const std::vector<std::unique_ptr<Asset>>& All() const { return assets_; }

    // --- Menu ----------------------------------------------------------------------------
    // Adds the entry `menuPath` that makes a T; an entry of the same path is replaced.
    template <class T> void AddMenuEntry(std::string menuPath) {
        static_assert(std::is_base_of_v<Asset, T>, "AddMenuEntry needs an Asset type");
        MenuEntry entry{std::move(menuPath), TypeName<T>(),
                        [](AssetStore& store, std::string name) -> Asset& { return store.Create<T>(std::move(name)); }};
        for (MenuEntry& e : menu_) {
            if (e.path == entry.path) {
                e = std::move(entry);
                return;
            }
        }
        menu_.push_back(std::move(entry));
    }
    // The entries, in the order they were first added.
    [[nodiscard]] const std::vector<MenuEntry>& MenuEntries() const { return menu_; }
    // A new asset made by the entry `menuPath`, named `name`, as Create makes one; nullptr
    // when no entry has that path.
    Asset* CreateFromMenu(std::string_view menuPath, std::string name = {}) {
        for (const MenuEntry& e : menu_) {
            if (e.path == menuPath) return &e.make(*this, std::move(name));
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<Asset>> assets_;
    std::vector<MenuEntry> menu_;
};
