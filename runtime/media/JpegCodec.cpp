#include "runtime/media/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// jpeglib.h expects size_t and FILE to be declared already.
#include <jerror.h>
#include <jpeglib.h>

namespace rt {
namespace {

// libjpeg reports errors through error_exit, which must not return; it longjmps back.
// Every function that calls into libjpeg while a jump may land in it holds only
// trivially destructible locals, so the jump skips no destructor.

struct ErrorJump {
    // Must stay the first member: onError casts the jpeg_error_mgr pointer back to the whole
    // ErrorJump.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

// The memory source pads a short file with a fake end marker and only warns; a cut-off
// file must fail instead of decoding into grey. A scan that refines what no earlier scan
// sent is no real encoder's output, only a way to make the decoder pass over every block
// again.
void onMessage(j_common_ptr cinfo, int level) {
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_BOGUS_PROGRESSION)) onError(cinfo);
}

// Called between rows of every input and output pass: the scan count and the limits'
// clock and stop flag end a decode that has gone on too long. A scan that sends the same
// band of the same components at the same bits as an earlier one adds nothing: no
// encoder writes one, so it ends the decode at once instead of at the scan limit.
struct Progress {
    static constexpr int kKept = 128;
    jpeg_progress_mgr mgr;
    const DecodeLimits* limits;
    int scan;  // the last scan looked at
    std::uint32_t seen[kKept];
};

std::uint32_t scanSignature(j_decompress_ptr d) {
    std::uint32_t components = 0;
    for (int i = 0; i < d->comps_in_scan; ++i)
        components |= 1u << (d->cur_comp_info[i]->component_index & 7);
    return components << 20 | static_cast<std::uint32_t>(d->Ss) << 14 |
           static_cast<std::uint32_t>(d->Se) << 8 | static_cast<std::uint32_t>(d->Ah & 15) << 4 |
           static_cast<std::uint32_t>(d->Al & 15);
}

void onProgress(j_common_ptr cinfo) {
    auto* p = reinterpret_cast<Progress*>(cinfo->progress);
    const auto d = reinterpret_cast<j_decompress_ptr>(cinfo);
    const int scan = d->input_scan_number;
    if (scan > p->limits->maxScans || p->limits->over()) onError(cinfo);
    if (!d->progressive_mode || scan == p->scan || scan < 1 || scan > Progress::kKept) return;
    p->scan = scan;
    const std::uint32_t signature = scanSignature(d);
    for (int i = 0; i < scan - 1; ++i)
        if (p->seen[i] == signature) onError(cinfo);
    p->seen[scan - 1] = signature;
}

// Replaces libjpeg's default, which prints messages to stderr.
void silence(j_common_ptr) {}

void installErrors(ErrorJump& err) {
    // Fills in the whole table of defaults, so it has to run before the overrides below.
    jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onError;
    err.mgr.emit_message = onMessage;
    err.mgr.output_message = silence;
}

struct Decoder {
    ErrorJump err;
    Progress progress{};
    jpeg_decompress_struct info{};
    bool created = false;
    ~Decoder() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

bool readHeader(Decoder& d, std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
    installErrors(d.err);
    d.info.err = &d.err.mgr;
    if (setjmp(d.err.jump)) return false;
    // Destroying a zeroed struct is a no-op, so it may be marked before creation fails.
    d.created = true;
    jpeg_create_decompress(&d.info);
    d.progress.mgr.progress_monitor = onProgress;
    d.progress.limits = &limits;
    d.info.progress = &d.progress.mgr;
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    return true;
}

bool startDecoding(Decoder& d) {
    // The target set in readHeader died when that function returned, so a new one is needed before
    // calling libjpeg again.
    if (setjmp(d.err.jump)) return false;
    jpeg_start_decompress(&d.info);
    // putPixel reads three or four bytes per pixel according to the colour space, so the component
    // count has to agree with it.
    return d.info.output_components == (d.info.out_color_space == JCS_CMYK ? 4 : 3);
}

// Files written as CMYK by common tools store the channels inverted.
void putPixel(Image& image, int x, int y, const std::uint8_t* p, bool cmyk) {
    if (cmyk) {
        // Being inverted, 255 means no ink, and the product is the brightness itself: 200 with k
        // at 128 gives 100.
        const int k = p[3];
        image.setRgba(x, y, static_cast<std::uint8_t>(p[0] * k / 255),
                      static_cast<std::uint8_t>(p[1] * k / 255),
                      static_cast<std::uint8_t>(p[2] * k / 255), 0xFF);
    } else {
        image.setRgba(x, y, p[0], p[1], p[2], 0xFF);
    }
}

// line must hold one full row of output_width times output_components bytes; it is passed in
// because a vector in here could be skipped by a jump.
bool readRows(Decoder& d, Image& image, std::uint8_t* line) {
    if (setjmp(d.err.jump)) return false;
    const bool cmyk = d.info.out_color_space == JCS_CMYK;
    const int components = d.info.output_components;
    while (d.info.output_scanline < d.info.output_height) {
        // Taken before the read, which moves output_scanline on to the next row.
        const int y = static_cast<int>(d.info.output_scanline);
        JSAMPROW rows[1] = {line};
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1) return false;
        for (int x = 0; x < image.width(); ++x) putPixel(image, x, y, line + x * components, cmyk);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

struct Encoder {
    ErrorJump err;
    jpeg_compress_struct info{};
    bool created = false;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    ~Encoder() {
        if (created) jpeg_destroy_compress(&info);
        // jpeg_mem_dest allocates the buffer with malloc when out starts as null, hence free.
        std::free(out);
    }
};

bool writeRows(Encoder& e, const Image& image, int quality, std::uint8_t* line) {
    installErrors(e.err);
    e.info.err = &e.err.mgr;
    if (setjmp(e.err.jump)) return false;
    e.created = true;
    jpeg_create_compress(&e.info);
    jpeg_mem_dest(&e.info, &e.out, &e.outSize);
    e.info.image_width = static_cast<JDIMENSION>(image.width());
    e.info.image_height = static_cast<JDIMENSION>(image.height());
    e.info.input_components = 3;
    // Set before jpeg_set_defaults, which chooses the file's colour space from it.
    e.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, quality, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Premultiplied colour plus the uncovered share of white.
            const std::uint32_t p = image.pixel(x, y);
            // JPEG has no alpha, so the picture is laid on white: black at alpha 128 becomes 127,
            // and white at alpha 128, stored as 128, becomes 255. The sum stays within a byte as
            // long as no colour exceeds its alpha.
            const int white = 255 - static_cast<int>(p >> 24);
            line[x * 3] = static_cast<std::uint8_t>(((p >> 16) & 0xFF) + white);
            line[x * 3 + 1] = static_cast<std::uint8_t>(((p >> 8) & 0xFF) + white);
            line[x * 3 + 2] = static_cast<std::uint8_t>((p & 0xFF) + white);
        }
        JSAMPROW rows[1] = {line};
        jpeg_write_scanlines(&e.info, rows, 1);
    }
    // Flushes the last data; out and outSize describe the complete file only after this.
    jpeg_finish_compress(&e.info);
    return true;
}

}  // namespace

bool JpegCodec::sniff(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Image> JpegCodec::decode(std::span<const std::uint8_t> bytes,
                                       const DecodeLimits& limits) {
    if (!sniff(bytes)) return std::nullopt;
    Decoder d;
    if (!readHeader(d, bytes, limits)) return std::nullopt;
    if (!limits.fits(d.info.image_width, d.info.image_height)) return std::nullopt;
    if (!startDecoding(d)) return std::nullopt;

    Image image(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height));
    std::vector<std::uint8_t> line(static_cast<std::size_t>(d.info.output_width) *
                                   d.info.output_components);
    if (!readRows(d, image, line.data())) return std::nullopt;
    return image;
}

// An empty result stands for failure and for an empty image alike; quality outside 1 to 100 is
// clamped.
std::vector<std::uint8_t> JpegCodec::encode(const Image& image, int quality) {
    if (image.empty()) return {};
    Encoder e;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(image.width()) * 3);
    if (!writeRows(e, image, std::clamp(quality, 1, 100), line.data())) return {};
    // Copied out because the Encoder frees its buffer on return.
    return std::vector<std::uint8_t>(e.out, e.out + e.outSize);
}

}  // namespace rt
