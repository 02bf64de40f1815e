#pragma once
// MaterialPropertyBlock: colour overrides by property id, applied per renderer over the
// values of its shared materials (see Renderer::GetPropertyBlock / SetPropertyBlock).
//
//   Edit      SetColor (adds or replaces), Clear
//   Queries   GetColor, HasColor, IsEmpty, Colors
//
// A value type, made and owned by whoever uses it; copyable. A block that is cleared and
// refilled, or read into again, reuses its storage: no allocation once it has held as
// many overrides.

#include "platform/math/Color.h"

#include <vector>

class MaterialPropertyBlock {
public:
    struct ColorOverride {
        int id;      // Shader::PropertyToID(name)
        Color value;
    };

    // --- Edit ------------------------------------------------------------------------------
    // Sets the override of `id`, replacing one already set.
    void SetColor(int id, Color value);
    // Removes every override; keeps the storage.
    void Clear() { colors_.clear(); }

    // --- Queries ---------------------------------------------------------------------------
    // The override of `id`, or Color::Clear() when none is set.
    [[nodiscard]] Color GetColor(int id) const;
    [[nodiscard]] bool HasColor(int id) const;
    [[nodiscard]] bool IsEmpty() const { return colors_.empty(); }
    // Every override, in the order first set.
    [[nodiscard]] const std::vector<ColorOverride>& Colors() const { return colors_; }

private:
    std::vector<ColorOverride> colors_;
};
