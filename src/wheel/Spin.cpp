#include "wheel/Spin.h"

#include "platform/scene/World.h"

namespace FortuneSpinWheel {

void Spin::OnUpdate() {
    // About the world axes: the turn is applied after the current world rotation.
    Owner().transform.Rotate(Axis * (Speed * GetWorld().time.deltaTime), Space::World);
}

} // namespace FortuneSpinWheel
