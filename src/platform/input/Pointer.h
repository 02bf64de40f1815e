#pragma once
// Pointer: one touch or mouse pointer over the UI, as the host reports it.
//
//   PointerEvent     what a press or drag handler hears: where, where the press began, the movement
//   PointerInput     hit-testing and routing of presses, moves and releases (a HostInput part)
//
// Routing. A press goes to the topmost UI object under the point that takes pointer input:
// an active object whose RectTransform contains the point and that carries an Image with
// `raycastTarget` set or a Button. Objects are drawn in hierarchy order (roots in creation
// order, children after their parent in sibling order), so later siblings are on top.
//   - The nearest component on the pressed object or its parents that takes presses gets
//     OnPointerDown at once, then OnPointerMove for every move (its `delta` is the movement
//     since the previous move, the press for the first; no threshold), then OnPointerUp at
//     the release, wherever the pointer is then. This is independent of drags and clicks
//     below, and comes before them for the same event. An on-screen stick works this way.
//   - Once the pointer has moved `dragThreshold` pixels or more from the press, a drag
//     begins: the nearest component on the pressed object or its parents that handles drags
//     gets OnBeginDrag, then OnDrag for every move (its `delta` is the movement since the
//     previous drag event, the press for the first), then OnEndDrag at the release.
//   - A press and release without a drag in between clicks the nearest Button on the
//     pressed object or its parents, when the release is over that button too.
// A component handles drags when its class overrides OnBeginDrag, and takes presses when
// it overrides OnPointerDown (see Component.h). A press taker that is no longer active and
// enabled when an event of its press comes hears nothing more of that press.

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

class Button;
class Component;
class SceneObject;
class World;

struct PointerEvent {
    Vector2 position;      // screen pixels, origin at the lower-left corner
    Vector2 pressPosition; // where the press began
    Vector2 delta;         // movement since the previous event of its kind (the press, for the first)
};

class PointerInput {
public:
    float dragThreshold = 10.0f; // default 10: pixels of movement from the press that start a drag

    // The topmost object under `screenPoint` that takes pointer input, or nullptr.
    [[nodiscard]] SceneObject* HitTest(const World& world, Vector2 screenPoint) const;
    // True between a press and its release.
    [[nodiscard]] bool Pressed() const { return pressed_; }

private:
    friend class HostInput;
    void Press(World& world, Vector2 point);
    void Move(World& world, Vector2 point);
    void Release(World& world, Vector2 point);
    // The component that took the press, while it stays active and enabled.
    Component* PressTarget();

    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 pressPosition_{};
    Vector2 lastPosition_{};  // of the last drag event
    Vector2 lastMove_{};      // of the last press or move
    Ref<SceneObject> pressedObject_;
    Ref<Component> pressTarget_;
    Ref<Component> dragTarget_;
};
