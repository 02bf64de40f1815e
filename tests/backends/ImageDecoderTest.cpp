/*
 * Checks DecodeImage against PNG and JPEG bytes built in memory, so the tests need no image files.
 * Encoders on top of libpng and libjpeg make well-formed images, and byte helpers then assemble or
 * damage files in ways those encoders do not offer. Good images run through tables of stored
 * samples and expected RGBA pixels, while HostileImages pairs bad bytes with exact error texts.
 * The concurrency test reuses the hostile rows that keep the default limits. An empty error string
 * means success, and a refused image must leave the caller's texture pointer as it was.
 */
#include "backends/ImageDecoder.h"

#include <gtest/gtest.h>

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h> // needs size_t and FILE declared first
// clang-format on
#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Rgba = std::array<std::uint8_t, 4>;
constexpr int kSide = 4096; // the side limit of most decodes here

// ---------------------------------------------------------------------------------------
// Writing test images. The encoders run libpng and libjpeg with setjmp error handling, so
// they keep C++ objects out of their own frames.

struct PngSpec {
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // Needed for PNG_COLOR_TYPE_PALETTE. Left empty, no PLTE chunk is set.
    std::vector<png_color> palette = {};
    // May be shorter than the palette, and the colours past its end are then opaque: {0, 128} over
    // four colours gives alphas 0, 128, 255 and 255.
    std::vector<png_byte> paletteAlpha = {}; // tRNS of a palette image
    bool greyKey = false;               // tRNS of a grey image: sample value 0 is transparent
};

// libpng's write callback. The I/O pointer is the string that WritePng hands to png_set_write_fn,
// and appending to it lets libpng deliver the file in pieces of whatever size it likes.
void AppendPng(png_structp png, png_bytep data, std::size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Writes one image to `out` and returns false if libpng reports an error. `rows` holds `height`
// pointers to unpacked rows: one byte a sample for depths up to 8, two bytes with the high one
// first for depth 16.
bool WritePng(const PngSpec* spec, int width, int height, png_bytepp rows, std::string* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. Both
    // structs are released on this path as well as on the normal one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendPng, nullptr);
    png_set_IHDR(png, info, width, height, spec->bitDepth, spec->colorType,
                 spec->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and the transparency have to be set before png_write_info, which writes the
    // chunks that come ahead of the image data.
    if (!spec->palette.empty())
        png_set_PLTE(png, info, spec->palette.data(), static_cast<int>(spec->palette.size()));
    if (!spec->paletteAlpha.empty())
        png_set_tRNS(png, info, spec->paletteAlpha.data(), static_cast<int>(spec->paletteAlpha.size()), nullptr);
    png_color_16 key{};
    if (spec->greyKey) png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    // For shallow images libpng squeezes the samples together itself, so EncodePng can build its
    // rows the same way for depths 1, 2 and 8.
    if (spec->bitDepth < 8) png_set_packing(png); // rows hold one sample a byte
    png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// `samples(x, y)` gives the stored samples of a pixel (16-bit ones in full).
std::string EncodePng(const PngSpec& spec, int width, int height,
                      const std::function<std::vector<int>(int, int)>& samples) {
    const std::size_t sampleBytes = spec.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(height);
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const int sample : samples(x, y)) {
                // PNG stores 16-bit samples big-endian, so the high byte goes first: 300 (0x012C)
                // becomes 0x01, 0x2C.
                if (sampleBytes == 2) rows[y].push_back(static_cast<png_byte>(sample >> 8));
                rows[y].push_back(static_cast<png_byte>(sample));
            }
        }
        // The pointer is taken once row y is complete, because push_back may move a row's bytes
        // while it grows. `rows` itself was sized up front and does not move.
        rowPointers.push_back(rows[y].data());
    }
    std::string png;
    // A failed encode marks the running test as failed but still returns the bytes written so far,
    // so a later decode error may just be a consequence of this one.
    EXPECT_TRUE(WritePng(&spec, width, height, rowPointers.data(), &png));
    return png;
}

// `components` has to agree with `colorSpace`: 3 for JCS_RGB, 1 for JCS_GRAYSCALE, 4 for JCS_CMYK.
// libjpeg raises an error on a mismatch, which WriteJpeg turns into false.
struct JpegSpec {
    J_COLOR_SPACE colorSpace = JCS_RGB; // of the input samples
    int components = 3;
    bool progressive = false;
};

// Compresses `samples`, packed rows with no padding, into a buffer that libjpeg allocates. `*data`
// must be null on entry for that to happen, and the caller releases the buffer with free().
bool WriteJpeg(const JpegSpec* spec, int width, int height, const std::uint8_t* samples, unsigned char** data,
               unsigned long* size) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    std::jmp_buf jump;
    cinfo.err = jpeg_std_error(&error);
    // The jump target travels in client_data, which jpeg_create_compress keeps along with `err`
    // while it clears the rest of the struct. That is why both may be set before the call.
    cinfo.client_data = &jump;
    // libjpeg's standard error_exit ends the whole process, which would take the test program with
    // it. Jumping back to the setjmp below turns the error into a plain false.
    error.error_exit = [](j_common_ptr c) { std::longjmp(*static_cast<std::jmp_buf*>(c->client_data), 1); };
    if (setjmp(jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, data, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = spec->components;
    cinfo.in_color_space = spec->colorSpace;
    jpeg_set_defaults(&cinfo);
    // Quality 100 keeps the loss small enough for the tolerance of 4 per channel in the JPEG test.
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (spec->progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The offset is computed in size_t from the scanline that libjpeg wants next. The
        // const_cast is there because the libjpeg interface takes non-const rows, although
        // compression only reads them.
        auto row = const_cast<JSAMPROW>(samples + std::size_t{cinfo.next_scanline} * width * spec->components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

std::string EncodeJpeg(const JpegSpec& spec, int width, int height,
                       const std::function<std::vector<int>(int, int)>& samples) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const int sample : samples(x, y)) pixels.push_back(static_cast<std::uint8_t>(sample));
    // Null tells jpeg_mem_dest to allocate the buffer itself. The bytes are copied into the string
    // before free() releases them.
    unsigned char* data = nullptr;
    unsigned long size = 0;
    EXPECT_TRUE(WriteJpeg(&spec, width, height, pixels.data(), &data, &size));
    std::string jpeg(reinterpret_cast<const char*>(data), size);
    std::free(data);
    return jpeg;
}

// ---------------------------------------------------------------------------------------
// Taking files apart.

void PutBigEndian32(std::string& bytes, std::uint32_t value) {
    // Most significant byte first, as PNG stores its integers: 9000 (0x2328) becomes 00 00 23 28.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
}

// Builds a chunk as length, type, data and checksum, 12 bytes more than the data. The checksum is
// correct even when the content is nonsense, so a hostile file gets past the CRC check and fails
// for the reason its row is about.
std::string PngChunk(const char* type, const std::string& data) {
    std::string chunk;
    PutBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += std::string(type, 4) + data;
    // The length field counts the data alone, while the CRC covers type and data, hence the start
    // at byte 4 and the size + 4. The CRC is worked out before PutBigEndian32 appends to `chunk`,
    // which may move the bytes this pointer refers to.
    const auto* crcStart = reinterpret_cast<const Bytef*>(chunk.data() + 4);
    PutBigEndian32(chunk, static_cast<std::uint32_t>(crc32(0, crcStart, static_cast<uInt>(data.size() + 4))));
    return chunk;
}

// Makes an IHDR without checking its values, so that sizes such as 2^31 or a bit depth of 3 can be
// written. The three closing zeros are the compression method, the filter method and no
// interlacing.
std::string PngHeader(std::uint32_t width, std::uint32_t height, int bitDepth = 8, int colorType = PNG_COLOR_TYPE_RGB) {
    std::string ihdr;
    PutBigEndian32(ihdr, width);
    PutBigEndian32(ihdr, height);
    ihdr += {static_cast<char>(bitDepth), static_cast<char>(colorType), 0, 0, 0};
    return PngChunk("IHDR", ihdr);
}

// A PNG of the given chunks, IEND added.
std::string PngFile(const std::vector<std::string>& chunks) {
    std::string png = "\x89PNG\r\n\x1a\n";
    for (const std::string& chunk : chunks) png += chunk;
    return png + PngChunk("IEND", "");
}

std::string Deflate(const std::string& raw) {
    // compressBound gives the largest size the result can have. compress2 then sets `size` to the
    // real length, and the string is cut down to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    return packed;
}

// The zlib stream of `megabytes` MiB of zero bytes: about a thousandth of that in size.
std::string DeflatedZeros(int megabytes) {
    const std::string zeros(1 << 20, '\0');
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, Z_RLE); // runs of zeros are all there is
    std::string packed;
    std::vector<Bytef> buffer(1 << 16);
    // The rounds before the last feed one MiB of zeros each. The extra last one feeds nothing and
    // passes Z_FINISH, which flushes what deflate still holds and ends the stream.
    for (int i = 0; i <= megabytes; ++i) {
        const bool last = i == megabytes;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = last ? 0 : static_cast<uInt>(zeros.size());
        // A full output buffer means deflate may have more to give, so it is called again until
        // some room is left over. By then the input of this round is used up too.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return packed;
}

// A 1 x 1 RGB PNG whose IDAT inflates to 64 MiB.
const std::string& InflationBomb() {
    // Built once, on first use, and shared by the tests, since deflating 64 MiB takes time. One
    // RGB pixel needs just 4 bytes of inflated data: a filter byte and three samples.
    static const std::string png = PngFile({PngHeader(1, 1), PngChunk("IDAT", DeflatedZeros(64))});
    return png;
}

// Offset of the first marker `code` (0xFF code) in a JPEG, before the first scan.
std::size_t FindJpegMarker(const std::string& jpeg, unsigned char code) {
    // Skips the two-byte start marker, which has no length field.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        // Tested before the check for 0xDA, so the start of scan can itself be looked up.
        if (marker == code) return at;
        if (marker == 0xDA) break;
        // A segment's length includes its own two bytes but not the two of the marker: a length of
        // 67 moves `at` on by 69.
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
    }
    ADD_FAILURE() << "no marker 0x" << std::hex << int{code};
    return 0;
}

// `jpeg` with its first scan (SOS marker and entropy-coded data) repeated `copies` times.
std::string WithRepeatedScan(const std::string& jpeg, int copies) {
    const std::size_t start = FindJpegMarker(jpeg, 0xDA);
    std::size_t end = start + 2;
    while (end + 1 < jpeg.size()) { // the next marker that is neither a stuffed 0xFF nor a restart
        const auto next = static_cast<unsigned char>(jpeg[end + 1]);
        // Inside entropy-coded data a 0xFF byte is followed by 0x00, and the restart markers 0xD0
        // to 0xD7 belong to the scan as well. Whatever else follows 0xFF starts the next segment.
        if (static_cast<unsigned char>(jpeg[end]) == 0xFF && next != 0x00 && (next < 0xD0 || next > 0xD7)) break;
        ++end;
    }
    std::string repeated = jpeg.substr(0, start);
    for (int i = 0; i < copies; ++i) repeated += jpeg.substr(start, end - start);
    // The rest of the file is kept, so a progressive image has its later scans on top of the
    // copies: 501 copies alone already exceed a limit of 500.
    return repeated + jpeg.substr(end);
}

// `jpeg` without its first `code` marker segment.
std::string WithoutMarker(const std::string& jpeg, unsigned char code) {
    const std::size_t at = FindJpegMarker(jpeg, code);
    const std::size_t length = static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]);
    return jpeg.substr(0, at) + jpeg.substr(at + 2 + length);
}

// ---------------------------------------------------------------------------------------
// Test images.

// A colour pattern with every channel varying.
Rgba Pattern(int x, int y) {
    // The casts wrap at 256, so large coordinates are allowed: x = 7 gives 283, stored as 27.
    // Neighbouring pixels differ in several channels, which makes swapped channels or shifted rows
    // show up.
    return {static_cast<std::uint8_t>(x * 40 + 3), static_cast<std::uint8_t>(y * 50 + 7),
            static_cast<std::uint8_t>((x + y) * 20), static_cast<std::uint8_t>(255 - x * y * 4)};
}

std::string PatternPng(int width, int height) {
    return EncodePng({}, width, height, [](int x, int y) {
        const Rgba p = Pattern(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    });
}

// Left half red, right half blue: each half whole 16 x 16 blocks, so it decodes closely.
std::string TwoColourJpeg(const JpegSpec& spec = {}) {
    return EncodeJpeg(spec, 32, 16, [](int x, int) { return x < 16 ? std::vector<int>{230, 20, 10} : std::vector<int>{15, 40, 220}; });
}

Rgba PixelAt(const Texture& texture, int x, int y) {
    const std::size_t at = (std::size_t(y) * texture.width + x) * 4;
    return {texture.rgba[at], texture.rgba[at + 1], texture.rgba[at + 2], texture.rgba[at + 3]};
}

// ---------------------------------------------------------------------------------------

struct GoodPng {
    const char* name;
    PngSpec spec;
    std::function<std::vector<int>(int, int)> samples;
    std::function<Rgba(int, int)> expected;
};

TEST(ImageDecoderTest, EveryPngLayoutDecodesToTheSameRgbaPixels) {
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 100, 50}};
    const auto paletteRgba = [&](int index, std::uint8_t alpha) {
        const png_color c = palette[index];
        return Rgba{c.red, c.green, c.blue, alpha};
    };
    const auto grey = [](int x, int y) { return (x * 37 + y * 11) % 256; };
    const auto greyRgba = [](int g, int a) {
        const auto v = static_cast<std::uint8_t>(g);
        return Rgba{v, v, v, static_cast<std::uint8_t>(a)};
    };
    const auto rgbPattern = [](int x, int y) {
        Rgba p = Pattern(x, y);
        p[3] = 255;
        return p;
    };
    // The 16-bit rows store v * 257, which repeats the byte (43 becomes 0x2B2B), so reducing to 8
    // bits gives v back whether the low byte is dropped or the value is scaled. In the row with a
    // key, pixels off the diagonal are made odd with `| 1` and therefore cannot equal the
    // transparent value 0. One-bit grey must be spread to the full range, 1 becoming 255.
    const std::vector<GoodPng> table = {
        {"rgb8", {}, [](int x, int y) { const Rgba p = Pattern(x, y); return std::vector<int>{p[0], p[1], p[2]}; },
         rgbPattern},
        {"rgba8", {.colorType = PNG_COLOR_TYPE_RGBA},
         [](int x, int y) { const Rgba p = Pattern(x, y); return std::vector<int>{p[0], p[1], p[2], p[3]}; }, Pattern},
        {"rgb16", {.bitDepth = 16},
         [](int x, int y) { const Rgba p = Pattern(x, y); return std::vector<int>{p[0] * 257, p[1] * 257, p[2] * 257}; },
         rgbPattern},
        {"rgba8 interlaced", {.colorType = PNG_COLOR_TYPE_RGBA, .interlaced = true},
         [](int x, int y) { const Rgba p = Pattern(x, y); return std::vector<int>{p[0], p[1], p[2], p[3]}; }, Pattern},
        {"grey8", {.colorType = PNG_COLOR_TYPE_GRAY}, [&](int x, int y) { return std::vector<int>{grey(x, y)}; },
         [&](int x, int y) { return greyRgba(grey(x, y), 255); }},
        {"grey8 with a transparent key", {.colorType = PNG_COLOR_TYPE_GRAY, .greyKey = true},
         [&](int x, int y) { return std::vector<int>{x == y ? 0 : grey(x, y) | 1}; },
         [&](int x, int y) { return x == y ? greyRgba(0, 0) : greyRgba(grey(x, y) | 1, 255); }},
        {"grey1", {.colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1}, [](int x, int y) { return std::vector<int>{(x + y) % 2}; },
         [&](int x, int y) { return greyRgba((x + y) % 2 * 255, 255); }},
        {"grey16 interlaced", {.colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 16, .interlaced = true},
         [&](int x, int y) { return std::vector<int>{grey(x, y) * 257}; },
         [&](int x, int y) { return greyRgba(grey(x, y), 255); }},
        {"grey+alpha8", {.colorType = PNG_COLOR_TYPE_GRAY_ALPHA}, [&](int x, int y) { return std::vector<int>{grey(x, y), x * 20}; },
         [&](int x, int y) { return greyRgba(grey(x, y), x * 20); }},
        {"palette8 with alpha", {.colorType = PNG_COLOR_TYPE_PALETTE, .palette = palette, .paletteAlpha = {0, 128}},
         [](int x, int y) { return std::vector<int>{(x + 2 * y) % 4}; },
         [&](int x, int y) {
             const int index = (x + 2 * y) % 4;
             // The palette has four colours but two alphas. Pixel (1, 0) has index 1 and must be
             // {0, 255, 0, 128}, while indexes 2 and 3 are opaque.
             return paletteRgba(index, index == 0 ? 0 : index == 1 ? 128 : 255);
         }},
        {"palette2 interlaced", {.colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 2, .interlaced = true, .palette = palette},
         [](int x, int y) { return std::vector<int>{(x * y) % 4}; },
         [&](int x, int y) { return paletteRgba((x * y) % 4, 255); }},
    };
    // Nine samples of one bit fill two bytes and nine of two bits fill three, with unused bits at
    // the end of each row that must not appear as pixels.
    constexpr int width = 9;
    constexpr int height = 7; // odd sizes: partial bytes of packed rows, every interlace pass
    for (const GoodPng& row : table) {
        SCOPED_TRACE(row.name);
        const std::string png = EncodePng(row.spec, width, height, row.samples);
        TexturePtr texture;
        ASSERT_EQ(DecodeImage(png, kSide, texture), "");
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->width, width);
        ASSERT_EQ(texture->height, height);
        ASSERT_EQ(texture->rgba.size(), std::size_t{width} * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) ASSERT_EQ(PixelAt(*texture, x, y), row.expected(x, y)) << x << "," << y;
    }
}

// `left` is the colour expected for x < 16 and `right` the one for the rest of a 32 x 16 image.
struct GoodJpeg {
    const char* name;
    std::string bytes;
    Rgba left;
    Rgba right;
};

TEST(ImageDecoderTest, JpegsDecodeToRgbaWithinTheirLoss) {
    const auto grey = [](int x, int) { return std::vector<int>{x < 16 ? 40 : 200}; };
    // Adobe CMYK stores inverted inks: 255 = none. Left: red (no cyan, no black); right: half black.
    const auto cmyk = [](int x, int) { return x < 16 ? std::vector<int>{255, 0, 0, 255} : std::vector<int>{255, 255, 255, 128}; };
    // Both CMYK rows use these bytes. libjpeg writes an Adobe marker (0xEE) for CMYK output, and
    // taking it out is the sole difference between the two files, so the test shows that the
    // marker decides how the inks are read.
    const std::string adobeCmyk = EncodeJpeg({.colorSpace = JCS_CMYK, .components = 4}, 32, 16, cmyk);
    const std::vector<GoodJpeg> table = {
        {"baseline colour", TwoColourJpeg(), {230, 20, 10, 255}, {15, 40, 220, 255}},
        {"progressive colour", TwoColourJpeg({.progressive = true}), {230, 20, 10, 255}, {15, 40, 220, 255}},
        {"greyscale", EncodeJpeg({.colorSpace = JCS_GRAYSCALE, .components = 1}, 32, 16, grey), {40, 40, 40, 255}, {200, 200, 200, 255}},
        {"Adobe CMYK", adobeCmyk, {255, 0, 0, 255}, {128, 128, 128, 255}},
        // Without the Adobe marker the same bytes are straight inks: full cyan and black on both sides.
        {"plain CMYK", WithoutMarker(adobeCmyk, 0xEE), {0, 0, 0, 255}, {0, 0, 0, 255}},
    };
    for (const GoodJpeg& row : table) {
        SCOPED_TRACE(row.name);
        TexturePtr texture;
        ASSERT_EQ(DecodeImage(row.bytes, kSide, texture), "");
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->width, 32);
        ASSERT_EQ(texture->height, 16);
        ASSERT_EQ(texture->rgba.size(), 32u * 16 * 4);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (x >= 12 && x < 20) continue; // chroma is smoothed across the edge
                const Rgba want = x < 16 ? row.left : row.right;
                const Rgba got = PixelAt(*texture, x, y);
                // JPEG is lossy even at quality 100, so the channels are compared within 4 steps
                // rather than exactly.
                for (int c = 0; c < 4; ++c) ASSERT_NEAR(got[c], want[c], 4) << x << "," << y << " channel " << c;
            }
        }
    }
}

// One refused image with its full error text. The two limits go to DecodeImage as they are. A
// `maxPixels` of 0 must not act as a limit of zero pixels, since most rows use it and expect other
// reasons.
struct Hostile {
    const char* name;
    std::string bytes;
    std::string error;
    int maxSide = kSide;
    std::size_t maxPixels = 0;
};

std::vector<Hostile> HostileImages() {
    const std::string png = PatternPng(8, 8);
    const std::size_t idat = png.find("IDAT");
    std::string badCrc = png; // the IDAT's checksum, not its data, is off
    // The chunk's length stands right before its type. Its two low bytes are enough here because
    // the IDAT of an 8 x 8 image is far below 65536 bytes.
    const std::uint32_t idatLength = static_cast<std::uint8_t>(png[idat - 2]) << 8 | static_cast<std::uint8_t>(png[idat - 1]);
    // Past the 4 type bytes and the data lies the first CRC byte. Flipping bits there leaves the
    // compressed data intact.
    badCrc[idat + 4 + idatLength] ^= 0x55;

    const std::string jpeg = TwoColourJpeg();
    std::string bogusHuffman = jpeg; // code counts of 16 x 17 = 272 codes, past the 256 symbols
    const std::size_t dht = FindJpegMarker(jpeg, 0xC4);
    // The 16 code counts follow the marker (2 bytes), the length (2) and the table's class and
    // number (1), so they start at offset 5.
    for (std::size_t i = 0; i < 16; ++i) bogusHuffman[dht + 5 + i] = 17;
    std::string undefinedTable = jpeg; // the scan's first component asks for tables 2
    // Offset 6 is the table selector of the first component, after marker, length, component count
    // and component id. Its two halves choose the DC and the AC table.
    undefinedTable[FindJpegMarker(jpeg, 0xDA) + 6] = 0x22;
    std::string zeroWidth = jpeg;
    const std::size_t sof = FindJpegMarker(jpeg, 0xC0);
    // In a frame header the height is at offsets 5 and 6 and the width at 7 and 8.
    zeroWidth[sof + 7] = zeroWidth[sof + 8] = 0;

    // Two rows of eight RGB pixels, 25 bytes each with the filter byte. That is too little for the
    // 8 x 8 and the 9000 x 9000 header they are put behind.
    const std::string rgbRows = std::string(1 + 8 * 3, '\0') + std::string(1 + 8 * 3, '\0');
    const std::string doesNotDecode = "image does not decode: ";
    const std::string corruptPng = doesNotDecode + "corrupt PNG data: ";
    const std::string corruptJpeg = doesNotDecode + "corrupt JPEG data: ";
    // Images over a limit get a message without the "does not decode" prefix, as their data may be
    // fine. Several rows pick the limit so that the intended check is the one that fires: 9000 x
    // 9000 runs with a limit of 10000 because kSide would refuse it for its size first, and the
    // 2^31 width is one more than its limit of 2147483647.
    return {
        {"empty", "", doesNotDecode + "not a PNG or JPEG image"},
        {"GIF", "GIF89a\x01\x00\x01\x00", doesNotDecode + "not a PNG or JPEG image"},
        {"PNG signature with one byte wrong", "\x89PNG\r\n\x1a\x0b" + png.substr(8),
         doesNotDecode + "not a PNG or JPEG image"},
        {"PNG signature alone", png.substr(0, 8), corruptPng + "truncated after 8 bytes"},
        {"PNG cut inside its IDAT", png.substr(0, idat + 20), corruptPng + "truncated after " + std::to_string(idat + 20) + " bytes"},
        {"PNG wider than the side limit", PatternPng(64, 2), "image 64x2 is larger than the limit of 32 pixels a side", 32},
        {"PNG over the pixel limit", PatternPng(40, 40), "image 40x40 has more than 1000 pixels", kSide, 1000},
        {"PNG header past 2^31", PngFile({PngHeader(0x80000000u, 1)}),
         "image 2147483648x1 is larger than the limit of 2147483647 pixels a side", 0x7FFFFFFF},
        {"PNG of 9000x9000 with a few bytes of data", PngFile({PngHeader(9000, 9000), PngChunk("IDAT", Deflate(rgbRows))}),
         corruptPng + "not enough image data for 9000x9000 (" + std::to_string(Deflate(rgbRows).size()) + " compressed bytes)",
         10000},
        {"PNG inflating far past its 1x1 header", InflationBomb(), corruptPng + "Extra compressed data in IDAT"},
        {"PNG with fewer rows than its header", PngFile({PngHeader(8, 8), PngChunk("IDAT", Deflate(rgbRows))}),
         corruptPng + "image data ends before the last row"},
        {"PNG with a damaged IDAT", badCrc, corruptPng + "IDAT: CRC error"},
        {"PNG whose IDAT is not zlib", PngFile({PngHeader(1, 1), PngChunk("IDAT", "not zlib")}),
         corruptPng + "IDAT: damaged compressed data"},
        {"PNG with a bit depth of 3", PngFile({PngHeader(1, 1, 3), PngChunk("IDAT", Deflate(std::string(4, '\0')))}),
         corruptPng + "Invalid IHDR data"},
        {"PNG with an unknown critical chunk", PngFile({PngHeader(1, 1), PngChunk("ABCD", "x")}),
         corruptPng + "ABCD: unhandled critical chunk"},
        {"JPEG start marker alone", "\xFF\xD8\xFF", corruptJpeg + "truncated after 3 bytes"},
        {"JPEG cut inside its scan", jpeg.substr(0, jpeg.size() - 40),
         corruptJpeg + "truncated after " + std::to_string(jpeg.size() - 40) + " bytes"},
        {"JPEG with an unknown marker", "\xFF\xD8\xFF\x02garbage", corruptJpeg + "Unsupported marker type 0x02"},
        {"JPEG wider than the side limit", jpeg, "image 32x16 is larger than the limit of 16 pixels a side", 16},
        {"JPEG over the pixel limit", jpeg, "image 32x16 has more than 500 pixels", kSide, 500},
        {"JPEG of zero width", zeroWidth, corruptJpeg + "Empty JPEG image (DNL not supported)"},
        {"JPEG whose Huffman code counts add up past 256", bogusHuffman, corruptJpeg + "Bogus Huffman table definition"},
        {"JPEG whose scan uses an undefined table", undefinedTable, corruptJpeg + "Huffman table 0x02 was not defined"},
        {"JPEG of 501 scans", WithRepeatedScan(TwoColourJpeg({.progressive = true}), 501),
         corruptJpeg + "more than 500 scans"},
    };
}

TEST(ImageDecoderTest, HostileImagesAreRefusedEachWithItsOwnReason) {
    for (const Hostile& row : HostileImages()) {
        SCOPED_TRACE(row.name);
        TexturePtr texture;
        EXPECT_EQ(DecodeImage(row.bytes, row.maxSide, texture, row.maxPixels), row.error);
        EXPECT_EQ(texture, nullptr);
    }
}

TEST(ImageDecoderTest, FailedDecodeLeavesTheCallersTextureAlone) {
    // Comparing the pointers afterwards shows that the caller still holds the very same object and
    // not an equal copy or null.
    auto previous = std::make_shared<Texture>();
    TexturePtr texture = previous;
    EXPECT_NE(DecodeImage(InflationBomb(), kSide, texture), "");
    EXPECT_EQ(texture, previous);
}

// The highest resident size of the process so far, in kilobytes on Linux. It does not go down when
// memory is released, so a test can look at how much it grew.
long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(ImageDecoderTest, PngInflatingPastItsHeaderIsRefusedQuicklyWithoutBigAllocations) {
    // Fetched before the first measurement, so that neither the time nor the memory spent on
    // building the image counts against the decoder.
    const std::string& bomb = InflationBomb(); // 64 MiB of rows behind a 1 x 1 header
    ASSERT_LT(bomb.size(), 100u << 10);
    const long peakBefore = PeakResidentKilobytes();
    const auto start = std::chrono::steady_clock::now();
    TexturePtr texture;
    const std::string error = DecodeImage(bomb, kSide, texture);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(error, "image does not decode: corrupt PNG data: Extra compressed data in IDAT");
    EXPECT_LT(elapsed, std::chrono::milliseconds(50)); // inflating it all takes over 100 ms
    // The allowance of 16 MiB is a quarter of the inflated data, so a decoder that kept all of the
    // rows would exceed it.
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 16 * 1024);
}

TEST(ImageDecoderTest, ConcurrentDecodesKeepTheirOwnResults) {
    struct Job {
        std::string bytes;
        std::string error;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Job> jobs;
    // The threads below call DecodeImage with kSide and no pixel limit, so rows that depend on
    // limits of their own are left out.
    for (const Hostile& row : HostileImages())
        if (row.maxSide == kSide && row.maxPixels == 0) jobs.push_back({row.bytes, row.error, {}});
    for (const std::string& good : {PatternPng(13, 5), TwoColourJpeg(), TwoColourJpeg({.progressive = true})}) {
        TexturePtr texture;
        // The expected pixels come from a decode made before the threads start. The test thus asks
        // whether concurrent results equal sequential ones; whether the pixels are right is
        // checked by the tables above.
        ASSERT_EQ(DecodeImage(good, kSide, texture), "");
        jobs.push_back({good, "", texture->rgba});
    }

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (std::size_t i = 0; i < jobs.size(); ++i) {
                    // Each thread starts five jobs after the previous one, so good and bad images
                    // of both formats are decoded side by side. Error texts or pixels shared
                    // between calls would then show up as a mismatch.
                    const Job& job = jobs[(i + t * 5) % jobs.size()]; // threads out of step
                    TexturePtr texture;
                    const std::string error = DecodeImage(job.bytes, kSide, texture);
                    // A null texture matches jobs without pixels, which are the refused ones.
                    const bool same = error == job.error && (texture ? texture->rgba == job.rgba : job.rgba.empty());
                    if (!same) ++mismatches;
                }
            }
        });
    }
    // The jobs and the counter are captured by reference, so the threads must have ended before
    // the count is read and the locals go away.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
