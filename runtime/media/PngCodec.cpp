/*
 * Converts between PNG bytes in memory and Image pixels through libpng. Decoding checks the
 * signature, reads the header and applies the size limits; only then does it allocate the image,
 * let libpng write rows straight into it and convert the pixels in place. Encoding copies the
 * pixels into an RGBA buffer and collects libpng's output in a growing vector. The functions that
 * call setjmp turn a libpng error into false, which the public methods turn into an empty result.
 */
#include "runtime/media/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace rt {
namespace {

// libpng reports errors by longjmp. Every function that calls into libpng while a jump
// may land in it holds only trivially destructible locals, so the jump skips no
// destructor; anything owning memory lives in the caller.

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    // Stays at or below size, which keeps the subtraction in readFromSource from wrapping.
    std::size_t pos;
    const DecodeLimits* limits;
};

// libpng does not allow an error handler to return, so control goes to the setjmp armed last, in
// readHeader, readRows or writeRows.
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

void readFromSource(png_structp png, png_bytep out, std::size_t count) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    // Compares against what remains, avoiding a sum that could overflow: at pos 90 of 100, a
    // request for 12 finds 10 left and fails.
    if (src->size - src->pos < count) png_error(png, "truncated");
    if (src->limits->over()) png_error(png, "out of time");
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

struct ReadHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // libpng ignores a null png here, so a failed create needs no special case.
    ~ReadHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Between rows, which a single large compressed chunk may hold many of.
void onRow(png_structp png, png_uint_32, int) {
    if (static_cast<Source*>(png_get_io_ptr(png))->limits->over()) png_error(png, "out of time");
}

// Reads the header and sets the transforms that give 8-bit straight RGBA.
bool readHeader(ReadHandles& h, Source& src, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(h.png))) return false;
    png_set_read_fn(h.png, &src, readFromSource);
    png_set_read_status_fn(h.png, onRow);
    // Makes png_read_info fail on a header with a longer side, before decode sees the dimensions.
    png_set_user_limits(h.png, src.limits->maxSide, src.limits->maxSide);
    png_read_info(h.png, h.info);
    // Palette entries, low-bit grey and tRNS transparency become full 8-bit channels; the alpha
    // added below then applies only where the file gave none.
    png_set_expand(h.png);
    png_set_strip_16(h.png);
    png_set_gray_to_rgb(h.png);
    png_set_add_alpha(h.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(h.png);
    png_read_update_info(h.png, h.info);
    width = png_get_image_width(h.png, h.info);
    height = png_get_image_height(h.png, h.info);
    // The rows go into four-byte pixels, so any other row size would misplace or overrun them: a
    // width of 100 must give 400.
    return png_get_rowbytes(h.png, h.info) == std::size_t{width} * 4;
}

bool readRows(ReadHandles& h, png_bytepp rows) {
    // The jump target set in readHeader ended with that call, so a new one is needed before libpng
    // runs again.
    if (setjmp(png_jmpbuf(h.png))) return false;
    png_read_image(h.png, rows);
    // Reads on to the end chunk, so a file cut off after its pixels fails too.
    png_read_end(h.png, nullptr);
    return true;
}

// Turns rows of straight RGBA bytes into premultiplied native ARGB words, in place.
void rgbaToArgb(Image& image) {
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width(); ++x, p += 4) image.setRgba(x, y, p[0], p[1], p[2], p[3]);
    }
}

struct Sink {
    std::vector<std::uint8_t> bytes;
    bool failed = false;
};

void writeToSink(png_structp png, png_bytep data, std::size_t count) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    // An exception must not unwind through libpng's C frames, so the failure is noted for encode
    // to check afterwards.
    try {
        sink->bytes.insert(sink->bytes.end(), data, data + count);
    } catch (const std::bad_alloc&) {
        sink->failed = true;
    }
}

void flushSink(png_structp) {}

struct WriteHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool writeRows(WriteHandles& h, Sink& sink, int width, int height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(h.png))) return false;
    png_set_write_fn(h.png, &sink, writeToSink, flushSink);
    png_set_IHDR(h.png, h.info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(h.png, h.info);
    png_write_image(h.png, rows);
    png_write_end(h.png, nullptr);
    return true;
}

}  // namespace

bool PngCodec::sniff(std::span<const std::uint8_t> bytes) {
    // The length test comes first because png_sig_cmp reads eight bytes.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<Image> PngCodec::decode(std::span<const std::uint8_t> bytes,
                                      const DecodeLimits& limits) {
    if (!sniff(bytes)) return std::nullopt;
    ReadHandles h;
    h.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!h.png) return std::nullopt;
    h.info = png_create_info_struct(h.png);
    if (!h.info) return std::nullopt;

    Source src{bytes.data(), bytes.size(), 0, &limits};
    png_uint_32 width = 0, height = 0;
    if (!readHeader(h, src, width, height)) return std::nullopt;
    // Has to precede the allocation below, whose size comes from the file's header.
    if (!limits.fits(width, height)) return std::nullopt;

    Image image(static_cast<int>(width), static_cast<int>(height));
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.row(static_cast<int>(y));
    if (!readRows(h, rows.data())) return std::nullopt;
    // Until this runs, the image holds libpng's RGBA bytes rather than its own pixel format.
    rgbaToArgb(image);
    return image;
}

std::vector<std::uint8_t> PngCodec::encode(const Image& image) {
    if (image.empty()) return {};
    // The cast comes first so that the whole product is computed in size_t, not int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width()) * image.height() * 4);
    std::vector<png_bytep> rows(image.height());
    for (int y = 0; y < image.height(); ++y) {
        rows[y] = rgba.data() + static_cast<std::size_t>(y) * image.width() * 4;
        for (int x = 0; x < image.width(); ++x) {
            const auto px = image.rgba(x, y);
            std::memcpy(rows[y] + x * 4, px.data(), 4);
        }
    }
    WriteHandles h;
    h.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!h.png) return {};
    h.info = png_create_info_struct(h.png);
    if (!h.info) return {};
    Sink sink;
    // writeRows can return true with bytes missing, since a failed append does not stop libpng;
    // hence the second test.
    if (!writeRows(h, sink, image.width(), image.height(), rows.data()) || sink.failed) return {};
    return std::move(sink.bytes);
}

}  // namespace rt
