/*
 * Keeps the object tree and the activity flags derived from it. SetActive and SetParent both end
 * in Propagate, which recomputes activeInHierarchy_ down the subtree and hands the World the
 * objects that changed, so it can run their hooks. Attach likewise links a component to its object
 * before telling the World. Parent and child links are plain pointers and must be updated
 * together.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/World.h"

#include <algorithm>

// --- SceneObject --------------------------------------------------------------------------

SceneObject::SceneObject(World* world, std::string objectName) : name(std::move(objectName)), world_(world) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw EngineError("child index " + std::to_string(index) + " out of range: '" + name + "' has " +
                          std::to_string(ChildCount()) + " children");
    }
    return *children_[static_cast<std::size_t>(index)];
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// Searches the whole subtree of one child before looking at the next, so a match deep under the
// first child wins over a direct second child.
SceneObject* SceneObject::FindChild(const std::string& childName) const {
    for (SceneObject* child : children_) {
        if (child->name == childName) return child;
        if (SceneObject* found = child->FindChild(childName)) return found;
    }
    return nullptr;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    if (destroyed_) throw EngineError("cannot add a component to the destroyed object '" + name + "'");
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_->Attached(c);
    return c;
}

void SceneObject::Propagate(bool parentActive) {
    std::vector<SceneObject*> changed;
    // Pre-order walk: flags first, hooks after, so hooks see a consistent hierarchy.
    std::vector<std::pair<SceneObject*, bool>> stack{{this, parentActive}};
    while (!stack.empty()) {
        auto [o, above] = stack.back();
        stack.pop_back();
        bool now = above && o->activeSelf_;
        // An unchanged node ends the walk on its branch, since nothing below it can change either;
        // a child switched off by its own flag stays off with its subtree.
        if (now == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = now;
        changed.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back({*it, now});
    }
    if (changed.empty()) return;
    // The first entry speaks for all: a node that turns on had only inactive descendants, and one
    // that turns off takes its active ones with it.
    if (changed.front()->activeInHierarchy_) {
        world_->OnHierarchyActivated(changed);
    } else {
        world_->OnHierarchyDeactivated(changed);
    }
}

void SceneObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    Propagate(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_ || destroyed_) return;
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) throw EngineError("cannot parent '" + name + "' under its own descendant");
    }
    if (parent && parent->destroyed_) throw EngineError("cannot parent '" + name + "' under a destroyed object");
    // Read while the old parent is still linked, because world pose is computed through the
    // parent; the setters below then solve for the new one.
    Vector3 position = transform.Position();
    Quaternion rotation = transform.Rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
    }
    Propagate(parent_ ? parent_->activeInHierarchy_ : true);
}
