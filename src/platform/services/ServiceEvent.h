#pragma once
// ServiceEvent: an event that a service raises on the main thread, from its Poll().
//
// Shared by every service (ads, review, web view...): listeners are tied to the life of
// the component they were subscribed for.

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// A service event. Each listener is subscribed on behalf of a component: it is skipped once
// that component is destroyed, and an engine error it raises is logged with the component's
// and object's names, so a broken listener never stops the service's Poll().
// Owned by the ad object or service that exposes it.
template <class... Args> class ServiceEvent {
public:
    using Listener = std::function<void(Args...)>;

    explicit ServiceEvent(const char* name = "service event") : name_(name) {}
    ServiceEvent(const ServiceEvent&) = delete;
    ServiceEvent& operator=(const ServiceEvent&) = delete;

    // Adds `listener`, called after the earlier ones for as long as `owner` lives.
    void Subscribe(const Component& owner, Listener listener) {
        if (state_->emitting == 0) std::erase_if(state_->entries, [](const Entry& e) { return !*e.life; });
        state_->entries.push_back({std::move(listener), owner.LifeToken(), &owner});
    }
    // Listeners whose owner is alive.
    [[nodiscard]] std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (const Entry& e : state_->entries) n += *e.life ? 1 : 0;
        return n;
    }

    // Service side: calls every live listener in order. Safe when a listener destroys the
    // object that holds this event; listeners subscribed meanwhile are called too.
    void Emit(Args... args) {
        std::shared_ptr<State> state = state_; // keeps the list alive if `this` goes
        const char* name = name_;
        ++state->emitting;
        for (std::size_t i = 0; i < state->entries.size(); ++i) {
            Entry entry = state->entries[i];
            if (!*entry.life) continue;
            try {
                entry.call(args...);
            } catch (...) {
                // A listener that destroyed its own owner leaves nothing to name; the error is dropped.
                try {
                    event_detail::ReportListenerError(entry.owner, name);
                } catch (...) {
                }
            }
        }
        --state->emitting;
    }

private:
    struct Entry {
        Listener call;
        std::shared_ptr<bool> life;
        const Component* owner;
    };
    struct State {
        std::vector<Entry> entries;
        int emitting = 0; // dead entries are pruned only while no Emit walks the list
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
    const char* name_;
};
