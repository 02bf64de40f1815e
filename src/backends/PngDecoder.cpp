// PNG decoding on libpng's progressive reader, which hands over one row at a time and,
// unlike the sequential one, stops inflating at the first byte past the last row.
//
// libpng reports errors by longjmp. The only call that can raise one is made from
// Process, which holds the setjmp; it and the callbacks keep no object with a destructor
// while libpng may jump (Admit, which allocates, calls no libpng function), and everything
// else C++ lives in DecodePng's frame, which the jump never crosses.

#include "backends/ImageCodecs.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

constexpr png_alloc_size_t kChunkMallocMax = 1u << 20; // bytes libpng may buffer for one chunk
constexpr png_uint_32 kChunkCacheMax = 64;             // ancillary chunks libpng may keep
// Deflate spends at least two bits (a length code and a distance code) on each run of at
// most 258 bytes, so one compressed byte inflates to at most 1032 bytes.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kInflateSlack = 64; // zlib header and the first literals

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// What a walk over the chunks finds before libpng runs: the IHDR's size, so the limits
// are checked before libpng sees the header, and how much IDAT data there is, which
// bounds the rows it can inflate to.
struct ChunkScan {
    bool hasHeader = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t idatBytes = 0; // also those of a cut-off last IDAT
    bool reachedEnd = false;     // IEND found with every chunk before it whole
};

ChunkScan ScanChunks(const unsigned char* data, std::size_t size) {
    ChunkScan scan;
    if (size >= 8 + 8 + 13 && BigEndian32(data + 8) == 13 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        scan.hasHeader = true;
        scan.width = BigEndian32(data + 16);
        scan.height = BigEndian32(data + 20);
    }
    std::size_t at = 8;
    while (size - at >= 8) {
        const std::uint64_t length = BigEndian32(data + at);
        const unsigned char* type = data + at + 4;
        const std::size_t available = size - at - 8;
        if (length > PNG_UINT_31_MAX) break; // libpng stops here too
        if (std::memcmp(type, "IDAT", 4) == 0) scan.idatBytes += std::min<std::uint64_t>(length, available);
        if (length + 4 > available) break;
        if (std::memcmp(type, "IEND", 4) == 0) {
            scan.reachedEnd = true;
            break;
        }
        at += static_cast<std::size_t>(length) + 12;
    }
    return scan;
}

// One decode: the bytes, the caller's limits and results, and how far libpng got.
struct Source {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    const ImageLimits* limits = nullptr;
    ChunkScan scan;
    TexturePtr* texture = nullptr; // DecodePng's result, allocated once the header is admitted
    std::string* refusal = nullptr; // DecodePng's text for a header that is not admitted

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitsPerPixel = 0; // as stored
    int lastPass = 0;     // the pass whose last row completes the image
    std::size_t rowBytes = 0;
    png_bytep pixels = nullptr;

    bool inImageData = false; // the first IDAT has been reached
    bool rowsDone = false;
    char message[256] = {};
};

void OnError(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

// Before the image data a warning (a damaged ancillary chunk) is harmless. From there
// on it means compressed data past the last row or a broken stream: the file is refused.
void OnWarning(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    if (!source->inImageData) return;
    // The progressive reader calls every zlib data error (a bad header, an invalid block,
    // a distance too far back) an ADLER32 mismatch.
    if (std::strstr(message, "ADLER32")) png_error(png, "IDAT: damaged compressed data");
    png_error(png, message);
}

std::string Corrupt(const std::string& reason) {
    return std::string(kImageDoesNotDecode) + "corrupt PNG data: " + reason;
}

std::string Truncated(std::size_t size) {
    return Corrupt("truncated after " + std::to_string(size) + " bytes");
}

// Checks the header against the limits and the IDAT data, and allocates the pixels.
bool Admit(Source* source) {
    std::string& refusal = *source->refusal;
    refusal = CheckImageSize(source->width, source->height, *source->limits);
    if (!refusal.empty()) return false;
    if (source->rowBytes != std::size_t{source->width} * 4) {
        refusal = Corrupt("unexpected row size " + std::to_string(source->rowBytes) + " after conversion to RGBA");
        return false;
    }
    // Every row starts with a filter byte: rows that the IDAT data cannot inflate to are
    // refused before their buffer is allocated.
    const std::uint64_t rawBytes =
        source->height + std::uint64_t{source->width} * source->height * source->bitsPerPixel / 8;
    if (source->scan.idatBytes * kMaxInflateRatio + kInflateSlack < rawBytes) {
        refusal = source->scan.reachedEnd
                      ? Corrupt("not enough image data for " + std::to_string(source->width) + "x" +
                                std::to_string(source->height) + " (" + std::to_string(source->scan.idatBytes) +
                                " compressed bytes)")
                      : Truncated(source->size);
        return false;
    }
    refusal = AllocateTexture(source->width, source->height, *source->texture);
    if (!refusal.empty()) return false;
    source->pixels = (*source->texture)->rgba.data();
    return true;
}

// At the first IDAT: the header is known, the transforms to RGBA8 are set here.
void OnInfo(png_structp png, png_infop info) {
    auto* source = static_cast<Source*>(png_get_progressive_ptr(png));
    source->width = png_get_image_width(png, info);
    source->height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    source->bitsPerPixel = depth * png_get_channels(png, info);

    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    else if ((type & PNG_COLOR_MASK_ALPHA) == 0)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if (depth == 16) png_set_scale_16(png);
    if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    // With interlace handling every row of the image comes once a pass, the last pass
    // (pass 6, whose columns start at 0) included.
    source->lastPass = png_set_interlace_handling(png) > 1 ? 6 : 0;
    png_read_update_info(png, info);
    source->rowBytes = png_get_rowbytes(png, info);

    if (!Admit(source)) png_error(png, "refused");
    source->inImageData = true;
}

void OnRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
    auto* source = static_cast<Source*>(png_get_progressive_ptr(png));
    if (number >= source->height) png_error(png, "row past the image");
    if (row) png_progressive_combine_row(png, source->pixels + number * source->rowBytes, row);
    if (number == source->height - 1 && pass == source->lastPass) source->rowsDone = true;
}

bool Process(png_structp png, png_infop info, Source* source) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_process_data(png, info, const_cast<png_bytep>(source->data), source->size);
    return true;
}

// Owns libpng's read and info structures.
struct Reader {
    explicit Reader(Source* source) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, source, OnError, OnWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

} // namespace

std::string DecodePng(const std::string& bytes, const ImageLimits& limits, TexturePtr& out) {
    TexturePtr texture;
    std::string refusal;
    Source source;
    source.data = reinterpret_cast<const unsigned char*>(bytes.data());
    source.size = bytes.size();
    source.limits = &limits;
    source.texture = &texture;
    source.refusal = &refusal;

    // libpng would refuse an IHDR past its user limits in words of its own.
    source.scan = ScanChunks(source.data, source.size);
    if (source.scan.hasHeader) {
        refusal = CheckImageSize(source.scan.width, source.scan.height, limits);
        if (!refusal.empty()) return refusal;
    }

    Reader reader(&source);
    if (!reader.info) return std::string(kImageDoesNotDecode) + "not enough memory for the PNG reader";
    png_structp png = reader.png;
    png_set_progressive_read_fn(png, &source, OnInfo, OnRow, nullptr);
    const png_uint_32 side = static_cast<png_uint_32>(std::max(limits.maxSide, 1));
    png_set_user_limits(png, side, side);
    png_set_chunk_malloc_max(png, kChunkMallocMax);
    png_set_chunk_cache_max(png, kChunkCacheMax);
    // Skips every ancillary chunk but tRNS: text, profiles and the rest are never used.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);

    if (!Process(png, reader.info, &source)) return refusal.empty() ? Corrupt(source.message) : refusal;
    if (!source.rowsDone) {
        if (source.scan.reachedEnd) return Corrupt("image data ends before the last row");
        return Truncated(source.size);
    }
    out = std::move(texture);
    return {};
}
