#pragma once
// RectTransform: the rectangle of a UI object, laid out in its parent's rectangle.
//
//   Layout    anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition; the scale is the
//             object's own transform.localScale (x and y; z plays no part in the layout)
//   Queries   WorldRect, WorldPosition, Size, LocalRect, LossyScale
//   Setters   SetWorldPosition, SetSizeWithCurrentAnchors
//
// Added to a UI object by the scene data or by code; destroyed with its object.
//
// Where a UI object is: its position is this rectangle's (WorldPosition, screen pixels); its
// rotation and scale live in its transform. The transform's Position() and localPosition are
// not its place on the screen and move nothing: code that asks a UI object's world position
// asks the rectangle.
//
// Coordinates are screen pixels, origin at the lower-left corner, y up. The parent
// rectangle is the RectTransform of the parent object, or the whole screen, (0, 0) to
// (screen.width, screen.height), when the parent object has none or there is no parent.
// Every query computes from the current fields, parents and screen size, so a change of
// any of them shows at the next query.
//
// Layout, with P the parent rectangle's size in the parent's own units:
//   anchor box   from parent min + anchorMin * P to parent min + anchorMax * P
//   size         (anchorMax - anchorMin) * P + sizeDelta
//   pivot point  the point at `pivot` within the anchor box, + anchoredPosition
//   rectangle    from pivot point - pivot * size, `size` large
// The scale stretches the rectangle about its pivot point and multiplies down the chain
// of RectTransforms: a child's anchoredPosition and sizeDelta are in its parent's units,
// which the parent's scale stretches. The transform's position and rotation play no part.

#include "platform/scene/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Rect.h"

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    // --- Layout fields ---------------------------------------------------------------------
    Vector2 anchorMin{0.5f, 0.5f};     // default (0.5, 0.5): anchor box lower-left, in parent fractions
    Vector2 anchorMax{0.5f, 0.5f};     // default (0.5, 0.5): anchor box upper-right, in parent fractions
    Vector2 pivot{0.5f, 0.5f};         // default (0.5, 0.5): the point placed, in own fractions
    Vector2 sizeDelta{100.0f, 100.0f}; // default (100, 100): the size beyond the anchor box's
    Vector2 anchoredPosition{};        // default (0, 0): the pivot point's offset from its anchor point

    // --- Queries ---------------------------------------------------------------------------
    // The rectangle on the screen, scale applied; a negative scale mirrors it, the width and
    // height stay positive.
    [[nodiscard]] Rect WorldRect() const;
    // The pivot point on the screen.
    [[nodiscard]] Vector2 WorldPosition() const;
    // The rectangle's own size, in its own units (before any scale).
    [[nodiscard]] Vector2 Size() const;
    // The rectangle in its own units, relative to its pivot point.
    [[nodiscard]] Rect LocalRect() const;
    // The product of the x and y scales of this object and of its RectTransform parents.
    [[nodiscard]] Vector2 LossyScale() const;

    // --- Setters ---------------------------------------------------------------------------
    // Moves anchoredPosition so that the pivot point lands on `screenPoint`. An axis that a
    // zero scale above flattens stays as it is.
    void SetWorldPosition(Vector2 screenPoint);
    // Sets sizeDelta on `axis` so that Size() on that axis is `size` with the current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

private:
    // The parent rectangle's frame: a point p in the parent's units is at origin + scale * p
    // on the screen, and the rectangle spans min to min + size.
    struct ParentFrame {
        Vector2 origin;
        Vector2 scale;
        Vector2 min;
        Vector2 size;
    };
    // Where this rectangle stands: its pivot point in the parent's units and on the screen,
    // its own size and its accumulated scale.
    struct Placement {
        Vector2 localPivot;
        Vector2 worldPivot;
        Vector2 size;
        Vector2 scale;
    };
    [[nodiscard]] ParentFrame ParentSpace() const;
    [[nodiscard]] Placement Place() const;
    [[nodiscard]] Placement PlaceIn(const ParentFrame& frame) const;
};
