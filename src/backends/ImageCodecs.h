#pragma once
// The format decoders behind DecodeImage, and what they share. Internal to the backends.
//
//   ImageLimits      the caller's side and pixel limits
//   CheckImageSize   a header's size against the limits
//   AllocateTexture  the RGBA8 texture a checked header asks for
//   DecodePng        PNG bytes (signature already seen) -> texture (PngDecoder.cpp)
//   DecodeJpeg       JPEG bytes (SOI already seen) -> texture (JpegDecoder.cpp)

#include "platform/ui/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct ImageLimits {
    int maxSide = 0;           // pixels a side
    std::size_t maxPixels = 0; // width * height; 0: only the decoder's own ceiling
};

// Prefix of every text for bytes that do not decode (as opposed to a size refusal).
inline constexpr const char* kImageDoesNotDecode = "image does not decode: ";

// Empty when a `width` x `height` image is within `limits`, else the refusal text.
[[nodiscard]] std::string CheckImageSize(std::uint64_t width, std::uint64_t height, const ImageLimits& limits);

// Makes `texture` a zeroed `width` x `height` RGBA8 texture (size already checked) and
// returns an empty string, or returns the error text when memory runs out.
[[nodiscard]] std::string AllocateTexture(std::uint32_t width, std::uint32_t height, TexturePtr& texture);

// Both follow DecodeImage's contract: an empty string and a texture in `out`, or the
// error text and `out` untouched.
[[nodiscard]] std::string DecodePng(const std::string& bytes, const ImageLimits& limits, TexturePtr& out);
[[nodiscard]] std::string DecodeJpeg(const std::string& bytes, const ImageLimits& limits, TexturePtr& out);
