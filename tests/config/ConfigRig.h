#pragma once
// Shared pieces of the remote-configuration tests: checks of the sprites cut from the
// pictures they answer with (support/TestTexture.h), buttons as scene data makes them, and
// the check of a failed document's error line.

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/scene/World.h"
#include "support/CapturedLog.h"
#include "support/TestTexture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

// A sprite of the whole of `texture`, placed by `pivot`.
inline void ExpectWholeSprite(const SpritePtr& sprite, const TexturePtr& texture, Vector2 pivot) {
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->rect, (Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)}));
    EXPECT_FLOAT_EQ(sprite->pivot.x, pivot.x);
    EXPECT_FLOAT_EQ(sprite->pivot.y, pivot.y);
}

// A UI button with an image showing `sprite`, as scene data makes one.
inline Button& MakeButton(World& world, std::string name, SpritePtr sprite = nullptr) {
    SceneObject& object = world.CreateObject(std::move(name));
    object.AddComponent<Image>().sprite = std::move(sprite);
    return object.AddComponent<Button>();
}

// A sprite that stands for what the scene data gave an image.
inline SpritePtr SceneSprite() { return Sprite::Create(TestTexture(4, 4, "scene"), Rect{0, 0, 4, 4}, Vector2{0.5f, 0.5f}); }

// The single error line of a document that failed: `expectedLine` when the request failed,
// or (when it is empty) the reader's own text reported by the engine, ending `readerSuffix`.
inline void ExpectOneDocumentError(const CapturedLog& log, const std::string& expectedLine,
                                   const std::string& readerSuffix, const char* name) {
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << name;
    if (expectedLine.empty()) {
        EXPECT_THAT(errors[0], ::testing::EndsWith(readerSuffix)) << name;
        EXPECT_GT(errors[0].size(), readerSuffix.size()) << name << ": the reader's own text";
    } else {
        EXPECT_EQ(errors[0], expectedLine) << name;
    }
}
