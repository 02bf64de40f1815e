/*
 * Gives the lowercase word for a mesh shape, which KindDetails puts before its size.
 */
#include "platform/render/MeshRenderer.h"

const char* MeshShapeName(MeshShape shape) {
    switch (shape) {
    case MeshShape::Box: return "box";
    case MeshShape::Sphere: return "sphere";
    case MeshShape::Capsule: return "capsule";
    case MeshShape::Plane: return "plane";
    }
    return "?";
}
