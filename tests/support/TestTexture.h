#pragma once
// Test textures: one pixel pattern, as a decoded texture (what a backend hands the app) and
// as PNG file bytes (what a server sends), so a decode that scrambles pixels is seen.

#include "platform/ui/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

// RGBA pixels of `width` x `height`, each byte a function of its index.
[[nodiscard]] std::vector<std::uint8_t> TestPattern(int width, int height);
// The pattern as a decoded texture named `name`.
[[nodiscard]] TexturePtr TestTexture(int width, int height, std::string name = "picture");
// The pattern encoded as a PNG file's bytes.
[[nodiscard]] std::string EncodeTestPng(int width, int height);
// Random pixels as PNG bytes: noise barely compresses, so the file is larger than the raw RGBA.
[[nodiscard]] std::string EncodeNoisePng(int width, int height);
