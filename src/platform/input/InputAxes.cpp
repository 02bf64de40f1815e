/*
 * Maps an axis name by exact match to its slot in values_ and reads it; any other name throws
 * before the array is touched.
 */
#include "platform/input/InputAxes.h"

#include "platform/scene/EngineError.h"

#include <string>

int InputAxes::Index(std::string_view name) {
    if (name == kHorizontal) return 0;
    if (name == kVertical) return 1;
    return -1;
}

float InputAxes::GetAxis(std::string_view name) const {
    const int index = Index(name);
    if (index < 0) {
        throw EngineError("no input axis named '" + std::string(name) + "' (the axes are \"Horizontal\" and \"Vertical\")");
    }
    return values_[index];
}
