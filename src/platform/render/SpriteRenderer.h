#pragma once
// SpriteRenderer: a sprite shown in 3D at its object's transform, tinted by a colour. Added by
// scene data or a component; destroyed with its object.

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Sprite.h"

class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite;             // default none: nothing is shown
    Color color = Color::White(); // default white: the sprite as it is; multiplies its pixels
};
