/*
 * Replaces a surface's picture with a blurred, single-colour silhouette of its alpha. makeGlow
 * copies the alpha into a float array, runs boxPass over rows and then columns up to three times,
 * and writes the tinted result over the same pixels.
 */
#include "runtime/render/GlowRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {
namespace {

// One box-blur pass over rows (step 1) or columns (step = width) with a running sum.
void boxPass(std::vector<float>& a, int w, int h, int radius, bool horizontal) {
    if (radius <= 0) return;
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<float> line(n);
    const float scale = 1.0f / (2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return horizontal ? a[l * w + i] : a[i * w + l]; };
        // Copied first because at(i) is overwritten while the window still needs the old values
        // behind it.
        for (int i = 0; i < n; ++i) line[i] = at(i);
        float sum = 0;
        // Pixels past either end count as zero but the divisor stays full, so values fade towards
        // the edges.
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < n) ? line[i] : 0;
        for (int i = 0; i < n; ++i) {
            at(i) = sum * scale;
            // With radius 2 at i = 5 the window is 3..7; the next one gains 8 and loses 3.
            const int add = i + radius + 1, drop = i - radius;
            sum += (add < n ? line[add] : 0) - (drop >= 0 ? line[drop] : 0);
        }
    }
}

}  // namespace

void makeGlow(cairo_surface_t* surface, const GlowFilter& f, double blurX, double blurY) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface),
              h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<float> alpha(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) alpha[y * w + x] = (row[x] >> 24) / 255.0f;
    }
    const int passes = std::clamp(f.quality, 1, 3);
    // A blur of 6 gives radius 3, a window of 7 pixels; below 1 it gives 0 and boxPass does
    // nothing.
    const int rx = static_cast<int>(std::lround(blurX / 2)),
              ry = static_cast<int>(std::lround(blurY / 2));
    for (int p = 0; p < passes; ++p) {
        boxPass(alpha, w, h, rx, true);
        boxPass(alpha, w, h, ry, false);
    }
    const double opacity = std::clamp(f.alpha, 0.0, 1.0);
    const unsigned r = (f.color >> 16) & 0xFF, g = (f.color >> 8) & 0xFF, b = f.color & 0xFF;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Capped before opacity applies, so a high strength widens the solid part without
            // exceeding the filter's alpha.
            const double a = std::min(1.0, alpha[y * w + x] * f.strength) * opacity;
            const unsigned A = static_cast<unsigned>(std::lround(a * 255));
            // Cairo's ARGB32 is premultiplied: red 200 at A 128 is stored as 100.
            row[x] = A << 24 | (r * A / 255) << 16 | (g * A / 255) << 8 | (b * A / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace rt
