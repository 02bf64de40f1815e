// JPEG decoding on libjpeg's scanline API.
//
// libjpeg's default error handler exits the process; here it longjmps back into one of
// the two small functions that hold the setjmp (ReadHeader, ReadPixels). They and the
// callbacks keep no object with a destructor, and everything C++ lives in DecodeJpeg's
// frame, which the jump never crosses.

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h> // needs size_t and FILE declared first
// clang-format on

#include "backends/ImageCodecs.h"

#include <algorithm>
#include <climits>
#include <csetjmp>

namespace {

// A progressive file may hold any number of scans, each a pass over every coefficient.
constexpr int kMaxScans = 500;
// libjpeg's own buffers beyond the coefficients of a multi-scan image.
constexpr std::uint64_t kMemorySlack = 16u << 20;

// One decode's libjpeg state; every callback finds it through cinfo.client_data.
struct Session {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    jpeg_source_mgr source;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    std::size_t size;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

Session* SessionOf(j_common_ptr cinfo) { return static_cast<Session*>(cinfo->client_data); }

[[noreturn]] void Fail(j_common_ptr cinfo) { std::longjmp(SessionOf(cinfo)->jump, 1); }

[[noreturn]] void OnError(j_common_ptr cinfo) {
    (*cinfo->err->format_message)(cinfo, SessionOf(cinfo)->message);
    Fail(cinfo);
}

// Warnings (bytes skipped before a marker, a scan cut short by a marker) leave the
// pixels bounded and are not worth a log line each.
void OnMessage(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxScans) return;
    std::snprintf(SessionOf(cinfo)->message, JMSG_LENGTH_MAX, "more than %d scans", kMaxScans);
    Fail(cinfo);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// The whole file is in the buffer from the start: asking for more means it was cut off.
// (libjpeg's memory source would pad it with an end marker and decode grey rows.)
[[noreturn]] boolean FillInput(j_decompress_ptr cinfo) {
    SessionOf(reinterpret_cast<j_common_ptr>(cinfo))->truncated = true;
    Fail(reinterpret_cast<j_common_ptr>(cinfo));
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& source = *cinfo->src;
    if (static_cast<unsigned long>(count) > source.bytes_in_buffer) FillInput(cinfo);
    source.next_input_byte += count;
    source.bytes_in_buffer -= static_cast<std::size_t>(count);
}

bool ReadHeader(Session* session) {
    if (setjmp(session->jump)) return false;
    jpeg_create_decompress(&session->cinfo);
    session->cinfo.src = &session->source;
    session->cinfo.progress = &session->progress;
    jpeg_read_header(&session->cinfo, TRUE);
    return true;
}

// Fills `pixels` (rows of `stride` bytes, as many as the header says) with 4-byte
// pixels in the colour space chosen before the call.
bool ReadPixels(Session* session, JSAMPLE* pixels, std::size_t stride) {
    if (setjmp(session->jump)) return false;
    jpeg_decompress_struct& cinfo = session->cinfo;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
        cinfo.output_components != 4) {
        std::snprintf(session->message, JMSG_LENGTH_MAX, "unexpected output layout");
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    return true;
}

// Frees libjpeg's state, also after a failed or never-finished create.
struct Guard {
    ~Guard() { jpeg_destroy_decompress(cinfo); }
    j_decompress_ptr cinfo;
};

// CMYK as libjpeg hands it over, in place to RGBA. Files with an Adobe marker store the
// inks inverted (255 = no ink), the usual case; others store them straight.
void CmykToRgba(std::uint8_t* pixels, std::size_t count, bool inverted) {
    for (std::uint8_t* p = pixels; p != pixels + count * 4; p += 4) {
        const unsigned c = inverted ? p[0] : 255u - p[0];
        const unsigned m = inverted ? p[1] : 255u - p[1];
        const unsigned y = inverted ? p[2] : 255u - p[2];
        const unsigned k = inverted ? p[3] : 255u - p[3];
        p[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
        p[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        p[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        p[3] = 255;
    }
}

std::string Failure(const Session& session) {
    const std::string reason = session.truncated ? "truncated after " + std::to_string(session.size) + " bytes"
                                                 : std::string(session.message);
    return std::string(kImageDoesNotDecode) + "corrupt JPEG data: " + reason;
}

} // namespace

std::string DecodeJpeg(const std::string& bytes, const ImageLimits& limits, TexturePtr& out) {
    Session session{};
    session.size = bytes.size();
    session.cinfo.err = jpeg_std_error(&session.error);
    session.error.error_exit = OnError;
    session.error.output_message = OnMessage;
    session.cinfo.client_data = &session;
    session.source.next_input_byte = reinterpret_cast<const JOCTET*>(bytes.data());
    session.source.bytes_in_buffer = bytes.size();
    session.source.init_source = InitSource;
    session.source.fill_input_buffer = FillInput;
    session.source.skip_input_data = SkipInput;
    session.source.resync_to_restart = jpeg_resync_to_restart;
    session.source.term_source = TermSource;
    session.progress.progress_monitor = OnProgress;
    Guard guard{&session.cinfo};

    if (!ReadHeader(&session)) return Failure(session);
    jpeg_decompress_struct& cinfo = session.cinfo;
    const std::uint32_t width = cinfo.image_width;
    const std::uint32_t height = cinfo.image_height;
    if (std::string refusal = CheckImageSize(width, height, limits); !refusal.empty()) return refusal;

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // A multi-scan file keeps every coefficient (two bytes a sample, blocks padded to
    // whole MCUs); past this budget libjpeg fails rather than allocating more.
    const std::uint64_t coefficients =
        (std::uint64_t{width} + 32) * (std::uint64_t{height} + 32) * static_cast<std::uint64_t>(cinfo.num_components) * 2;
    cinfo.mem->max_memory_to_use = static_cast<long>(std::min<std::uint64_t>(coefficients + kMemorySlack, LONG_MAX));

    TexturePtr texture;
    if (std::string error = AllocateTexture(width, height, texture); !error.empty()) return error;
    if (!ReadPixels(&session, texture->rgba.data(), std::size_t{width} * 4)) return Failure(session);
    if (cmyk) CmykToRgba(texture->rgba.data(), std::size_t{width} * height, cinfo.saw_Adobe_marker);
    out = std::move(texture);
    return {};
}
