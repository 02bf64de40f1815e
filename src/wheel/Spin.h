#pragma once
// Spin: turns its object at a constant rate about the world axes, every frame.
//
// Added by the scene data (a decorative spinner); destroyed with its object.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace FortuneSpinWheel {

class Spin : public Component {
public:
    float Speed = 0;     // default 0: degrees per second per unit of Axis
    Vector3 Axis{};      // default (0, 0, 0): the turn's axis, in world axes

protected:
    void OnUpdate() override;
};

} // namespace FortuneSpinWheel
