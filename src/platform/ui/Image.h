#pragma once
// Image: a UI picture, a sprite tinted by a colour. Added to a UI object by the scene data;
// destroyed with its object. Its rectangle is the object's RectTransform.

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

class Image : public Component {
public:
    SpritePtr sprite;              // default none: a plain rectangle of `color`
    Color color = Color::White(); // default white: the sprite as it is; multiplies the sprite's pixels
    bool raycastTarget = true;    // default true: the image takes pointer input (see input/Pointer.h)
};
