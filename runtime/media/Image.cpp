/*
 * Holds pixels as premultiplied 32-bit words and converts them to and from straight colour and
 * Cairo surfaces. pixel and setPixel move raw words, while rgba and setRgba go through the
 * rounding helpers. Surfaces are copied in both directions, so an Image never shares memory with
 * Cairo.
 */
#include "runtime/media/Image.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>

namespace rt {
namespace {

// Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
std::uint8_t premultiply(std::uint8_t c, std::uint8_t a) {
    return static_cast<std::uint8_t>((c * a + 127) / 255);
}

// Undoes premultiply up to rounding: 100 at alpha 128 gives 25564 / 128 = 199, not the original
// 200. The cap matters for words whose colour exceeds their alpha, which would not fit in a byte.
std::uint8_t unpremultiply(std::uint8_t c, std::uint8_t a) {
    if (a == 0) return 0;
    return static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a));
}

}  // namespace

Image::Image(int width, int height) {
    if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
    width_ = width;
    height_ = height;
    stride_ = width * 4;
    // Zero bytes are transparent black. The product is taken in size_t because a large image can
    // pass the range of int.
    pixels_.assign(static_cast<std::size_t>(stride_) * height, 0);
}

// x and y must lie inside the image. memcpy reads the word from a byte buffer without breaking
// alignment or aliasing rules.
std::uint32_t Image::pixel(int x, int y) const {
    std::uint32_t p;
    std::memcpy(&p, row(y) + x * 4, 4);
    return p;
}

void Image::setPixel(int x, int y, std::uint32_t premultipliedArgb) {
    std::memcpy(row(y) + x * 4, &premultipliedArgb, 4);
}

std::array<std::uint8_t, 4> Image::rgba(int x, int y) const {
    const std::uint32_t p = pixel(x, y);
    const auto a = static_cast<std::uint8_t>(p >> 24);
    return {unpremultiply(static_cast<std::uint8_t>(p >> 16), a),
            unpremultiply(static_cast<std::uint8_t>(p >> 8), a),
            unpremultiply(static_cast<std::uint8_t>(p), a), a};
}

void Image::setRgba(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    setPixel(x, y,
             std::uint32_t{a} << 24 | std::uint32_t{premultiply(r, a)} << 16 |
                 std::uint32_t{premultiply(g, a)} << 8 | premultiply(b, a));
}

cairo_surface_t* Image::makeSurface() const {
    if (empty()) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
    // so that it drops anything it has cached.
    cairo_surface_flush(surface);
    unsigned char* dst = cairo_image_surface_get_data(surface);
    const int dstStride = cairo_image_surface_get_stride(surface);
    // Copied row by row because Cairo picks its own stride, which need not equal stride_.
    for (int y = 0; y < height_; ++y)
        std::memcpy(dst + static_cast<std::size_t>(y) * dstStride, row(y),
                    static_cast<std::size_t>(width_) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

std::optional<Image> Image::fromSurface(cairo_surface_t* surface) {
    // The cairo_image_surface getters below apply to image surfaces only, and the copy loop needs
    // four bytes per pixel.
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return std::nullopt;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const unsigned char* src = cairo_image_surface_get_data(surface);
    const int srcStride = cairo_image_surface_get_stride(surface);
    // RGB24 leaves the top byte undefined; it is opaque by definition.
    const std::uint32_t opaque = format == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            std::uint32_t p;
            std::memcpy(&p, src + static_cast<std::size_t>(y) * srcStride + x * 4, 4);
            // For RGB24 the word 0x00336699 becomes 0xFF336699; for ARGB32 the mask is 0 and
            // changes nothing.
            image.setPixel(x, y, p | opaque);
        }
    }
    return image;
}

}  // namespace rt
