/*
 * Builds sprites from a texture after checking that the rectangle lies within it. Whole() derives
 * the full rectangle and hands over to Create(), so both share the same checks.
 */
#include "platform/ui/Sprite.h"

#include "platform/scene/EngineError.h"

#include <string>
#include <utility>

namespace {
std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}
} // namespace

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot) {
    if (!texture) throw EngineError("cannot make a sprite without a texture");
    // Written so that a NaN fails too.
    bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                  rect.x + rect.width <= static_cast<float>(texture->width) &&
                  rect.y + rect.height <= static_cast<float>(texture->height);
    // On a texture 64 wide, x 40 with width 30 reaches 70 and is refused. An empty rectangle
    // within the bounds passes.
    if (!inside) {
        throw EngineError("sprite rectangle " + Describe(rect) + " is not within the texture '" + texture->name +
                          "' of " + std::to_string(texture->width) + " x " + std::to_string(texture->height));
    }
    auto sprite = std::make_shared<Sprite>();
    // The name must be copied before the next line moves the pointer away.
    sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Whole(TexturePtr texture, Vector2 pivot) {
    // A null texture gets an empty rectangle here, leaving Create() to raise the error.
    const Rect whole{0, 0, texture ? static_cast<float>(texture->width) : 0.0f,
                     texture ? static_cast<float>(texture->height) : 0.0f};
    return Create(std::move(texture), whole, pivot);
}
