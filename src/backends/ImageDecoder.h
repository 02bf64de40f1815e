#pragma once
// Image decoding for HTTP image bodies: PNG or JPEG bytes to an RGBA8 Texture.
//
//   DecodeImage         bytes -> texture, within size limits, or an error text
//   TextureNameFromUrl  the name a downloaded texture carries in logs
//
// Safe to call from any thread; used by the HTTP clients, never by components.

#include "platform/ui/Texture.h"

#include <cstddef>
#include <string>

// Decodes PNG or JPEG `bytes` into a fresh RGBA8 texture in `out` and returns an empty
// string, or returns the error text and leaves `out` untouched. The header is checked
// first, so an image wider or taller than `maxSide`, or with more than `maxPixels`
// pixels (0: no pixel limit), fails without allocating its pixels.
[[nodiscard]] std::string DecodeImage(const std::string& bytes, int maxSide, TexturePtr& out,
                                      std::size_t maxPixels = 0);

// The last path segment of `url` (query and fragment dropped), or the whole URL when
// the path has none: "http://h/img/logo.png?v=2" -> "logo.png".
[[nodiscard]] std::string TextureNameFromUrl(const std::string& url);
