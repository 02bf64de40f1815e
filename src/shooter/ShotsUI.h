#pragma once
// ShotsUI: the HUD row of shot icons, one per shot left. The level controller builds it at
// its first frame and the laser gun takes one icon per spent shot. Added by the scene data;
// lives and dies with its scene. Logs only a missing container or template (an error, and
// the row stays empty).

#include "platform/scene/Component.h"
#include "platform/scene/World.h"

#include <vector>

class ShotsUI : public Component {
public:
    // Scene-set.
    ObjectTemplate balloonPrefab; // the shot icon
    Ref<Transform> container;     // parent of the shot icons

    // Destroys every child of `container`, whatever it is, then adds `count` icons (none when
    // `count` <= 0) as its children, keeping the template's local placement.
    void Setup(int count);
    // Destroys the last icon still listed, the last created first; nothing when none is left.
    void UseShot();

private:
    std::vector<Ref<SceneObject>> balloons; // the shot icons still standing, in creation order
};
