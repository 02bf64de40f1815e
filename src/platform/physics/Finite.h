#pragma once
// Finiteness tests for values that code hands to the simulation (internal to physics/).

#include "platform/math/Math.h"

#include <cmath>

[[nodiscard]] inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
[[nodiscard]] inline bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
