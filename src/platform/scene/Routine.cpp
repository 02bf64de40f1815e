/*
 * Runs coroutine bodies held in slots, with order_ listing them in start order. Start runs a body
 * to its first co_await, whose awaiter calls Suspend to record the kind of wait and when it falls
 * due; RunDue later scans the entries and resumes those that are ready. Finish handles returns,
 * errors and stops alike: it frees the slot, marks the waiters ready and destroys the frame.
 * SetClock must come before RunDue in a frame, since the due test and the frame test both read
 * that clock.
 */
#include "platform/scene/Routine.h"

#include "platform/scene/Component.h"

#include <limits>

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kEveryFrame = -std::numeric_limits<double>::infinity();
// Game time is a sum of frame times; a wait ending a hair short still counts as due.
constexpr double kDueSlack = 1e-6;
} // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::SecondsAwaiter::await_suspend(Handle h) const noexcept {
    RoutineScheduler& s = *h.promise().scheduler;
    // With now_ at 2.0 and a wait of 0.5 the due time is 2.499999, so a clock that sums to
    // 2.4999999 already counts as due.
    s.Suspend(h.promise().slot, RoutineScheduler::Wait::Seconds, s.now_ + seconds - kDueSlack);
}

void Routine::FrameAwaiter::await_suspend(Handle h) const noexcept {
    h.promise().scheduler->Suspend(h.promise().slot, RoutineScheduler::Wait::Frame, kEveryFrame);
}

bool Routine::RoutineAwaiter::await_ready() const noexcept { return !scheduler->IsRunning(target); }

bool Routine::RoutineAwaiter::await_suspend(Handle h) const noexcept {
    RoutineScheduler& s = *scheduler;
    std::uint32_t self = h.promise().slot;
    if (target.index_ == self) return false; // waiting on itself would never end
    // Pushes this routine on the front of the awaited one's waiter list, which is threaded through
    // the slots and needs no allocation; Finish walks it when the awaited routine ends.
    auto& waiter = s.slots_[self];
    auto& awaited = s.slots_[target.index_];
    waiter.target = target.index_;
    waiter.nextWaiter = awaited.firstWaiter;
    awaited.firstWaiter = self;
    s.Suspend(self, RoutineScheduler::Wait::Routine, kNever);
    return true;
}

void Routine::AsyncAwaiter::await_suspend(Handle h) const noexcept {
    RoutineScheduler& s = *h.promise().scheduler;
    // Only the pointer is kept, so the operation must stay alive until the routine resumes or
    // ends.
    s.slots_[h.promise().slot].operation = operation;
    s.Suspend(h.promise().slot, RoutineScheduler::Wait::Async, kEveryFrame);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& slot : slots_) {
        if (slot.live && slot.handle) {
            slot.live = false;
            slot.handle.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.handle_;
    if (!h) return {};
    routine.handle_ = {};

    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    // The generation outlives the reset, so a handle from the slot's former use stays stale: after
    // slot 3 ends at generation 0 its next routine gets 1, and handle (3, 0) no longer matches.
    std::uint32_t generation = slot.generation;
    slot = Slot{};
    slot.generation = generation;
    slot.handle = h;
    slot.owner = owner;
    slot.live = true;
    slot.entry = static_cast<std::uint32_t>(order_.size());
    order_.push_back({kNever, index});
    h.promise().scheduler = this;
    h.promise().slot = index;
    ++live_;
    if (owner) ++owner->liveRoutines_;

    // Built before the body runs, because a body that ends without waiting bumps the generation;
    // the caller then gets a handle that is already stale.
    RoutineHandle handle(index, generation);
    Resume(index);
    return handle;
}

void RoutineScheduler::Suspend(std::uint32_t index, Wait wait, double due) {
    Slot& slot = slots_[index];
    slot.wait = wait;
    slot.waitedFrame = frame_;
    order_[slot.entry].due = due;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.wait = Wait::Running;
    slot.operation = nullptr;
    order_[slot.entry].due = kNever;
    // While this is set Finish only notes a stop request, which keeps the frame alive under its
    // own running body.
    slot.running = true;
    ++resumeDepth_;
    slot.handle.resume();
    --resumeDepth_;
    slot.running = false;

    auto& promise = slot.handle.promise();
    if (promise.error) {
        std::exception_ptr error = promise.error;
        promise.error = nullptr;
        if (reporter_) reporter_(slot.owner, error);
        Finish(index);
    } else if (slot.handle.done() || slot.stopRequested) {
        Finish(index);
    }
}

void RoutineScheduler::Unlink(Slot& waiter) {
    if (waiter.target == kNoSlot) return;
    Slot& awaited = slots_[waiter.target];
    std::uint32_t* link = &awaited.firstWaiter;
    while (*link != kNoSlot) {
        if (&slots_[*link] == &waiter) {
            *link = waiter.nextWaiter;
            break;
        }
        link = &slots_[*link].nextWaiter;
    }
    waiter.target = kNoSlot;
    waiter.nextWaiter = kNoSlot;
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.live) return;
    if (slot.running) {
        // Stopped from inside its own body: it ends at its next wait.
        slot.stopRequested = true;
        return;
    }
    slot.live = false;
    ++slot.generation;
    // Blanked rather than erased, since RunDue or StopAll may be walking order_ by index; RunDue
    // closes the gaps at its end.
    order_[slot.entry].slot = kNoSlot;
    ++dead_;
    --live_;
    if (slot.owner) --slot.owner->liveRoutines_;
    Unlink(slot);

    // Waiters resume in this frame's routine phase.
    std::uint32_t w = slot.firstWaiter;
    slot.firstWaiter = kNoSlot;
    while (w != kNoSlot) {
        Slot& waiter = slots_[w];
        std::uint32_t next = waiter.nextWaiter;
        waiter.target = kNoSlot;
        waiter.nextWaiter = kNoSlot;
        if (waiter.live && waiter.wait == Wait::Routine) {
            // Either pass of RunDue can serve the waiter: the scan if it has yet to reach this
            // entry, otherwise the ready_ list. Resuming moves the wait on from Ready, so the
            // second pass does not repeat it.
            waiter.wait = Wait::Ready;
            order_[waiter.entry].due = kEveryFrame;
            ready_.push_back(w);
        }
        w = next;
    }

    Routine::Handle h = slot.handle;
    slot.handle = {};
    slot.owner = nullptr;
    free_.push_back(index);
    h.destroy(); // may run destructors that stop other routines; our slot is already free
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) const {
    if (!handle.IsSet() || handle.index_ >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index_];
    return slot.live && slot.generation == handle.generation_ ? &slot : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Slot* slot = Find(handle);
    return slot && !slot->stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Find(handle)) Finish(handle.index_);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner || owner->liveRoutines_ == 0) return;
    for (std::size_t i = 0; i < order_.size() && owner->liveRoutines_ > 0; ++i) {
        std::uint32_t index = order_[i].slot;
        if (index != kNoSlot && slots_[index].owner == owner) Finish(index);
    }
}

void RoutineScheduler::RunDue() {
    const double now = now_;
    // Entries appended while scanning are routines started this frame: they already
    // ran to their first wait, and a wait lasts at least one frame, so scanning them
    // resumes only those whose awaited routine or operation is already done.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // A copy, because a resumed body may start routines and make order_ reallocate.
        const Entry e = order_[i];
        if (e.slot == kNoSlot || e.due > now) continue;
        Slot& slot = slots_[e.slot];
        switch (slot.wait) {
        case Wait::Seconds:
        case Wait::Frame:
            // A wait begun in frame 10 is first considered in frame 11, even WaitSeconds{0}.
            if (slot.waitedFrame < frame_) Resume(e.slot);
            break;
        case Wait::Async:
            if (slot.operation->IsDone()) Resume(e.slot);
            break;
        case Wait::Ready: Resume(e.slot); break;
        case Wait::Running:
        case Wait::Routine: break;
        }
    }
    // Waiters of routines that ended after the scan passed them.
    for (std::size_t i = 0; i < ready_.size(); ++i) {
        std::uint32_t index = ready_[i];
        if (slots_[index].live && slots_[index].wait == Wait::Ready) Resume(index);
    }
    ready_.clear();

    if (dead_ > 0) {
        // Compacts in place and keeps start order: entries for slots 4, none, 7 become 4, 7, and
        // slot 7's entry index goes from 2 to 1. This has to follow both passes, as the indexes
        // shift.
        std::size_t out = 0;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            if (order_[i].slot == kNoSlot) continue;
            slots_[order_[i].slot].entry = static_cast<std::uint32_t>(out);
            order_[out++] = order_[i];
        }
        order_.resize(out);
        dead_ = 0;
    }
}
