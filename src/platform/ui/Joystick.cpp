/*
 * Turns pointer events into a stick value and places the knob to match. Press and move both go
 * through Follow(), release and disable both through Center().
 */
#include "platform/ui/Joystick.h"

#include "platform/input/Pointer.h"

#include <algorithm>
#include <cmath>

void Joystick::OnPointerDown(const PointerEvent& e) {
    held_ = true;
    Follow(e.position);
}

void Joystick::OnPointerMove(const PointerEvent& e) {
    // After a disable in mid-press, held_ is false, so moves are ignored until a new press.
    if (held_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEvent&) { Center(); }

void Joystick::OnDisable() { Center(); }

void Joystick::Follow(Vector2 point) {
    // Cleared first, so a press exactly at the centre or an unusable reach leaves the value at
    // zero.
    value_ = {};
    const Rect rect = Ref<RectTransform>(GetComponent<RectTransform>())->WorldRect();
    const Vector2 centre = rect.Center();
    // A radius that is not a positive number falls back to the rectangle's; no reach, no value.
    float reach = radius > 0 && std::isfinite(radius) ? radius : rect.width * 0.5f;
    if (!(reach > 0) || !std::isfinite(reach)) reach = 0;
    const Vector2 offset = point - centre;
    const float distance = offset.Magnitude();
    if (reach > 0 && distance > 0 && std::isfinite(distance)) {
        // Divisions, not reciprocals: each quotient stays within [-1, 1] whatever the sizes.
        const float over = std::max(distance, reach);
        // With a reach of 50, an offset of (15, 20) gives (0.3, 0.4), and (60, 80), 100 long,
        // gives (0.6, 0.8).
        value_ = {std::clamp(offset.x / over, -1.0f, 1.0f), std::clamp(offset.y / over, -1.0f, 1.0f)};
    }
    if (RectTransform* knob = handle.Get()) knob->SetWorldPosition(centre + value_ * reach);
}

void Joystick::Center() {
    held_ = false;
    value_ = {};
    if (RectTransform* knob = handle.Get()) {
        if (const RectTransform* rect = GetComponent<RectTransform>()) knob->SetWorldPosition(rect->WorldRect().Center());
    }
}
