#include "platform/render/Camera.h"

#include "platform/scene/World.h"

namespace {
bool IsMain(const Camera& camera) { return camera.Enabled() && camera.Owner().tag == "MainCamera"; }
} // namespace

Camera* Camera::Main(const World& world) {
    // The usual scene has one camera, the main one: found without building the full list.
    Camera* first = world.FindObjectOfType<Camera>();
    if (!first) return nullptr;
    if (IsMain(*first)) return first;
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (IsMain(*camera)) return camera;
    }
    return nullptr;
}
