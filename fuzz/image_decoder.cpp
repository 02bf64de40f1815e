// Fuzzes DecodeImage with the HTTP client's default limits. Aborts when a result breaks
// the contract: a texture exactly on success, of the header's size within the limits.

#include "backends/ImageDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMaxSide = 8192;
constexpr std::size_t kMaxPixels = 4096 * 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TexturePtr texture;
    const std::string error = DecodeImage(bytes, kMaxSide, texture, kMaxPixels);
    if (error.empty() != (texture != nullptr)) std::abort();
    if (texture) {
        const auto width = static_cast<std::size_t>(texture->width);
        const auto height = static_cast<std::size_t>(texture->height);
        if (texture->width <= 0 || texture->height <= 0 || texture->width > kMaxSide ||
            texture->height > kMaxSide || width * height > kMaxPixels || texture->rgba.size() != width * height * 4)
            std::abort();
    }
    return 0;
}
