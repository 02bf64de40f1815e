#pragma once
// Component: behaviour attached to one SceneObject. The app's classes derive from it.
//
// Created by SceneObject::AddComponent (the object owns it); destroyed with its object or
// by World::Destroy(component), which takes effect at once; its memory goes at frame end.
//
// Hook order
//   OnCreate     once, when the component is first on an active object and enabled. For a
//                scene being loaded, only after the whole scene is built, object by object
//                in build order; for objects made at run time, inside the call that made them.
//   OnEnable     right after OnCreate, and each time it becomes active and enabled again
//   OnStart      once, at the start of the first frame in which it is active and enabled,
//                before its first OnUpdate
//   OnFixedUpdate  every physics step (0.02 s of scaled time) while active and enabled
//   OnContact    a collider of its object began to touch another object's, after the
//                simulation of a physics step (see physics/Contact.h)
//   OnUpdate     every frame while active and enabled
//   OnPointerDown, OnPointerMove, OnPointerUp
//                a press on its object or one of its children, when it is the nearest
//                component there that takes presses; then every move of that pointer, from
//                the first and without a drag threshold; then its release, wherever it is
//   OnBeginDrag, OnDrag, OnEndDrag
//                a pointer drag that began on its object or one of its children, when it
//                is the nearest component there that handles drags (see input/Pointer.h)
//
// A class that does not override OnUpdate or OnFixedUpdate costs nothing per frame for it
// after its first call: the base hook marks the class as without it. So an override never
// calls the base's OnUpdate or OnFixedUpdate. Likewise a class handles drags when it
// overrides OnBeginDrag, and takes presses when it overrides OnPointerDown; the base marks
// the class as not handling them.
//   OnDisable    when it stops being active and enabled (deactivation, disabling, destruction)
//   OnDestroy    once, when it or its object is destroyed (if OnCreate ran)
//
// Edit mode (World::OpenSceneForEditing): only classes that declare
// `static constexpr bool kRunsInEditMode = true;` get OnCreate, OnEnable and OnStart, and
// nothing else runs. The editor's inspector lists what OnInspect hands it and calls
// OnFieldChanged after it sets a field (see Inspector.h).
//
// An engine error raised inside a hook (a missing reference) is caught at that hook,
// logged at error level with the component's and object's names, and the frame goes on.

#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <cstdint>
#include <string>

class SceneObject;
class World;
struct Contact;
struct PointerEvent;
class Inspection;

class Component : public Object {
public:
    ~Component() override;

    // Where it lives.
    [[nodiscard]] SceneObject& Owner() const { return *owner_; }
    [[nodiscard]] World& GetWorld() const;
    // The readable type name, for logs.
    [[nodiscard]] std::string TypeLabel() const;

    // Enabled flag: disabling runs OnDisable and stops OnUpdate; routines keep running.
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;

    // Routines owned by this component (see Routine.h for when they end).
    // Starting on an inactive object logs an error and starts nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    [[nodiscard]] bool IsRoutineRunning(RoutineHandle handle) const;

    // Sibling lookup on the same object.
    template <class T> [[nodiscard]] T* GetComponent() const;

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() { lacksFixedHook_ = true; }
    virtual void OnContact(const Contact&) {}
    virtual void OnUpdate() { lacksUpdateHook_ = true; }
    virtual void OnPointerDown(const PointerEvent&) { lacksPressHooks_ = true; }
    virtual void OnPointerMove(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) { lacksDragHooks_ = true; }
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnInspect(Inspection&) {}
    virtual void OnFieldChanged() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;
    friend class PointerInput;
    friend class Inspector;
    friend class Physics;

    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    SceneObject* owner_ = nullptr;
    std::uint32_t updateSlot_ = kNoSlot; // index in the World's per-frame hook list
    std::uint32_t fixedSlot_ = kNoSlot;  // index in its physics-step hook list
    bool lacksUpdateHook_ = false;
    bool lacksFixedHook_ = false;
    bool lacksDragHooks_ = false;
    bool lacksPressHooks_ = false;
    bool runsInEditMode_ = false;
    bool enabled_ = true;
    bool created_ = false;     // OnCreate ran
    bool enableHooked_ = false; // OnEnable ran and OnDisable has not since
    bool started_ = false;     // OnStart ran
    bool startQueued_ = false;
    bool destroyed_ = false;
    int liveRoutines_ = 0;
};

// Components are always used with their objects.
#include "platform/scene/SceneObject.h"
