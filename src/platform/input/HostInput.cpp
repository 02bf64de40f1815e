/*
 * Turns each host call into an entry in queue_, which Deliver later plays back in order. Axis
 * values and pointer points are checked while queuing, so a bad one never takes a place in the
 * queue; a slider's value is left for the slider to constrain. Buttons and sliders are held as
 * Refs and looked up again at delivery, since they may be gone by then.
 */
#include "platform/input/HostInput.h"

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

void HostInput::Click(Button& button, std::function<void(bool)> result) {
    Entry e;
    e.kind = Kind::Click;
    e.button = button;
    e.result = std::move(result);
    queue_.push_back(std::move(e));
}

void HostInput::SetSlider(Slider& slider, float value) {
    Entry e;
    e.kind = Kind::Slider;
    e.slider = slider;
    e.value = value;
    queue_.push_back(std::move(e));
}

void HostInput::PointerDown(Vector2 screenPoint) { QueuePointer(Kind::PointerDown, screenPoint); }
void HostInput::PointerMove(Vector2 screenPoint) { QueuePointer(Kind::PointerMove, screenPoint); }
void HostInput::PointerUp(Vector2 screenPoint) { QueuePointer(Kind::PointerUp, screenPoint); }

bool HostInput::SetAxis(std::string_view name, float value) {
    const int axis = InputAxes::Index(name);
    if (axis < 0 || std::isnan(value)) return false; // a NaN would spread into every reader
    Entry e;
    e.kind = Kind::Axis;
    e.axis = axis;
    e.value = std::clamp(value, -1.0f, 1.0f);
    queue_.push_back(std::move(e));
    return true;
}

void HostInput::QueuePointer(Kind kind, Vector2 point) {
    // A point that is not a number would spread into every drag after it.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    Entry e;
    e.kind = kind;
    e.point = point;
    queue_.push_back(std::move(e));
}

void HostInput::Deliver(World& world) {
    if (queue_.empty()) return;
    // The swap empties queue_ before any handler runs. Input that a handler queues therefore goes
    // into queue_ for a later delivery and can't disturb the loop over delivering_.
    delivering_.swap(queue_);
    for (Entry& e : delivering_) {
        switch (e.kind) {
        case Kind::Click: {
            bool clicked = false;
            if (Button* b = e.button.Get()) world.Guard(b, "click", [&] { clicked = b->Click(); });
            // Called even when the button is gone, with clicked still false, so a caller that
            // asked for a result gets an answer.
            if (e.result) e.result(clicked);
            break;
        }
        case Kind::Slider:
            if (Slider* s = e.slider.Get()) world.Guard(s, "slider", [&] { s->SetValue(e.value); });
            break;
        case Kind::PointerDown: pointer.Press(world, e.point); break;
        case Kind::PointerMove: pointer.Move(world, e.point); break;
        case Kind::PointerUp: pointer.Release(world, e.point); break;
        // Needs no range test here: SetAxis queues an entry only for an index that isn't negative.
        case Kind::Axis: axes.values_[e.axis] = e.value; break;
        }
    }
    delivering_.clear();
}
