#pragma once
// World: the registry of scene objects and the frame. It owns every object, loads scenes,
// runs the hooks and holds the engine's modules and the services.
//
//   Objects      CreateObject, Destroy, KeepAcrossLoads, Find, FindObjectOfType(s), Objects
//   Templates    Instantiate: build a fresh object tree from a template, place it, run hooks
//   Scenes       RegisterScene, LoadScene (at the end of the frame), LoadSceneNow (between frames)
//   Edit mode    OpenSceneForEditing: build a scene for an editor instead of playing it
//   Frame        Step(dt), whose phases run in this order:
//                  1. service polls       HTTP, ads, web views and review deliver their events
//                  2. first-frame hooks   components that have not had theirs
//                  3. host input          what the host queued since the last frame
//                  4. physics steps       as many fixed steps as the scaled time allows,
//                                         each running every physics-step hook, then
//                                         the simulation and its contacts (physics.Step)
//                  5. every-frame hooks
//                  6. routines            those whose waits are due, in start order
//                  7. scene loads         the pending request, if any
//                  8. release             memory of what was destroyed during the frame
//   Modules      time, screen, audio, random, log, input, assets, renderSettings, physics:
//                members, each in its own header
//   Services     Prefs(), Http(), Ads(), WebViews(), Urls(), Review(): a missing one raises an
//                engine error
//
// Created by the host (the app or a test) with its services, which must outlive it.
// Destroying the World destroys every object, running their disable and destruction hooks.

#include "platform/input/HostInput.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"
#include "platform/scene/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AdService;
class HttpClient;
class HttpRequest;
class PhysicsService;
class Preferences;
class ReviewService;
class UrlOpener;
class WebViewService;

// The services a World reaches; any may be null when a host does without it.
struct Services {
    LogSink* log = nullptr;
    Preferences* preferences = nullptr;
    HttpClient* http = nullptr;
    AdService* ads = nullptr;
    WebViewService* webViews = nullptr;
    UrlOpener* urls = nullptr;
    ReviewService* review = nullptr;
    PhysicsService* physics = nullptr;
};

// Global audio state: `paused` pauses every audio source of the engine.
struct AudioSettings {
    bool paused = false;
};

// A scene: builds its objects, sets their fields and references, binds their buttons.
using SceneBuilder = std::function<void(World&)>;
// An object template: builds a fresh object tree with its fields set and returns its root.
using ObjectTemplate = std::function<SceneObject&(World&)>;

class World {
public:
    explicit World(Services services = {}, std::uint32_t seed = 12345);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Objects -------------------------------------------------------------------------
    // A new active object at the root, or under `parent`, in the active scene; a destroyed
    // `parent` raises an engine error and creates nothing.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Immediate for everything observable; memory is released at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // The object (moved to the root if it had a parent) survives scene loads.
    void KeepAcrossLoads(SceneObject& object);

    // First active object with this name, in creation order, or nullptr.
    [[nodiscard]] SceneObject* Find(std::string_view name) const;
    // First component of type T on an active object (or any object), or nullptr.
    template <class T> [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
    // Every component of type T, in creation order.
    template <class T> [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Every live object in creation order.
    [[nodiscard]] std::vector<SceneObject*> Objects() const;
    // The same into `out` (cleared first, its storage kept): for a host's walk every frame.
    void Objects(std::vector<SceneObject*>& out) const;

    // --- Templates -----------------------------------------------------------------------
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);

    // --- Scenes --------------------------------------------------------------------------
    void RegisterScene(int buildIndex, SceneBuilder builder);
    [[nodiscard]] bool IsSceneRegistered(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    // Requests a load at the end of the current frame; the last request of a frame wins.
    // An unregistered index logs an error and loads nothing.
    void LoadScene(int buildIndex);
    // Loads at once, replacing any pending request; for hosts and tests between frames.
    // Called from a hook, routine or scene build, what it destroys is released at the end
    // of the next frame instead, since its callers are still on the stack.
    void LoadSceneNow(int buildIndex);
    // -1 before the first load.
    [[nodiscard]] int ActiveSceneIndex() const { return activeScene_; }

    // --- Edit mode -----------------------------------------------------------------------
    // Builds the scene for editing: only components whose class runs in edit mode (see
    // Component.h) get their creation, enable and first-frame hooks, within this call;
    // from then on Step does nothing and no routine starts. A world stays in edit mode.
    void OpenSceneForEditing(int buildIndex);
    [[nodiscard]] bool InEditMode() const { return editMode_; }

    // --- Frame ---------------------------------------------------------------------------
    // One frame of `dt` seconds of unscaled time, in the phases listed above.
    void Step(double dt);

    // --- Modules -------------------------------------------------------------------------
    Time time;
    Screen screen;
    AudioSettings audio;
    Random random;
    Log log;
    HostInput input;
    AssetStore assets;
    RenderSettings renderSettings;
    Physics physics;

    // --- Services ------------------------------------------------------------------------
    [[nodiscard]] Preferences& Prefs() const;
    [[nodiscard]] HttpClient& Http() const;
    [[nodiscard]] AdService& Ads() const;
    [[nodiscard]] WebViewService& WebViews() const;
    [[nodiscard]] UrlOpener& Urls() const;
    [[nodiscard]] ReviewService& Review() const;
    // A GET through Http(); include "platform/services/Http.h" to use the request.
    [[nodiscard]] HttpRequest GetText(const std::string& url, int timeoutSeconds) const;
    [[nodiscard]] HttpRequest GetImage(const std::string& url, int timeoutSeconds) const;
    [[nodiscard]] const Services& GetServices() const { return services_; }
    [[nodiscard]] RoutineScheduler& Routines() { return routines_; }

    // --- Errors --------------------------------------------------------------------------
    // Runs `call` for `component`'s hook, listener or routine named `where`; an error it
    // raises is logged at error level with the component's and object's names.
    template <class F> void Guard(const Component* component, const char* where, F&& call) noexcept;
    void ReportError(const Component* component, const char* where, const char* what) const;

private:
    friend class SceneObject;
    friend class Component;

    // The components whose class has a per-frame (or physics-step) hook, in creation order,
    // each with the one flag the walk tests. A component starts in both lists; the base
    // hook, when called, marks the class as not having it and the entry goes.
    struct HookEntry {
        Component* component;
        bool runnable; // started, active and enabled
    };
    using HookList = std::vector<HookEntry>;

    // Objects (WorldObjects.cpp).
    SceneObject& InstantiateAt(const ObjectTemplate& objectTemplate, SceneObject* parent, const Vector3* position,
                               const Quaternion* rotation);
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void Attached(Component& component);
    void QueueForBuild(SceneObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void OnHierarchyActivated(const std::vector<SceneObject*>& objects);
    void OnHierarchyDeactivated(const std::vector<SceneObject*>& objects);
    void DestroyComponentNow(Component& component);

    // Scenes (WorldScenes.cpp).
    [[nodiscard]] bool CheckSceneRegistered(int buildIndex) const;
    void BuildScene(int buildIndex);
    void LoadPendingScene();

    // Frame phases (WorldFrame.cpp).
    void BeginFrame(double dt);
    void PollServices();
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates();
    void Release();
    void EndFrame() { inFrame_ = false; }
    void SyncHooks(Component& component);
    void RunHookList(HookList& list, bool fixed);
    void CompactHookList(HookList& list, bool fixed);

    Services services_;
    std::vector<std::unique_ptr<SceneObject>> objects_;   // creation order, live and destroyed
    HookList updates_;
    HookList fixedUpdates_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> startScratch_;                // RunStarts' working copy
    std::vector<Component*> destroyedComponents_;         // released at frame end
    std::vector<SceneObject*> pendingBuild_;              // objects built since BeginBuild
    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    int buildDepth_ = 0;
    int callbackDepth_ = 0; // hooks and listeners on the stack (see Guard)
    std::size_t destroyedObjects_ = 0;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool hookListsDirty_ = false; // entries to drop at the next release
    bool editMode_ = false;
    // Last member: routines end before anything they could touch goes.
    RoutineScheduler routines_;
};

template <class F> void World::Guard(const Component* component, const char* where, F&& call) noexcept {
    ++callbackDepth_;
    try {
        call();
    } catch (const std::exception& e) {
        ReportError(component, where, e.what());
    } catch (...) {
        ReportError(component, where, "unknown error");
    }
    --callbackDepth_;
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (const auto& c : o->components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}
