#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

// A pixel buffer in Cairo's ARGB32 layout: one native-endian 32-bit word per pixel,
// alpha in the high byte, colour premultiplied by alpha. Rows are `stride` bytes apart.
class Image {
  public:
    Image() = default;
    // A fully transparent image.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * stride_;
    }
    const std::vector<std::uint8_t>& bytes() const { return pixels_; }

    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t premultipliedArgb);
    // Straight (not premultiplied) colour, as image files store it: {r, g, b, a}.
    std::array<std::uint8_t, 4> rgba(int x, int y) const;
    void setRgba(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

    // A new Cairo image surface holding a copy of the pixels; the caller owns the
    // reference and releases it with cairo_surface_destroy. Null for an empty image.
    cairo_surface_t* makeSurface() const;
    // Copies an ARGB32 or RGB24 image surface; nullopt for any other kind of surface.
    static std::optional<Image> fromSurface(cairo_surface_t* surface);

    friend bool operator==(const Image&, const Image&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace rt
