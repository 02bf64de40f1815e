#pragma once
// Joystick: an on-screen stick, a UI rectangle the player presses and pulls.
//
//   Fields    radius, handle
//   Values    Horizontal, Vertical (each in [-1, 1], together within the unit circle), Held
//
// Added by the scene data to a UI object with a RectTransform; destroyed with its object.
// It takes pointer input through an Image (with `raycastTarget`) on its object or a child.
//
// A press on its rectangle (or a child's) takes the pointer: from the press and at every
// move, without a drag threshold, the value is the pointer's offset from the centre of the
// stick's rectangle divided by the radius, shortened to length 1 when longer. The centre is
// read at each event, so a stick moved by the layout follows. At the release, and when the
// stick stops being active and enabled, the value goes back to (0, 0). The stick also takes
// the drag of its press, so a drag handler above it (a scrolling panel) does not move.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

class Joystick : public Component {
public:
    float radius = 0;          // default 0: half the rectangle's width on the screen; pixels of pull for a full value
    Ref<RectTransform> handle; // default none: the knob, placed at the centre plus value * radius

    [[nodiscard]] float Horizontal() const { return value_.x; }
    [[nodiscard]] float Vertical() const { return value_.y; }
    // True from a press on the stick to its release.
    [[nodiscard]] bool Held() const { return held_; }

protected:
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent&) override {}
    void OnDisable() override;

private:
    void Follow(Vector2 point);
    void Center();

    Vector2 value_{};
    bool held_ = false;
};
