#include "platform/scene/World.h"

#include "platform/services/WebView.h"

#include <algorithm>

namespace {
// Bounds the physics catch-up after a long frame, so one slow frame can't snowball.
// Bounds the physics catch-up after a long frame: a second of steps at most.
constexpr int kMaxPhysicsStepsPerFrame = 50;

// Pre-order list of `root` and its descendants.
std::vector<SceneObject*> Subtree(SceneObject& root) {
    std::vector<SceneObject*> out;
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

World::World(Services services, std::uint32_t seed)
    : random(seed), log(services.log), services_(services) {
    routines_.SetErrorReporter([this](const Component* owner, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ReportError(owner, "routine", e.what());
        } catch (...) {
            ReportError(owner, "routine", "unknown error");
        }
    });
}

World::~World() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.destroyed_ && !o.parent_) Destroy(o);
    }
    Release();
}

// --- Errors -------------------------------------------------------------------------------

void World::ReportError(const Component* component, const char* where, const char* what) const {
    std::string line = what;
    if (component) {
        line += " [" + component->TypeLabel() + " on '" + component->Owner().name + "', " + where + "]";
    } else {
        line += std::string(" [") + where + "]";
    }
    log.Error(line);
}

// --- Services -----------------------------------------------------------------------------

Preferences& World::Prefs() const {
    if (!services_.preferences) throw EngineError("no preferences service in this world");
    return *services_.preferences;
}

HttpClient& World::Http() const {
    if (!services_.http) throw EngineError("no HTTP service in this world");
    return *services_.http;
}

AdService& World::Ads() const {
    if (!services_.ads) throw EngineError("no ad service in this world");
    return *services_.ads;
}

WebViewService& World::WebViews() const {
    if (!services_.webViews) throw EngineError("no web view service in this world");
    return *services_.webViews;
}

UrlOpener& World::Urls() const {
    if (!services_.urls) throw EngineError("no URL opener in this world");
    return *services_.urls;
}

HttpRequest World::GetText(const std::string& url, int timeoutSeconds) const {
    return HttpRequest(Http().Get(url, HttpBodyKind::Text, timeoutSeconds));
}

HttpRequest World::GetImage(const std::string& url, int timeoutSeconds) const {
    return HttpRequest(Http().Get(url, HttpBodyKind::Image, timeoutSeconds));
}

// --- Objects ------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    // Checked first, so a failed creation leaves no orphan behind.
    if (parent && parent->destroyed_) {
        throw EngineError("cannot create '" + name + "' under the destroyed object '" + parent->name + "'");
    }
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name))));
    SceneObject& o = *objects_.back();
    o.scene_ = activeScene_;
    if (buildDepth_ > 0) QueueForBuild(o);
    if (parent) o.SetParent(parent, false);
    return o;
}

void World::Attached(Component& c) {
    components_.push_back(&c);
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
    if (c.destroyed_) return;
    if (buildDepth_ > 0) {
        // Also for objects from before the build (kept ones) that the scene data switches on.
        QueueForBuild(c.Owner());
        return;
    }
    if (!c.created_) {
        c.created_ = true;
        Guard(&c, "creation", [&] { c.OnCreate(); });
    }
    if (c.enableHooked_ || !c.IsActiveAndEnabled()) return;
    c.enableHooked_ = true;
    Guard(&c, "enable", [&] { c.OnEnable(); });
    if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::DeactivateComponent(Component& c) {
    if (!c.enableHooked_) return;
    c.enableHooked_ = false;
    Guard(&c, "disable", [&] { c.OnDisable(); });
}

void World::OnHierarchyActivated(const std::vector<SceneObject*>& objects) {
    if (buildDepth_ > 0) {
        for (SceneObject* o : objects) QueueForBuild(*o);
        return;
    }
    for (SceneObject* o : objects) {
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
            routines_.StopAll(&c);
            DeactivateComponent(c);
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    routines_.StopAll(&c);
    DeactivateComponent(c);
    if (c.created_) Guard(&c, "destruction", [&] { c.OnDestroy(); });
    c.MarkDestroyed();
}

void World::Destroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    DestroyComponentNow(c);
    destroyedComponents_.push_back(&c);
}

void World::Destroy(SceneObject& root) {
    if (root.destroyed_) return;
    std::vector<SceneObject*> doomed = Subtree(root);
    for (SceneObject* o : doomed) {
        if (o->destroyed_) continue;
        o->destroyed_ = true;
        ++destroyedObjects_;
    }
    if (root.parent_) {
        auto& siblings = root.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
        root.parent_ = nullptr;
    }
    for (SceneObject* o : doomed) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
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
    for (const auto& o : objects_) {
        if (!o->destroyed_) out.push_back(o.get());
    }
    return out;
}

// --- Templates ----------------------------------------------------------------------------

SceneObject& World::Instantiate(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                                SceneObject* parent) {
    return InstantiateAt(objectTemplate, parent, &position, &rotation);
}

SceneObject& World::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    return InstantiateAt(objectTemplate, parent, nullptr, nullptr);
}

SceneObject& World::InstantiateAt(const ObjectTemplate& objectTemplate, SceneObject* parent, const Vector3* position,
                                  const Quaternion* rotation) {
    if (!objectTemplate) throw EngineError("cannot instantiate an empty object template");
    BeginBuild();
    SceneObject* root = nullptr;
    try {
        root = &objectTemplate(*this);
        if (parent) root->SetParent(parent, false);
        if (position) root->transform.SetPosition(*position);
        if (rotation) root->transform.SetRotation(*rotation);
    } catch (...) {
        EndBuild();
        throw;
    }
    EndBuild();
    return *root;
}

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<SceneObject*> built;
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

// --- Scenes -------------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, SceneBuilder builder) { scenes_[buildIndex] = std::move(builder); }

bool World::CheckSceneRegistered(int buildIndex) const {
    if (IsSceneRegistered(buildIndex)) return true;
    log.Error("cannot load scene " + std::to_string(buildIndex) + ": no scene has that build index");
    return false;
}

void World::LoadScene(int buildIndex) {
    if (CheckSceneRegistered(buildIndex)) pendingScene_ = buildIndex;
}

void World::LoadSceneNow(int buildIndex) {
    if (inFrame_) {
        LoadScene(buildIndex);
        return;
    }
    if (!CheckSceneRegistered(buildIndex)) return;
    pendingScene_ = -1; // the last request wins
    BuildScene(buildIndex);
    // Called from a hook, routine or scene build, the objects of the callers on the stack must outlive
    // their calls: they are released at the end of the next frame instead.
    if (callbackDepth_ == 0 && buildDepth_ == 0 && !routines_.InsideRoutine()) Release();
}

void World::BuildScene(int buildIndex) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.destroyed_ && !o.parent_ && !o.kept_) Destroy(o);
    }
    activeScene_ = buildIndex;
    SceneBuilder builder = scenes_[buildIndex]; // a copy: the builder may register scenes
    BeginBuild();
    try {
        builder(*this);
    } catch (const std::exception& e) {
        ReportError(nullptr, "scene build", e.what());
    } catch (...) {
        ReportError(nullptr, "scene build", "unknown error");
    }
    EndBuild();
}

void World::LoadPendingScene() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    pendingScene_ = -1;
    BuildScene(index);
}

// --- Frame --------------------------------------------------------------------------------

void World::Step(double dt) {
    if (dt < 0) dt = 0;
    inFrame_ = true;
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(dt);
    double scaled = dt * static_cast<double>(time.timeScale);
    time.deltaTime = static_cast<float>(scaled);
    time.time += scaled;
    time.realtimeSinceStartup += dt;
    routines_.SetClock(time.frameCount, time.time);

    // Services deliver their events on the main thread, before the frame's hooks.
    if (services_.http) services_.http->Poll();
    if (services_.ads) services_.ads->Poll();
    if (services_.webViews) services_.webViews->Poll();

    RunStarts();
    fixedAccumulator_ += scaled;
    RunFixedSteps();
    RunUpdates();
    routines_.RunDue();
    LoadPendingScene();
    Release();
    inFrame_ = false;
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    // Two buffers that keep their capacity, so a component waiting inactive costs no
    // allocation per frame; first-frame hooks may queue more into startQueue_.
    std::vector<Component*>& queue = startScratch_;
    queue.swap(startQueue_);
    for (Component* c : queue) {
        if (c->destroyed_ || c->started_) continue;
        if (!c->IsActiveAndEnabled()) {
            startQueue_.push_back(c); // starts in the first frame it is active and enabled
            continue;
        }
        c->startQueued_ = false;
        c->started_ = true;
        Guard(c, "first frame", [c] { c->OnStart(); });
    }
    queue.clear();
}

void World::RunFixedSteps() {
    const double step = static_cast<double>(time.fixedDeltaTime);
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= step && steps < kMaxPhysicsStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            if (c->started_ && c->IsActiveAndEnabled()) Guard(c, "physics step", [c] { c->OnFixedUpdate(); });
        }
    }
    if (steps == kMaxPhysicsStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = 0;
}

void World::RunUpdates() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->IsActiveAndEnabled()) Guard(c, "every frame", [c] { c->OnUpdate(); });
    }
}

void World::Release() {
    if (destroyedComponents_.empty() && destroyedObjects_ == 0) return;
    auto dead = [](const Component* c) { return c->destroyed_; };
    std::erase_if(components_, dead);
    std::erase_if(startQueue_, dead);
    for (Component* c : destroyedComponents_) {
        SceneObject& o = c->Owner();
        if (o.destroyed_) continue; // released with its object below
        std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    destroyedComponents_.clear();
    if (destroyedObjects_ > 0) {
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
        destroyedObjects_ = 0;
    }
}
