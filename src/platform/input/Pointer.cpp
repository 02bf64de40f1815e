/*
 * Turns one pointer's presses, moves and releases into component hooks and button clicks. Press
 * hit-tests once and keeps the object found; Move and Release then work from that object, whatever
 * is under the pointer by then, and Release hit-tests again only to decide a click. Press hooks
 * and drag hooks have separate targets, so two components can follow the same press. Move and
 * Release do nothing without a Press before them.
 */
#include "platform/input/Pointer.h"

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace {

// Either component is enough: with its Image disabled or raycastTarget off, an object still takes
// the pointer through an enabled Button.
bool TakesPointerInput(const SceneObject& o) {
    if (const Image* image = o.GetComponent<Image>(); image && image->raycastTarget && image->Enabled()) return true;
    const Button* button = o.GetComponent<Button>();
    return button && button->Enabled();
}

bool IsSelfOrAncestor(const SceneObject* ancestor, const SceneObject* o) {
    for (; o; o = o->Parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

Button* NearestButton(SceneObject* o) {
    for (; o; o = o->Parent()) {
        if (Button* b = o->GetComponent<Button>()) return b;
    }
    return nullptr;
}

} // namespace

SceneObject* PointerInput::HitTest(const World& world, Vector2 point) const {
    // Depth first in drawing order; the last hit is the topmost.
    SceneObject* top = nullptr;
    std::vector<SceneObject*> stack;
    const std::vector<SceneObject*> objects = world.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        // Pushed in reverse so that the first root is popped first; children are pushed in reverse
        // below for the same reason.
        if (!(*it)->Parent()) stack.push_back(*it);
    }
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping here also leaves the children unpushed, so an inactive object takes its whole
        // subtree out of the test.
        if (!o->ActiveInHierarchy()) continue;
        if (const RectTransform* rect = o->GetComponent<RectTransform>()) {
            if (TakesPointerInput(*o) && rect->WorldRect().Contains(point)) top = o;
        }
        for (int i = o->ChildCount() - 1; i >= 0; --i) stack.push_back(&o->Child(i));
    }
    return top;
}

void PointerInput::Press(World& world, Vector2 point) {
    if (pressed_) return; // one pointer: a second press before the release is ignored
    pressed_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = lastMove_ = point;
    pressedObject_ = HitTest(world, point);
    dragTarget_.Reset();
    pressTarget_.Reset();
    // The nearest component that takes presses, on the pressed object or its parents.
    const PointerEvent down{point, point, {}};
    for (SceneObject* o = pressedObject_.Get(); o && !pressTarget_; o = o->Parent()) {
        for (std::size_t i = 0; i < o->Components().size() && !pressTarget_; ++i) {
            Component* c = o->Components()[i].get();
            if (c->lacksPressHooks_ || !c->IsActiveAndEnabled()) continue;
            world.Guard(c, "pointer down", [&] { c->OnPointerDown(down); });
            // The flag is read again because the call itself may set it; a component then marked
            // as lacking the hook is passed over and the search goes on.
            if (!c->lacksPressHooks_) pressTarget_ = c;
        }
    }
}

Component* PointerInput::PressTarget() {
    Component* c = pressTarget_.Get();
    if (c && !c->IsActiveAndEnabled()) {
        pressTarget_.Reset(); // it lost the press for good
        return nullptr;
    }
    return c;
}

void PointerInput::Move(World& world, Vector2 point) {
    if (!pressed_) return;
    if (Component* c = PressTarget()) {
        const PointerEvent move{point, pressPosition_, point - lastMove_};
        world.Guard(c, "pointer move", [&] { c->OnPointerMove(move); });
    }
    lastMove_ = point;
    if (!dragging_) {
        const Vector2 moved = point - pressPosition_;
        // With the default threshold of 10, a press at (100, 100) and a move to (106, 100) stop
        // here; a next move to (112, 100) begins the drag, and OnBeginDrag and the first OnDrag
        // both get a delta of (12, 0).
        if (moved.Magnitude() < dragThreshold) return;
        dragging_ = true;
        // The nearest component that handles drags, on the pressed object or its parents.
        PointerEvent begin{point, pressPosition_, point - lastPosition_};
        for (SceneObject* o = pressedObject_.Get(); o && !dragTarget_; o = o->Parent()) {
            for (std::size_t i = 0; i < o->Components().size() && !dragTarget_; ++i) {
                Component* c = o->Components()[i].get();
                if (c->lacksDragHooks_ || !c->IsActiveAndEnabled()) continue;
                world.Guard(c, "drag begin", [&] { c->OnBeginDrag(begin); });
                if (!c->lacksDragHooks_) dragTarget_ = c;
            }
        }
        lastPosition_ = pressPosition_; // the first drag event carries the whole way from the press
    }
    PointerEvent drag{point, pressPosition_, point - lastPosition_};
    lastPosition_ = point;
    // A disabled target misses this event but stays the target, unlike in PressTarget, so it hears
    // later drags once enabled again.
    if (Component* c = dragTarget_.Get(); c && c->IsActiveAndEnabled()) {
        world.Guard(c, "drag", [&] { c->OnDrag(drag); });
    }
}

void PointerInput::Release(World& world, Vector2 point) {
    if (!pressed_) return;
    pressed_ = false;
    if (Component* c = PressTarget()) {
        const PointerEvent up{point, pressPosition_, point - lastMove_};
        world.Guard(c, "pointer up", [&] { c->OnPointerUp(up); });
    }
    pressTarget_.Reset();
    if (dragging_) {
        dragging_ = false;
        PointerEvent end{point, pressPosition_, point - lastPosition_};
        if (Component* c = dragTarget_.Get(); c && c->IsActiveAndEnabled()) {
            world.Guard(c, "drag end", [&] { c->OnEndDrag(end); });
        }
        dragTarget_.Reset();
        return;
    }
    Button* button = NearestButton(pressedObject_.Get());
    // The release may land on a different child of the button than the press did; a hit on nothing
    // gives null, which matches no button.
    if (button && IsSelfOrAncestor(&button->Owner(), HitTest(world, point))) {
        world.Guard(button, "click", [&] { (void)button->Click(); });
    }
}
