#pragma once
// hud_row: the rebuild steps that ShotsUI and EnemiesUI share. Not a component.
//
//   Clear      destroys every child of the row's container and empties its list
//   CanBuild   whether the icon template is set
//
// A missing container or template is logged as an error naming the row's component and
// object; the row is then left empty, so the scene goes on in a consistent state.

#include "platform/scene/Component.h"
#include "platform/scene/World.h"

#include <string>
#include <vector>

namespace hud_row {

// Destroys every child of `container` and empties `icons`; returns the container's object.
// A missing container (never set, or destroyed with its icons) empties `icons`, logs and
// returns nullptr.
template <class T>
SceneObject* Clear(const Component& row, const Ref<Transform>& container, std::vector<Ref<T>>& icons,
                   const char* rowName) {
    World& world = row.GetWorld();
    if (!container) {
        icons.clear();
        const std::string what = std::string("no container: the ") + rowName + " row is not built";
        world.ReportError(&row, "Setup", what.c_str());
        return nullptr;
    }
    SceneObject& parent = container->Owner();
    // A snapshot: destroying a child takes it out of the list being walked.
    std::vector<SceneObject*> children;
    children.reserve(static_cast<std::size_t>(parent.ChildCount()));
    for (int i = 0; i < parent.ChildCount(); ++i) children.push_back(&parent.Child(i));
    for (SceneObject* child : children) world.Destroy(*child);
    icons.clear();
    return &parent;
}

// False (after logging) when `icon` is an empty template.
inline bool CanBuild(const Component& row, const ObjectTemplate& icon, const char* iconName) {
    if (icon) return true;
    const std::string what = std::string("no ") + iconName + " template: the row stays empty";
    row.GetWorld().ReportError(&row, "Setup", what.c_str());
    return false;
}

} // namespace hud_row
