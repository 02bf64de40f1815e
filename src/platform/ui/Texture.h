#pragma once
// Texture: a decoded image, RGBA8 rows from the top. Shared by the sprites cut from it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Texture {
    int width = 0;                  // pixels
    int height = 0;                 // pixels
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes
    std::string name;               // for logs and printouts
};

using TexturePtr = std::shared_ptr<Texture>;
