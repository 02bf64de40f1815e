#pragma once
// SceneObject: a named node of the scene with a transform, children and components.
//
// Created by World::CreateObject (or a template) and owned by the World; destroyed by
// World::Destroy, which takes effect at once (Refs test false, hooks run, it leaves its
// parent and every lookup); its memory is released at the end of the frame.

#include "platform/scene/Component.h"
#include "platform/math/Math.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class World;
class SceneObject;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    std::string name;            // scene-set
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    [[nodiscard]] World& GetWorld() const { return *world_; }

    // Activity: own flag, and the hierarchy's (it and every parent active).
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs OnCreate/OnEnable or OnDisable on the subtree whose hierarchy activity changes;
    // deactivation stops the routines of the subtree's components.
    void SetActive(bool active);

    // Hierarchy.
    [[nodiscard]] SceneObject* Parent() const { return parent_; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
    // The child at `index`; an index out of range raises an engine error.
    [[nodiscard]] SceneObject& Child(int index) const;
    [[nodiscard]] int SiblingIndex() const;
    // Re-parents (nullptr: to the root), keeping the world position and rotation when asked.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    // Nearest descendant (depth first) named `childName`, or nullptr.
    [[nodiscard]] SceneObject* FindChild(const std::string& childName) const;

    // Components. AddComponent on an active object outside a scene build runs the new
    // component's OnCreate and OnEnable before it returns. A class that declares
    // `using RequiredComponent = U;` needs a U beside it: adding it to an object without
    // one adds a U first.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> [[nodiscard]] T* GetComponent() const;
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Kept across scene loads (see World::KeepAcrossLoads).
    [[nodiscard]] bool KeptAcrossLoads() const { return kept_; }
    // Build index of the scene it belongs to; -1 once kept across loads.
    [[nodiscard]] int SceneIndex() const { return scene_; }

private:
    friend class World;
    friend class Component;
    SceneObject(World* world, std::string objectName);
    Component& Attach(std::unique_ptr<Component> component);
    void Propagate(bool parentActive);

    World* world_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
    bool queuedForBuild_ = false; // in the World's list of objects whose hooks run when a build ends
    int scene_ = -1;
};

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if constexpr (requires { typename T::RequiredComponent; }) {
        if (!GetComponent<typename T::RequiredComponent>()) AddComponent<typename T::RequiredComponent>();
    }
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (requires { T::kRunsInEditMode; }) component->runsInEditMode_ = T::kRunsInEditMode;
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (SceneObject* child : children_) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
