#pragma once
// Event: listeners called in order when the event is invoked.
//
// Two kinds of listeners: those bound by the scene data (Bind), which stay, and those
// added by code (AddListener), which RemoveAllListeners() removes. Scene-bound ones run
// first, each kind in the order added. A listener added with an owning component is
// skipped once that component is destroyed. Listeners added while the event runs first
// run at its next invocation. An engine error raised by a listener is logged with the
// event's owner and the next listener still runs; an event without a live owner runs
// every listener and then rethrows the first error to the hook that invoked it.
//
// Owned by the component that exposes it (a Button's onClick); the owner is set by
// that component so errors can name it.

#include "platform/scene/Ref.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Component;

namespace event_detail {
// Logs the listener error being handled through the owner's World; false when there is
// no live owner to name, so the caller passes the error on.
bool ReportListenerError(const Component* owner, const char* eventName);
} // namespace event_detail

template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(Component* owner, const char* name) : owner_(owner), name_(name) {}

    // Scene data: a binding that stays.
    void Bind(Listener listener) { bound_.push_back({std::move(listener), nullptr}); }
    // Code: removed by RemoveAllListeners; with `owner`, skipped once the owner is destroyed.
    void AddListener(Listener listener) { added_.push_back({std::move(listener), nullptr}); }
    void AddListener(const Object& owner, Listener listener) {
        // Drop listeners of owners gone since, so a persistent button doesn't collect them.
        if (invoking_ == 0) std::erase_if(added_, [](const Entry& e) { return e.life && !*e.life; });
        added_.push_back({std::move(listener), owner.LifeToken()});
    }
    void RemoveAllListeners() { added_.clear(); }

    [[nodiscard]] std::size_t BoundCount() const { return bound_.size(); }
    [[nodiscard]] std::size_t AddedCount() const { return added_.size(); }

    void Invoke(Args... args) {
        std::exception_ptr unreported;
        ++invoking_;
        Run(bound_, unreported, args...);
        Run(added_, unreported, args...);
        --invoking_;
        if (unreported) std::rethrow_exception(unreported);
    }

private:
    struct Entry {
        Listener call;
        std::shared_ptr<bool> life; // null: no owner to watch
    };

    void Run(std::vector<Entry>& list, std::exception_ptr& unreported, Args&... args) {
        // By index and by copy: a listener may add or remove listeners. Only those present
        // at the start run, so a listener that adds listeners can't make this endless.
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count && i < list.size(); ++i) {
            if (list[i].life && !*list[i].life) continue;
            Listener call = list[i].call;
            try {
                call(args...);
            } catch (...) {
                if (!event_detail::ReportListenerError(owner_, name_) && !unreported) {
                    unreported = std::current_exception();
                }
            }
        }
    }

    std::vector<Entry> bound_;
    std::vector<Entry> added_;
    Component* owner_ = nullptr;
    const char* name_ = "event";
    int invoking_ = 0; // nesting depth of Invoke
};
