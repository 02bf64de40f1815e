#pragma once
// Asset: a record that belongs to the project rather than to a scene (a level's numbers, a
// wheel's reward). The app's asset records derive from it.
//
//   Asset        a name and a liveness token, so a Ref<T> to an asset works like any other
//   AssetStore   the World's module that makes and owns them: Create<T>(name)
//
// Assets are made by the scene data (or the inspector) through `world.assets` and live as
// long as the World: loading a scene never destroys them, so two scenes can share one.

#include "platform/scene/Ref.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class Asset : public Object {
public:
    std::string name; // default empty: the asset's name, for logs and the inspector
};

class AssetStore {
public:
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

private:
    std::vector<std::unique_ptr<Asset>> assets_;
};
