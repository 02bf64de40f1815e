#pragma once
// LineRenderer: a line through a list of points, with a width and a colour that run from its
// start to its end. Its material is its first slot (Renderer::SetSharedMaterial).
//
//   Points   PositionCount, SetPositionCount, GetPosition, SetPosition, Positions;
//            useWorldSpace
//   Look     startWidth, endWidth, startColor, endColor
//
// Added by scene data or a component; destroyed with its object.

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/render/Renderer.h"

#include <cstddef>
#include <vector>

class LineRenderer : public Renderer {
public:
    // --- Points ----------------------------------------------------------------------------
    // Default 2: (0, 0, 0) and (0, 0, 1).
    [[nodiscard]] int PositionCount() const { return static_cast<int>(positions_.size()); }
    // Keeps the first points; new ones are (0, 0, 0); a negative count is 0. Storage is kept
    // when the count shrinks.
    void SetPositionCount(int count);
    // An index outside [0, PositionCount()) raises an engine error.
    [[nodiscard]] Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    [[nodiscard]] const std::vector<Vector3>& Positions() const { return positions_; }
    bool useWorldSpace = true; // default true: points are in world space, else in the object's own

    // --- Look ------------------------------------------------------------------------------
    float startWidth = 0.1f;           // default 0.1: world units at the first point
    float endWidth = 0.1f;             // default 0.1: at the last point
    Color startColor = Color::White(); // default white: at the first point
    Color endColor = Color::White();   // default white: at the last point

private:
    [[nodiscard]] std::size_t CheckIndex(int index) const;

    std::vector<Vector3> positions_{Vector3::Zero(), Vector3::Forward()};
};
