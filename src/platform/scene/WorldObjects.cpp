// World: objects, components' activation and destruction, templates.
#include "platform/scene/World.h"

#include <algorithm>

namespace {
// Pre-order list of `root` and its descendants.
std::vector<SceneObject*> Subtree(SceneObject& root) {
    std::vector<SceneObject*> out;
    // Children are pushed last to first so that they pop first to last. For A with children B and
    // C, and D under B, the result is A, B, D, C. The list is a snapshot, so callers can run hooks
    // that change the hierarchy while they walk it.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        for (int i = o->ChildCount() - 1; i >= 0; --i) stack.push_back(&o->Child(i));
    }
    return out;
}
} // namespace


SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    // Checked first, so a failed creation leaves no orphan behind.
    if (parent && parent->destroyed_) {
        throw EngineError("cannot create '" + name + "' under the destroyed object '" + parent->name + "'");
    }
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name))));
    // The reference survives later growth of objects_, which moves the owning pointers and not the
    // objects.
    SceneObject& o = *objects_.back();
    o.scene_ = activeScene_;
    if (buildDepth_ > 0) QueueForBuild(o);
    if (parent) o.SetParent(parent, false);
    return o;
}

void World::Attached(Component& c) {
    // The slot is the index the entry is about to take, and SyncHooks finds the entry through it.
    // CompactHookList rewrites it when entries move. Both entries start as not runnable, until the
    // component has been enabled and started.
    c.updateSlot_ = static_cast<std::uint32_t>(updates_.size());
    updates_.push_back({&c, false});
    c.fixedSlot_ = static_cast<std::uint32_t>(fixedUpdates_.size());
    fixedUpdates_.push_back({&c, false});
    if (buildDepth_ > 0) {
        QueueForBuild(c.Owner());
        return;
    }
    if (c.IsActiveAndEnabled()) ActivateComponent(c);
}

void World::QueueForBuild(SceneObject& o) {
    // Hooks run when the build ends; the object is visited then, once.
    if (o.queuedForBuild_) return;
    o.queuedForBuild_ = true;
    pendingBuild_.push_back(&o);
}

void World::ActivateComponent(Component& c) {
    // Brings a component to life in a fixed order: creation hook once, enable hook, then a place
    // in the queue for its first-frame hook. During a build it only queues the owner, and EndBuild
    // calls it again.
    if (c.destroyed_ || (editMode_ && !c.runsInEditMode_)) return;
    if (buildDepth_ > 0) {
        // Also for objects from before the build (kept ones) that the scene data switches on.
        QueueForBuild(c.Owner());
        return;
    }
    if (!c.created_) {
        // Set before the hook, so a nested activation from inside OnCreate cannot run it twice.
        c.created_ = true;
        Guard(&c, "creation", [&] { c.OnCreate(); });
    }
    // Checked again because OnCreate may have switched the component or its object off, or a
    // nested call may have enabled it already.
    if (c.enableHooked_ || !c.IsActiveAndEnabled()) return;
    c.enableHooked_ = true;
    SyncHooks(c);
    Guard(&c, "enable", [&] { c.OnEnable(); });
    // Re-enabling a started component does not queue it again, and one still waiting keeps its
    // single entry. OnEnable may also have destroyed it.
    if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::DeactivateComponent(Component& c) {
    // Pairs the hooks: OnDisable runs only after a matching enable. The flag is cleared before the
    // hook, so a nested call returns here.
    if (!c.enableHooked_) return;
    c.enableHooked_ = false;
    // Clears the runnable flag at once, so a hook walk already under way skips this component.
    SyncHooks(c);
    Guard(&c, "disable", [&] { c.OnDisable(); });
}

void World::OnHierarchyActivated(const std::vector<SceneObject*>& objects) {
    if (buildDepth_ > 0) {
        for (SceneObject* o : objects) QueueForBuild(*o);
        return;
    }
    for (SceneObject* o : objects) {
        // By index, because a hook may add components and so move the vector's storage. The
        // object's state is tested before each component, since an earlier hook may have switched
        // it off or destroyed it.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (o->destroyed_ || !o->activeInHierarchy_) break;
            if (c.IsActiveAndEnabled()) ActivateComponent(c);
        }
    }
}

void World::OnHierarchyDeactivated(const std::vector<SceneObject*>& objects) {
    for (SceneObject* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Routines stop even for a component that was never enabled, and before its disable
            // hook runs. Unlike activation, this is not put off during a build.
            routines_.StopAll(&c);
            DeactivateComponent(c);
        }
    }
}

// Expects destroyed_ to be set already by the caller. A component whose creation hook never ran
// gets no destruction hook.
void World::DestroyComponentNow(Component& c) {
    routines_.StopAll(&c);
    DeactivateComponent(c);
    if (c.created_) Guard(&c, "destruction", [&] { c.OnDestroy(); });
    c.MarkDestroyed();
}

void World::Destroy(Component& c) {
    if (c.destroyed_) return;
    // Set before any hook runs, so a hook that destroys the same component again does nothing.
    c.destroyed_ = true;
    DestroyComponentNow(c);
    // The memory stays until Release, so code still running inside this component can return
    // normally.
    destroyedComponents_.push_back(&c);
}

void World::Destroy(SceneObject& root) {
    if (root.destroyed_) return;
    std::vector<SceneObject*> doomed = Subtree(root);
    // The whole subtree is marked before the first hook runs, so no hook can find a doomed object
    // through Find or Objects, or destroy it a second time. The count tells Release that there are
    // objects to sweep.
    for (SceneObject* o : doomed) {
        if (o->destroyed_) continue;
        o->destroyed_ = true;
        ++destroyedObjects_;
    }
    // Only the root is unlinked, from a parent that lives on; links inside the doomed subtree
    // stay.
    if (root.parent_) {
        auto& siblings = root.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
        root.parent_ = nullptr;
    }
    for (SceneObject* o : doomed) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Destroyed earlier on its own, so its hooks have already run.
            if (c.destroyed_) continue;
            c.destroyed_ = true;
            DestroyComponentNow(c);
        }
        o->activeInHierarchy_ = false;
        o->MarkDestroyed();
    }
}

void World::KeepAcrossLoads(SceneObject& object) {
    if (object.destroyed_) return;
    if (object.parent_) object.SetParent(nullptr, true);
    for (SceneObject* o : Subtree(object)) {
        // Marks the descendants present now, and -1 takes them out of the scene they were created
        // in.
        o->kept_ = true;
        o->scene_ = -1;
    }
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name == name) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::Objects() const {
    std::vector<SceneObject*> out;
    Objects(out);
    return out;
}

void World::Objects(std::vector<SceneObject*>& out) const {
    out.clear();
    for (const auto& o : objects_) {
        if (!o->destroyed_) out.push_back(o.get());
    }
}

// --- Templates ----------------------------------------------------------------------------

SceneObject& World::Instantiate(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                                SceneObject* parent) {
    return InstantiateAt(objectTemplate, parent, &position, &rotation);
}

SceneObject& World::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    // With null pointers the root keeps the pose the template gave it.
    return InstantiateAt(objectTemplate, parent, nullptr, nullptr);
}

SceneObject& World::InstantiateAt(const ObjectTemplate& objectTemplate, SceneObject* parent, const Vector3* position,
                                  const Quaternion* rotation) {
    if (!objectTemplate) throw EngineError("cannot instantiate an empty object template");
    // Holds back hooks until the parent and pose are set, so OnCreate already sees the object in
    // place.
    BeginBuild();
    SceneObject* root = nullptr;
    try {
        root = &objectTemplate(*this);
        // The parent comes first because the pose below is in world space. Under an unrotated,
        // unscaled parent at (10, 0, 0), a position of (12, 0, 0) becomes the local position (2,
        // 0, 0).
        if (parent) root->SetParent(parent, false);
        if (position) root->transform.SetPosition(*position);
        if (rotation) root->transform.SetRotation(*rotation);
    } catch (...) {
        // The depth must come down on failure too, or later objects would be queued and never get
        // their hooks.
        EndBuild();
        throw;
    }
    EndBuild();
    return *root;
}

void World::EndBuild() {
    // Only the outermost build runs hooks: a nested one takes the depth from 2 to 1 and leaves its
    // objects queued.
    if (--buildDepth_ > 0) return;
    std::vector<SceneObject*> built;
    // The list is taken and the flags cleared before any hook runs, so a hook can start a build of
    // its own and queue the same objects again.
    built.swap(pendingBuild_);
    for (SceneObject* o : built) o->queuedForBuild_ = false;
    for (SceneObject* o : built) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (o->destroyed_ || !o->activeInHierarchy_) break;
            Component& c = *o->components_[i];
            if (c.IsActiveAndEnabled()) ActivateComponent(c);
        }
    }
}

