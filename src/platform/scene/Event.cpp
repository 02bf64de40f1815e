/*
 * Logs a listener's exception under the event's name, or returns false when no live owner exists.
 */
#include "platform/scene/Event.h"

#include "platform/scene/World.h"

#include <exception>
#include <string>

namespace event_detail {
bool ReportListenerError(const Component* owner, const char* eventName) {
    if (!owner || !owner->IsAlive()) return false;
    std::string where = std::string("listener of ") + eventName;
    try {
        // Rethrows the exception being handled to recover its type, so this must run inside a
        // catch block.
        throw;
    } catch (const std::exception& e) {
        owner->GetWorld().ReportError(owner, where.c_str(), e.what());
    } catch (...) {
        owner->GetWorld().ReportError(owner, where.c_str(), "unknown error");
    }
    return true;
}
} // namespace event_detail
