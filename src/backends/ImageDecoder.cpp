#include "backends/ImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace {

bool StartsWith(const std::string& bytes, const char* magic, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// stb_image reads more formats than the app serves; accepting only these two keeps
// the decoder's exposure to untrusted bytes small.
const char* FormatOf(const std::string& bytes) {
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return "PNG";
    if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return "JPEG";
    return nullptr;
}

} // namespace

std::string DecodeImage(const std::string& bytes, int maxSide, TexturePtr& out, std::size_t maxPixels) {
    const char* format = FormatOf(bytes);
    if (!format) return "image does not decode: not a PNG or JPEG image";
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return "image does not decode: data too large";

    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0)
        return std::string("image does not decode: corrupt ") + format + " header (" + stbi_failure_reason() + ")";
    if (width > maxSide || height > maxSide)
        return "image " + std::to_string(width) + "x" + std::to_string(height) + " is larger than the limit of " +
               std::to_string(maxSide) + " pixels a side";
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (maxPixels != 0 && pixels > maxPixels)
        return "image " + std::to_string(width) + "x" + std::to_string(height) + " has more than " +
               std::to_string(maxPixels) + " pixels";

    int loadedWidth = 0;
    int loadedHeight = 0;
    stbi_uc* pixelData = stbi_load_from_memory(data, length, &loadedWidth, &loadedHeight, &channels, 4);
    if (!pixelData)
        return std::string("image does not decode: corrupt ") + format + " data (" + stbi_failure_reason() + ")";

    auto texture = std::make_shared<Texture>();
    texture->width = loadedWidth;
    texture->height = loadedHeight;
    texture->rgba.assign(pixelData, pixelData + static_cast<std::size_t>(loadedWidth) * loadedHeight * 4);
    stbi_image_free(pixelData);
    out = std::move(texture);
    return {};
}

std::string TextureNameFromUrl(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = path.find("://");
    const std::size_t pathStart = path.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (pathStart == std::string::npos) return url;
    path.erase(0, pathStart);
    while (!path.empty() && path.back() == '/') path.pop_back();
    const std::string segment = path.substr(path.find_last_of('/') + 1);
    return segment.empty() ? url : segment;
}
