/*
 * Gives the word for a light type, as DescribeRenderState prints it.
 */
#include "platform/render/Light.h"

const char* LightTypeName(LightType type) {
    switch (type) {
    case LightType::Directional: return "directional";
    case LightType::Point: return "point";
    case LightType::Spot: return "spot";
    }
    return "?";
}
