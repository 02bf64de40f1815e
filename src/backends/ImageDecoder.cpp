/*
 * Picks a codec by the leading bytes and hands it the limits. Both codecs come back here for the
 * size check and then the texture, so an oversized header is refused before its pixels are
 * allocated. Errors travel as text, and an empty string means success.
 */
#include "backends/ImageDecoder.h"

#include "backends/ImageCodecs.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Past this a buffer (4 GiB of RGBA) is refused whatever the caller's limits say.
constexpr std::uint64_t kPixelCeiling = std::uint64_t{1} << 30;

bool StartsWith(const std::string& bytes, const char* magic, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

std::string SizeText(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

std::string CheckImageSize(std::uint64_t width, std::uint64_t height, const ImageLimits& limits) {
    const std::int64_t side = limits.maxSide;
    // The negative test comes first because the cast would turn -1 into a huge bound. A limit of 0
    // refuses every image with a nonzero side.
    if (side < 0 || width > static_cast<std::uint64_t>(side) || height > static_cast<std::uint64_t>(side))
        return "image " + SizeText(width, height) + " is larger than the limit of " + std::to_string(limits.maxSide) +
               " pixels a side";
    const std::uint64_t maxPixels =
        limits.maxPixels == 0 ? kPixelCeiling : std::min<std::uint64_t>(limits.maxPixels, kPixelCeiling);
    if (width * height > maxPixels) // both at most INT_MAX here: no overflow
        return "image " + SizeText(width, height) + " has more than " + std::to_string(maxPixels) + " pixels";
    return {};
}

std::string AllocateTexture(std::uint32_t width, std::uint32_t height, TexturePtr& texture) {
    try {
        auto fresh = std::make_shared<Texture>();
        fresh->width = static_cast<int>(width);
        fresh->height = static_cast<int>(height);
        // Widening first keeps the product out of 32 bits, where 32768 x 32768 x 4 would wrap to
        // 0.
        fresh->rgba.resize(std::size_t{width} * height * 4);
        // Assigned only after the resize succeeded, so running out of memory leaves the caller's
        // pointer as it was.
        texture = std::move(fresh);
        return {};
    } catch (const std::bad_alloc&) {
        return std::string(kImageDoesNotDecode) + "not enough memory for a " + SizeText(width, height) + " image";
    }
}

std::string DecodeImage(const std::string& bytes, int maxSide, TexturePtr& out, std::size_t maxPixels) {
    const ImageLimits limits{maxSide, maxPixels};
    // Only the two formats the catalogue serves: each extra format is more code exposed
    // to untrusted bytes.
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return DecodePng(bytes, limits, out);
    if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return DecodeJpeg(bytes, limits, out);
    return std::string(kImageDoesNotDecode) + "not a PNG or JPEG image";
}

std::string TextureNameFromUrl(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = path.find("://");
    // Starts past "://" so that the scheme's own slashes don't count as a path.
    const std::size_t pathStart = path.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (pathStart == std::string::npos) return url;
    path.erase(0, pathStart);
    while (!path.empty() && path.back() == '/') path.pop_back();
    const std::string segment = path.substr(path.find_last_of('/') + 1);
    return segment.empty() ? url : segment;
}
