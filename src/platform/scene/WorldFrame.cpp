// World: the frame and its phases.
#include "platform/scene/World.h"

#include "platform/services/AdService.h"
#include "platform/services/Http.h"
#include "platform/services/ReviewService.h"
#include "platform/services/WebView.h"

#include <algorithm>

namespace {
// Bounds the physics catch-up after a long frame: a second of steps at most.
constexpr int kMaxPhysicsStepsPerFrame = 50;
} // namespace

void World::Step(double dt) {
    if (editMode_) return; // an editor shows the scene; it does not play it
    BeginFrame(dt);
    PollServices();       // 1. service polls
    RunStarts();          // 2. first-frame hooks
    input.Deliver(*this); // 3. host input
    RunFixedSteps();      // 4. physics steps
    RunUpdates();         // 5. every-frame hooks
    routines_.RunDue();   // 6. routines
    LoadPendingScene();   // 7. scene loads
    Release();            // 8. release
    EndFrame();
}

void World::BeginFrame(double dt) {
    if (!(dt > 0)) dt = 0; // also NaN
    inFrame_ = true;
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(dt);
    double scaled = dt * static_cast<double>(time.timeScale);
    time.deltaTime = static_cast<float>(scaled);
    time.time += scaled;
    time.realtimeSinceStartup += dt;
    fixedAccumulator_ += scaled;
    routines_.SetClock(time.frameCount, time.time);
}

void World::PollServices() {
    // Services deliver their events on the main thread, before the frame's hooks.
    if (services_.http) services_.http->Poll();
    if (services_.ads) services_.ads->Poll();
    if (services_.webViews) services_.webViews->Poll();
    if (services_.review) services_.review->Poll();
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
        SyncHooks(*c);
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
        RunHookList(fixedUpdates_, true);
        physics.Step(static_cast<float>(step));
    }
    if (steps == kMaxPhysicsStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = 0;
}

void World::RunUpdates() { RunHookList(updates_, false); }

void World::RunHookList(HookList& list, bool fixed) {
    // By index: a hook may add components, which appends to the list; they run next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!list[i].runnable) continue;
        Component* c = list[i].component;
        if (fixed) {
            Guard(c, "physics step", [c] { c->OnFixedUpdate(); });
            if (!c->lacksFixedHook_) continue;
            c->fixedSlot_ = Component::kNoSlot;
        } else {
            Guard(c, "every frame", [c] { c->OnUpdate(); });
            if (!c->lacksUpdateHook_) continue;
            c->updateSlot_ = Component::kNoSlot;
        }
        // The class has no such hook: it costs nothing from the next frame on.
        list[i] = {nullptr, false};
        hookListsDirty_ = true;
    }
}

void World::SyncHooks(Component& c) {
    const bool runnable = c.started_ && c.enableHooked_ && !c.destroyed_;
    if (c.updateSlot_ != Component::kNoSlot) updates_[c.updateSlot_].runnable = runnable;
    if (c.fixedSlot_ != Component::kNoSlot) fixedUpdates_[c.fixedSlot_].runnable = runnable;
}

void World::CompactHookList(HookList& list, bool fixed) {
    std::size_t out = 0;
    for (const HookEntry& e : list) {
        if (!e.component || e.component->destroyed_) continue;
        (fixed ? e.component->fixedSlot_ : e.component->updateSlot_) = static_cast<std::uint32_t>(out);
        list[out++] = e;
    }
    list.resize(out);
}

void World::Release() {
    if (destroyedComponents_.empty() && destroyedObjects_ == 0 && !hookListsDirty_) return;
    CompactHookList(updates_, false);
    CompactHookList(fixedUpdates_, true);
    hookListsDirty_ = false;
    auto dead = [](const Component* c) { return c->destroyed_; };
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
