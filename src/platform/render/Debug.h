#pragma once
// Debug drawing: shapes that only a scene editor shows, to help place things.
//
//   DrawRay(world, origin, direction, color)   a line from origin to origin + direction
//
// The headless host has no editor view, so these record nothing and cost nothing: each is an
// empty inline function. A drawing host that shows them would change this header.

#include "platform/math/Color.h"
#include "platform/math/Math.h"

class World;

namespace Debug {

// A line from `origin` to `origin + direction` (world space), drawn for one frame.
inline void DrawRay(const World& /*world*/, Vector3 /*origin*/, Vector3 /*direction*/, Color /*color*/) {}

} // namespace Debug
