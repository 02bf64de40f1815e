#pragma once
// Sprite: a picture cut from a texture, with the point it is placed by.
//
// Made by Sprite::Create or Sprite::Whole (from a downloaded texture, or by the scene data)
// and shared by the images and renderers that show it; it keeps its texture alive.

#include "platform/math/Math.h"
#include "platform/math/Rect.h"
#include "platform/ui/Texture.h"

#include <memory>
#include <string>

struct Sprite {
    TexturePtr texture; // the texture cut from; never null once made by Create
    Rect rect;          // the part shown, in the texture's pixels from its lower-left corner
    Vector2 pivot;      // the placement point, in fractions of `rect`: (0, 0) lower-left, (0.5, 0.5) centre
    std::string name;   // for logs and printouts; Create takes the texture's name

    // A sprite of `rect` within `texture`, placed by `pivot`. A null texture, or a rectangle
    // that leaves the texture, raises an engine error.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot);
    // A sprite of the whole of `texture`, placed by `pivot`. A null texture raises an engine error.
    [[nodiscard]] static std::shared_ptr<Sprite> Whole(TexturePtr texture, Vector2 pivot);
};

using SpritePtr = std::shared_ptr<const Sprite>;
