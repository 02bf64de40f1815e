#pragma once
// Light: a light source at its object's transform (a directional or spot light shines along
// its forward axis). State only: a drawing host reads it. Added by scene data; destroyed with
// its object.

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

enum class LightType {
    Directional, // parallel rays from infinitely far, like the sun; range plays no part
    Point,       // in every direction from a point, out to `range`
    Spot         // a cone along its forward axis, out to `range`
};

[[nodiscard]] const char* LightTypeName(LightType type);

class Light : public Component {
public:
    LightType type = LightType::Point; // default point
    Color color = Color::White();      // default white
    float intensity = 1;               // default 1: brightness multiplier of `color`
    float shadowStrength = 1;          // default 1: how dark its shadows are, 0 (none) to 1 (full)
    float range = 10;                  // default 10: reach of a point or spot light, world units
};
