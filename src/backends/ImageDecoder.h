#pragma once
// Image decoding for HTTP image bodies: PNG or JPEG bytes to an RGBA8 Texture.
//
//   DecodeImage         bytes -> texture, within size limits, or an error text
//   TextureNameFromUrl  the name a downloaded texture carries in logs
//
// Safe to call from any thread, also from several at once (no state is shared between
// two decodes); used by the HTTP clients, never by components.

#include "platform/ui/Texture.h"

#include <cstddef>
#include <string>

// Decodes PNG or JPEG `bytes` into a fresh RGBA8 texture in `out` and returns an empty
// string, or returns the error text and leaves `out` untouched. The header is checked
// first, so an image wider or taller than `maxSide`, or with more than `maxPixels`
// pixels (0: no limit of the caller's; the decoder never takes more than 2^30), fails
// without allocating its pixels. The pixel buffer is sized from the header, and data
// that would decode past it (a PNG whose compressed rows inflate past its header) is
// refused, so hostile bytes cost at most the memory their header may claim.
//
// Greyscale, palette, 16-bit and interlaced PNGs, and greyscale, colour and CMYK JPEGs
// (converted to RGB) decode; other formats fail with "... not a PNG or JPEG image".
// Error texts: "image WxH is larger than the limit of N pixels a side", "image WxH has
// more than N pixels", and "image does not decode: " followed by "not a PNG or JPEG
// image", "corrupt PNG data: <reason>" or "corrupt JPEG data: <reason>", where the
// reason is "truncated after N bytes", "not enough image data for WxH (N compressed
// bytes)", "more than N scans" or the PNG or JPEG library's own message.
[[nodiscard]] std::string DecodeImage(const std::string& bytes, int maxSide, TexturePtr& out,
                                      std::size_t maxPixels = 0);

// The last path segment of `url` (query and fragment dropped), or the whole URL when
// the path has none: "http://h/img/logo.png?v=2" -> "logo.png".
[[nodiscard]] std::string TextureNameFromUrl(const std::string& url);
