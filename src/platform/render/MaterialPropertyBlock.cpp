/*
 * Keeps colour overrides in a flat list with one entry per id, searched from the front.
 */
#include "platform/render/MaterialPropertyBlock.h"

void MaterialPropertyBlock::SetColor(int id, Color value) {
    for (ColorOverride& c : colors_) {
        if (c.id == id) {
            c.value = value;
            return;
        }
    }
    // Reached only when the id is new, which keeps ids unique and in first-set order.
    colors_.push_back({id, value});
}

Color MaterialPropertyBlock::GetColor(int id) const {
    for (const ColorOverride& c : colors_) {
        if (c.id == id) return c.value;
    }
    return Color::Clear();
}

bool MaterialPropertyBlock::HasColor(int id) const {
    for (const ColorOverride& c : colors_) {
        if (c.id == id) return true;
    }
    return false;
}
