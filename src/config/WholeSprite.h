#pragma once
// WholeSprite: a sprite of a whole downloaded texture, placed by `pivot`.
// A null texture raises the engine's error from Sprite::Create, like any bad sprite.

#include "platform/ui/Sprite.h"

[[nodiscard]] inline SpritePtr WholeSprite(const TexturePtr& texture, Vector2 pivot) {
    const Rect whole{0, 0, texture ? static_cast<float>(texture->width) : 0.0f,
                     texture ? static_cast<float>(texture->height) : 0.0f};
    return Sprite::Create(texture, whole, pivot);
}
