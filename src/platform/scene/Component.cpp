/*
 * Carries out a component's own requests by passing them to its World: enable changes become
 * activation calls, and routine calls go to the World's scheduler with this component as owner.
 */
#include "platform/scene/Component.h"

#include "platform/scene/World.h"

Component::~Component() = default;

World& Component::GetWorld() const { return owner_->GetWorld(); }

std::string Component::TypeLabel() const { return TypeName(typeid(*this)); }

bool Component::IsActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    // Repeating the current value returns here, so hooks fire only on a real change. On an
    // inactive object just the flag is stored.
    if (destroyed_ || enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_->ActiveInHierarchy()) return;
    if (enabled) {
        GetWorld().ActivateComponent(*this);
    } else {
        GetWorld().DeactivateComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (GetWorld().InEditMode()) {
        GetWorld().log.Error("cannot start a routine of " + TypeLabel() + " in edit mode");
        return {};
    }
    // enabled_ is not tested, so a disabled component on an active object may still start
    // routines. A refusal returns an empty handle.
    if (destroyed_ || !owner_->ActiveInHierarchy()) {
        GetWorld().log.Error("cannot start a routine of " + TypeLabel() + ": its object '" + owner_->name +
                             "' is inactive or destroyed");
        return {};
    }
    return GetWorld().routines_.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetWorld().routines_.Stop(handle); }

void Component::StopAllRoutines() { GetWorld().routines_.StopAll(this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const { return GetWorld().routines_.IsRunning(handle); }
