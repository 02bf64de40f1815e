#pragma once
// MeshRenderer: a renderer of a simple shape (box, sphere, capsule, plane) of a given size,
// for a drawing host to show with its materials. Added by scene data; destroyed with its object.

#include "platform/math/Math.h"
#include "platform/render/Renderer.h"

enum class MeshShape { Box, Sphere, Capsule, Plane };

[[nodiscard]] const char* MeshShapeName(MeshShape shape);

class MeshRenderer : public Renderer {
public:
    MeshShape shape = MeshShape::Box; // default box
    // Default (1, 1, 1): the shape's extent along its local axes, before the transform's scale.
    // A box's sides; the bounding box of a sphere or a capsule (standing along y); a plane
    // lies in x and z and ignores y.
    Vector3 size = Vector3::One();
};
