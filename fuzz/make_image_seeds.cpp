// Writes the seed images of corpus/image_decoder: small PNGs of every layout the decoder
// converts and small JPEGs of each kind. Usage: make_image_seeds FOLDER

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h> // needs size_t and FILE declared first
// clang-format on
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Writers' errors end the program: the inputs are fixed, so any is a bug here.
void AppendPng(png_structp png, png_bytep data, std::size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// With packing on, the caller hands over one byte per sample whatever the bit depth, so the same
// fill loop serves every layout.
std::string Png(int width, int height, int colorType, int bitDepth, bool interlaced) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
        png_byte alpha[2] = {0, 128};
        png_set_PLTE(png, info, palette, 4);
        // Two alpha values for four colours: entry 0 becomes fully transparent and entry 1 half
        // transparent, while entries 2 and 3 stay opaque.
        png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    png_write_info(png, info);
    // The rows below hold one byte per sample, so libpng has to squeeze them: nine 1-bit pixels
    // become two bytes. Without this call it would read the bytes as already packed.
    if (bitDepth < 8) png_set_packing(png);
    png_set_interlace_handling(png);
    const int channels = png_get_channels(png, info);
    const int sampleBytes = bitDepth == 16 ? 2 : 1;
    // For the 16-bit RGBA seed of width 5 this is 5 * 4 * 2 = 40 bytes.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * channels * sampleBytes);
    // An Adam7 image is handed over whole seven times, and libpng picks the pixels of each pass.
    // The rows must therefore be equal in every pass, which holds because a value depends only on
    // i and y.
    const int passes = interlaced ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            // The remainder keeps a sample within its bit depth. At 2 bits, i = 1 and y = 0 give
            // 31 % 4 = 3, so a palette index stays within the four entries.
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<png_byte>((i * 31 + y * 17) % (bitDepth < 8 ? (1 << bitDepth) : 256));
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string Jpeg(int width, int height, J_COLOR_SPACE space, int components, bool progressive) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate one and grow it as needed; it belongs to
    // this function, which frees it after the copy.
    jpeg_mem_dest(&cinfo, &data, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on the colour space set above and overwrite the compression settings, so
    // quality and progression come after them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<JSAMPLE>(i * 29 + cinfo.next_scanline * 13);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    // Only now are `data` and `size` final, as the last bytes are flushed here.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(data), size);
    std::free(data);
    return out;
}

void Write(const std::string& folder, const char* name, const std::string& bytes) {
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open ends here too, since the stream stays in its failed state. The folder must
    // already exist.
    if (!file) std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    Write(folder, "rgb8.png", Png(3, 2, PNG_COLOR_TYPE_RGB, 8, false));
    Write(folder, "rgba16-interlaced.png", Png(5, 3, PNG_COLOR_TYPE_RGBA, 16, true));
    Write(folder, "grey1.png", Png(9, 2, PNG_COLOR_TYPE_GRAY, 1, false));
    Write(folder, "grey-alpha8-interlaced.png", Png(3, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 8, true));
    Write(folder, "palette2-trns.png", Png(4, 2, PNG_COLOR_TYPE_PALETTE, 2, false));
    Write(folder, "baseline.jpg", Jpeg(16, 8, JCS_RGB, 3, false));
    Write(folder, "progressive.jpg", Jpeg(8, 8, JCS_RGB, 3, true));
    Write(folder, "grey.jpg", Jpeg(8, 8, JCS_GRAYSCALE, 1, false));
    Write(folder, "cmyk.jpg", Jpeg(8, 8, JCS_CMYK, 4, false));
    return 0;
}
