/*
 * Turns an exception from an event's listener into an error report on the owning component.
 */
#include "platform/Event.h"

#include "platform/World.h"

#include <exception>
#include <string>

namespace event_detail {
// Must be called from within a catch handler: a bare throw with no exception in flight ends the
// program.
void ReportListenerError(const Component* owner, const char* eventName) {
    if (!owner || !owner->IsAlive()) throw; // the caller's guard reports it
    std::string where = std::string("listener of ") + eventName;
    try {
        // Thrown again only to sort it by type, as std::exception carries a message.
        throw;
    } catch (const std::exception& e) {
        owner->GetWorld().ReportError(owner, where.c_str(), e.what());
    } catch (...) {
        owner->GetWorld().ReportError(owner, where.c_str(), "unknown error");
    }
}
} // namespace event_detail
