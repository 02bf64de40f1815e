/*
 * Resizes and indexes a line's point list; reads and writes by index both pass through CheckIndex,
 * so a bad index throws before the vector is touched.
 */
#include "platform/render/LineRenderer.h"

#include "platform/scene/EngineError.h"

#include <string>

void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

std::size_t LineRenderer::CheckIndex(int index) const {
    // With 2 points, 0 and 1 pass; -1 and 2 throw.
    if (index < 0 || index >= PositionCount()) {
        throw EngineError("line position " + std::to_string(index) + " is out of range: the line has " +
                          std::to_string(PositionCount()) + " points");
    }
    return static_cast<std::size_t>(index);
}

Vector3 LineRenderer::GetPosition(int index) const { return positions_[CheckIndex(index)]; }

void LineRenderer::SetPosition(int index, Vector3 position) { positions_[CheckIndex(index)] = position; }
