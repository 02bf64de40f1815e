#pragma once
// Camera: a view into the 3D scene from its object's transform (looking along its forward
// axis). State only: a drawing host reads it.
//
//   Lens     fieldOfView, nearClipPlane, farClipPlane, backgroundColor
//   Lookup   Main(world): the scene's main camera
//
// Added by scene data; destroyed with its object (a Ref<Camera> then tests false).

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class World;

class Camera : public Component {
public:
    float fieldOfView = 60;       // default 60: vertical, in degrees
    float nearClipPlane = 0.1f;   // default 0.1: nearest distance drawn, world units
    float farClipPlane = 1000;    // default 1000: farthest distance drawn
    Color backgroundColor{0.2f, 0.24f, 0.3f, 1}; // default slate blue: what empty space shows

    // The first camera, in creation order, that is enabled on an active object tagged
    // "MainCamera"; nullptr when there is none. A walk over the objects: callers keep the
    // result (as a Ref) instead of asking every frame. It allocates nothing when the first
    // camera of the scene is the main one, or when there is no camera.
    [[nodiscard]] static Camera* Main(const World& world);
};
