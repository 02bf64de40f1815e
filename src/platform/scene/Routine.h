#pragma once
// Timed routines: C++20 coroutines that a component starts and the World resumes.
//
//   Routine            the return type of a routine body; hand it to Component::StartRoutine
//   RoutineHandle      names a started routine; stale once it ends (IsRunning turns false)
//   co_await WaitSeconds{s}   scaled game time; stands still while the time scale is 0;
//                             lasts at least one frame
//   co_await NextFrame{}      resumes in the next frame's routine phase
//   co_await handle           until that routine ends (its waiters resume in the same frame)
//   co_await operation        an AsyncOperation (HTTP request...): polled once a frame,
//                             whatever the time scale
//
// Ownership: a routine belongs to the component that started it. It ends when its body
// returns, when it is stopped (StopRoutine, StopAllRoutines), when its owner's object is
// deactivated, or when its owner is destroyed; disabling the component does not end it.
// Ending destroys the coroutine frame at once, so its locals (a request) are released then.
// A routine that stops itself, or destroys its owner, runs on to its next wait and ends
// there. An error raised inside a routine ends that routine only and is logged.

#include "platform/scene/Async.h"

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <vector>

class Component;
class RoutineScheduler;

struct WaitSeconds {
    double seconds = 0;
};
struct NextFrame {};

class RoutineHandle {
public:
    RoutineHandle() = default;
    // True when the handle names a routine that was started (it may have ended since).
    [[nodiscard]] bool IsSet() const { return index_ != kNone; }
    [[nodiscard]] bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    friend class Routine;
    static constexpr std::uint32_t kNone = 0xffffffffu;
    RoutineHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    std::uint32_t index_ = kNone;
    std::uint32_t generation_ = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct SecondsAwaiter {
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    struct FrameAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    struct RoutineAwaiter {
        RoutineScheduler* scheduler;
        RoutineHandle target;
        bool await_ready() const noexcept;
        bool await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    struct AsyncAwaiter {
        const AsyncOperation* operation;
        bool await_ready() const noexcept { return operation->IsDone(); }
        void await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        SecondsAwaiter await_transform(WaitSeconds w) const noexcept { return {w.seconds}; }
        FrameAwaiter await_transform(NextFrame) const noexcept { return {}; }
        RoutineAwaiter await_transform(RoutineHandle h) const noexcept { return {scheduler, h}; }
        template <class Op>
            requires std::derived_from<Op, AsyncOperation>
        AsyncAwaiter await_transform(Op& op) const noexcept {
            return {&op};
        }
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is destroyed unrun.
    ~Routine();

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Runs every routine of one World. Created and destroyed by the World; its destructor
// destroys the frames of routines still alive without resuming them.
class RoutineScheduler {
public:
    using ErrorReporter = std::function<void(const Component* owner, std::exception_ptr error)>;

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starting and stopping. Start runs the body at once up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);

    // Queries.
    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
    [[nodiscard]] std::size_t LiveCount() const { return live_; }
    // True while a routine body runs (resumed by the scheduler or just started).
    [[nodiscard]] bool InsideRoutine() const { return resumeDepth_ > 0; }

    // Driven by the World: the clock first, then the routine phase of the frame.
    void SetClock(std::uint64_t frame, double now) {
        frame_ = frame;
        now_ = now;
    }
    void RunDue();
    void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

private:
    friend struct Routine::SecondsAwaiter;
    friend struct Routine::FrameAwaiter;
    friend struct Routine::RoutineAwaiter;
    friend struct Routine::AsyncAwaiter;

    enum class Wait : std::uint8_t { Running, Seconds, Frame, Routine, Async, Ready };
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t entry = 0;                 // index in order_
        Wait wait = Wait::Running;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        std::uint64_t waitedFrame = 0;
        const AsyncOperation* operation = nullptr;
        std::uint32_t target = kNoSlot;          // slot waited on
        std::uint32_t firstWaiter = kNoSlot;     // routines waiting on this one
        std::uint32_t nextWaiter = kNoSlot;      // next in the target's waiter list
    };
    // One per live routine, in start order; `due` is checked before the slot is touched.
    struct Entry {
        double due;
        std::uint32_t slot;
    };

    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);
    void Suspend(std::uint32_t index, Wait wait, double due);
    void Unlink(Slot& waiter);
    [[nodiscard]] const Slot* Find(RoutineHandle handle) const;

    std::deque<Slot> slots_; // stable addresses: resuming a routine may start others
    std::vector<std::uint32_t> free_;
    std::vector<Entry> order_;
    std::vector<std::uint32_t> ready_;
    std::size_t live_ = 0;
    std::size_t dead_ = 0;
    int resumeDepth_ = 0;
    std::uint64_t frame_ = 0;
    double now_ = 0;
    ErrorReporter reporter_;
};
