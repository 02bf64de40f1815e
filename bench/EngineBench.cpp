// Engine frame costs with 1,000 to 100,000 objects: every-frame hooks, waiting and resuming routines,
// starting and finishing routines, and heap allocations in a steady-state frame.
//
// Counters (per benchmark):
//   ns_per_hook / ns_per_routine / ns_per_resume   wall time of the timed loop divided by the
//                                                  work it did; the figure to compare with goals
//   allocs_per_frame    global operator new calls per World::Step after warm-up; must be 0
//   allocs_per_routine  operator new calls per started routine (its coroutine frame)

#include "platform/scene/World.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

// --- Scene ---------------------------------------------------------------------------------

namespace {
constexpr int kCount = 10'000;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 5;
constexpr int kCountedFrames = 100;

// The trivial every-frame hook.
class Counter : public Component {
public:
    std::uint64_t updates = 0;

protected:
    void OnUpdate() override { ++updates; }
};

// Owns the routines under test; no hooks of its own, so a frame costs only its routines.
class RoutineOwner : public Component {
public:
    Routine WaitForever() {
        for (;;) co_await WaitSeconds{1e9};
    }
    Routine ResumeEveryFrame() {
        for (;;) co_await WaitSeconds{0};
    }
    Routine ReturnAtOnce() { co_return; }
    Routine WaitOneFrame() { co_await NextFrame{}; }
};

// Allocations per frame over kCountedFrames frames of `dt`, after kWarmUpFrames.
double AllocationsPerFrame(World& world, double dt) {
    for (int i = 0; i < kWarmUpFrames; ++i) world.Step(dt);
    const std::uint64_t before = AllocationCount();
    for (int i = 0; i < kCountedFrames; ++i) world.Step(dt);
    const std::uint64_t after = AllocationCount();
    return static_cast<double>(after - before) / kCountedFrames;
}

// Runs `frame` once per benchmark iteration and sets the per-item counters: `name` in
// nanoseconds per item (items = iterations * itemsPerIteration) and items per second.
template <class F>
void TimedLoop(benchmark::State& state, const char* name, std::int64_t itemsPerIteration, F&& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    const auto stop = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(stop - start).count();
    const double items = static_cast<double>(state.iterations()) * static_cast<double>(itemsPerIteration);
    state.counters[name] = ns / items;
    state.SetItemsProcessed(state.iterations() * itemsPerIteration);
}

void ReportAllocations(benchmark::State& state, double perFrame) {
    state.counters["allocs_per_frame"] = perFrame;
    if (perFrame != 0) state.SetLabel("ALLOCATES IN A STEADY-STATE FRAME");
}

RoutineOwner& MakeOwner(World& world) { return world.CreateObject("routines").AddComponent<RoutineOwner>(); }

// --- 1. Every-frame hooks --------------------------------------------------------------------
// Targets: at most 5 ns per hooked component at 1k and 10k components, 15 ns at 100k, and
// nothing per frame for a component whose class has no per-frame or physics-step hook.

// A frame of no time runs no physics step: the frame is the every-frame hooks alone.
void BM_EveryFrameHook(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    World world;
    std::vector<Counter*> counters;
    counters.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) counters.push_back(&world.CreateObject("o").AddComponent<Counter>());
    ReportAllocations(state, AllocationsPerFrame(world, 0.0));

    TimedLoop(state, "ns_per_hook", count, [&] { world.Step(0.0); });
    benchmark::DoNotOptimize(counters.back()->updates);
}
BENCHMARK(BM_EveryFrameHook)->Arg(1'000)->Arg(10'000)->Arg(100'000);

// Components without per-frame or physics-step hooks, with one physics step a frame: the
// figure is the frame's cost per such component, which should round to nothing.
class Inert : public Component {};
void BM_ComponentWithoutHooks(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i) world.CreateObject("o").AddComponent<Inert>();
    ReportAllocations(state, AllocationsPerFrame(world, 0.02));

    TimedLoop(state, "ns_per_component", count, [&] { world.Step(0.02); });
}
BENCHMARK(BM_ComponentWithoutHooks)->Arg(10'000)->Arg(100'000);

// One physics step a frame as well; the class has no physics-step hook, so that walk is empty.
void BM_EveryFrameHookWithPhysicsStep(benchmark::State& state) {
    World world;
    for (int i = 0; i < kCount; ++i) world.CreateObject("o").AddComponent<Counter>();
    ReportAllocations(state, AllocationsPerFrame(world, 0.02));

    TimedLoop(state, "ns_per_hook", kCount, [&] { world.Step(0.02); });
}
BENCHMARK(BM_EveryFrameHookWithPhysicsStep);

// --- 2. Routines waiting and resuming --------------------------------------------------------

// 10,000 routines waiting on seconds, none due: the cost of carrying them through a frame.
void BM_WaitingRoutine(benchmark::State& state) {
    World world;
    RoutineOwner& owner = MakeOwner(world);
    for (int i = 0; i < kCount; ++i) owner.StartRoutine(owner.WaitForever());
    ReportAllocations(state, AllocationsPerFrame(world, kFrame));

    TimedLoop(state, "ns_per_routine", kCount, [&] { world.Step(kFrame); });
    if (world.Routines().LiveCount() != static_cast<std::size_t>(kCount)) state.SkipWithError("routines ended");
}
BENCHMARK(BM_WaitingRoutine);

// 10,000 routines that are all due every frame (a zero wait lasts one frame).
void BM_ResumedRoutine(benchmark::State& state) {
    World world;
    RoutineOwner& owner = MakeOwner(world);
    for (int i = 0; i < kCount; ++i) owner.StartRoutine(owner.ResumeEveryFrame());
    ReportAllocations(state, AllocationsPerFrame(world, kFrame));

    TimedLoop(state, "ns_per_resume", kCount, [&] { world.Step(kFrame); });
    if (world.Routines().LiveCount() != static_cast<std::size_t>(kCount)) state.SkipWithError("routines ended");
}
BENCHMARK(BM_ResumedRoutine);

// --- 3. Starting and finishing routines ------------------------------------------------------
// Each iteration starts a batch of routines, then steps one frame, which finishes those that
// wait a frame and drops the ended ones from the scheduler's start order. The frame is part
// of the cost.

void BM_StartAndFinishRoutine(benchmark::State& state, Routine (RoutineOwner::*body)()) {
    World world;
    RoutineOwner& owner = MakeOwner(world);
    auto batch = [&] {
        for (int i = 0; i < kCount; ++i) owner.StartRoutine((owner.*body)());
        world.Step(kFrame);
    };
    batch(); // grows the scheduler's slots and lists to their steady size
    const std::uint64_t before = AllocationCount();

    TimedLoop(state, "ns_per_routine", kCount, batch);
    const std::uint64_t after = AllocationCount();
    state.counters["allocs_per_routine"] =
        static_cast<double>(after - before) / (static_cast<double>(state.iterations()) * kCount);
    if (world.Routines().LiveCount() != 0) state.SkipWithError("routines left running");
}
BENCHMARK_CAPTURE(BM_StartAndFinishRoutine, ReturningAtOnce, &RoutineOwner::ReturnAtOnce);
BENCHMARK_CAPTURE(BM_StartAndFinishRoutine, WaitingOneFrame, &RoutineOwner::WaitOneFrame);

} // namespace

BENCHMARK_MAIN();
