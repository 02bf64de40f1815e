// desktop-pixel-check: asserts colours of a PNG at points, for the desktop suite.
//   desktop-pixel-check FILE X Y RRGGBB TOLERANCE [X Y RRGGBB TOLERANCE ...]
// X and Y are pixels from the top-left corner; each channel may differ by TOLERANCE (0-255).
// Prints one line a point; exits 1 when any point differs or the file cannot be read.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
bool ReadPng(const char* path, int& width, int& height, std::vector<unsigned char>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 6 || (argc - 2) % 4 != 0) {
        std::fprintf(stderr, "usage: %s FILE X Y RRGGBB TOLERANCE [...]\n", argv[0]);
        return 2;
    }
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    if (!ReadPng(argv[1], width, height, rgba)) {
        std::fprintf(stderr, "%s: cannot read a PNG\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (int i = 2; i + 3 < argc; i += 4) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        const unsigned long want = std::strtoul(argv[i + 2], nullptr, 16);
        const int tolerance = std::atoi(argv[i + 3]);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            std::printf("%s (%d, %d): outside the %dx%d picture\n", argv[1], x, y, width, height);
            ++failures;
            continue;
        }
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        const int w[3] = {static_cast<int>((want >> 16) & 255), static_cast<int>((want >> 8) & 255),
                          static_cast<int>(want & 255)};
        bool ok = true;
        for (int c = 0; c < 3; ++c) ok = ok && std::abs(p[c] - w[c]) <= tolerance;
        std::printf("%s (%d, %d): %02x%02x%02x, want %06lx +-%d: %s\n", argv[1], x, y, p[0], p[1], p[2], want,
                    tolerance, ok ? "ok" : "DIFFERS");
        if (!ok) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
