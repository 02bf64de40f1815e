#pragma once
// Rect: an axis-aligned rectangle, y up: a lower-left corner and a size.
//
//   Making      fields directly, or MinMax(min, max)
//   Queries     Min, Max, Center, Size, Contains
//
// Screen rectangles are in pixels from the screen's lower-left corner; a sprite's
// rectangle is in its texture's pixels (see Sprite.h).

#include "platform/math/Math.h"

struct Rect {
    float x = 0;      // default 0: left edge
    float y = 0;      // default 0: bottom edge
    float width = 0;  // default 0
    float height = 0; // default 0

    // The rectangle from corner `min` to corner `max`.
    [[nodiscard]] static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    [[nodiscard]] Vector2 Min() const { return {x, y}; }
    [[nodiscard]] Vector2 Max() const { return {x + width, y + height}; }
    [[nodiscard]] Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] Vector2 Size() const { return {width, height}; }
    // Points on the edges are inside.
    [[nodiscard]] bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};
