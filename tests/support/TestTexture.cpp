/*
 * Makes repeatable RGBA pixels and hands them out raw, inside a Texture, or as PNG bytes written
 * by stb_image_write. The texture and the test PNG draw on the same pattern, so equal sizes mean
 * equal pixels.
 */
#include "support/TestTexture.h"

#include <stb/stb_image_write.h>

#include <memory>
#include <utility>

std::vector<std::uint8_t> TestPattern(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    // The cast keeps the low eight bits: i = 7 gives 259 + 1 = 260, stored as 4.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 4);
    return rgba;
}

TexturePtr TestTexture(int width, int height, std::string name) {
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba = TestPattern(width, height);
    texture->name = std::move(name);
    return texture;
}

namespace {
std::string EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}
} // namespace

std::string EncodeTestPng(int width, int height) { return EncodePng(TestPattern(width, height), width, height); }

std::string EncodeNoisePng(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    // The fixed seed gives the same noise in each run. Unsigned arithmetic wraps, and the top byte
    // is used because the low bits of such a generator repeat in short cycles.
    std::uint32_t state = 12345;
    for (auto& byte : rgba) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return EncodePng(rgba, width, height);
}
