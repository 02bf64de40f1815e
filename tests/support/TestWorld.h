#pragma once
// A World on simulated services, with helpers that step it by a given time, and the frame
// time that the app's tests step it with.

#include "backends/MemoryPreferences.h"
#include "backends/RecordingUrlOpener.h"
#include "backends/SimulatedAdService.h"
#include "backends/SimulatedReviewService.h"
#include "backends/ScriptedHttpClient.h"
#include "backends/SimulatedWebView.h"
#include "platform/scene/World.h"
#include "support/CapturedLog.h"

#include <memory>

// Frame time of the app's tests: a binary fraction, so the times they step to add up exactly.
inline constexpr double kDt = 0.25;

struct TestWorld {
    CapturedLog log;
    MemoryPreferences prefs;
    ScriptedHttpClient http;
    SimulatedAdService ads; // scripted: the test decides every outcome
    SimulatedWebViewService webViews;
    RecordingUrlOpener urls;
    SimulatedReviewService review; // scripted; its seconds are the World's real time
    std::unique_ptr<World> world;

    TestWorld() { Reset(); }
    // A fresh World on the same services (a relaunch keeps preferences).
    void Reset();

    World* operator->() { return world.get(); }
    World& operator*() { return *world; }

    // One frame.
    void Frame(double dt = 0.02) { world->Step(dt); }
    // Frames of `dt` until `seconds` of unscaled time have passed.
    void Run(double seconds, double dt = 0.02);
    // Frames until `predicate` holds (returns true) or `maxSeconds` passed (returns false).
    template <class P> bool RunUntil(P predicate, double maxSeconds = 10, double dt = 0.02) {
        for (double t = 0; t < maxSeconds; t += dt) {
            if (predicate()) return true;
            world->Step(dt);
        }
        return predicate();
    }
};

// Counts live instances; a routine keeps one as a local to show its frame was released.
struct FrameProbe {
    static inline int live = 0;
    FrameProbe() { ++live; }
    FrameProbe(const FrameProbe&) { ++live; }
    ~FrameProbe() { --live; }
};
