/*
 * Computes a UI rectangle's place on the screen by walking up the parent chain on each query.
 * ParentSpace() places the parent first, which recurses until an object has no parent
 * RectTransform, and PlaceIn() lays this rectangle out in that frame. Nothing is cached, so each
 * query costs the depth of the chain.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/World.h"

#include <algorithm>

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return Vector2::Scale(a, b); }
Vector2 OwnScale(const SceneObject& object) { return {object.transform.localScale.x, object.transform.localScale.y}; }
} // namespace

RectTransform::ParentFrame RectTransform::ParentSpace() const {
    const SceneObject* parent = Owner().Parent();
    const RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!parentRect) {
        const Screen& screen = GetWorld().screen;
        return {{0, 0}, {1, 1}, {0, 0}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    }
    Placement p = parentRect->Place();
    // The parent's units are measured from its pivot point, so its lower-left corner is at -pivot
    // * size: a pivot of 0.5 and a width of 200 give -100.
    return {p.worldPivot, p.scale, Mul(parentRect->pivot, p.size) * -1.0f, p.size};
}

RectTransform::Placement RectTransform::PlaceIn(const ParentFrame& frame) const {
    Vector2 boxMin = frame.min + Mul(anchorMin, frame.size);
    Vector2 boxMax = frame.min + Mul(anchorMax, frame.size);
    Placement p;
    p.size = Mul(anchorMax - anchorMin, frame.size) + sizeDelta;
    // Not Lerp(): a pivot outside [0, 1] is allowed and must not be clamped.
    p.localPivot = boxMin + Mul(boxMax - boxMin, pivot) + anchoredPosition;
    // Uses the parent's scale alone, because this object's own scale stretches about the pivot
    // point and so doesn't move it.
    p.worldPivot = frame.origin + Mul(frame.scale, p.localPivot);
    p.scale = Mul(frame.scale, OwnScale(Owner()));
    return p;
}

RectTransform::Placement RectTransform::Place() const { return PlaceIn(ParentSpace()); }

Rect RectTransform::WorldRect() const {
    Placement p = Place();
    Vector2 a = p.worldPivot - Mul(p.scale, Mul(pivot, p.size));
    Vector2 b = p.worldPivot + Mul(p.scale, Mul(Vector2{1 - pivot.x, 1 - pivot.y}, p.size));
    // A negative scale swaps the corners, so they are sorted to keep width and height positive.
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

Vector2 RectTransform::WorldPosition() const { return Place().worldPivot; }

Vector2 RectTransform::Size() const { return Place().size; }

Rect RectTransform::LocalRect() const {
    Vector2 size = Size();
    Vector2 min = Mul(pivot, size) * -1.0f;
    return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::LossyScale() const { return Place().scale; }

void RectTransform::SetWorldPosition(Vector2 screenPoint) {
    ParentFrame frame = ParentSpace();
    Placement p = PlaceIn(frame);
    Vector2 move = screenPoint - p.worldPivot;
    // The move is in screen pixels but anchoredPosition is in parent units: 30 pixels under a
    // scale of 2 add 15.
    if (frame.scale.x != 0) anchoredPosition.x += move.x / frame.scale.x;
    if (frame.scale.y != 0) anchoredPosition.y += move.y / frame.scale.y;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    ParentFrame frame = ParentSpace();
    if (axis == RectAxis::Horizontal) {
        // Solves the size formula for sizeDelta: anchors 0 to 1 in a parent 200 wide need -50 for
        // a size of 150.
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * frame.size.x;
    } else {
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * frame.size.y;
    }
}
