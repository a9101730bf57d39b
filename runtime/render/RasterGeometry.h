#pragma once
#include <algorithm>
#include <cmath>

#include "runtime/display/Geometry.h"
#include "runtime/render/Drawing.h"
#include "runtime/render/PixelRect.h"

namespace rt {

// The largest raster side made.
inline constexpr double kMaxRaster = 4096;

// Device box of a rect under the linear part of m, padded to whole pixels.
inline Rect deviceBox(const Rect& r, const Matrix& m, double pad) {
    Matrix lin{m.a, m.b, m.c, m.d, 0, 0};
    Rect b = lin.apply(r);
    const double l = std::floor(b.x - pad), t = std::floor(b.y - pad);
    return {l, t, std::ceil(b.right() + pad) - l, std::ceil(b.bottom() + pad) - t};
}

inline PixelRect pixelBox(const Rect& r) {
    const double l = std::floor(r.x), t = std::floor(r.y);
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(std::ceil(r.right()) - l),
            static_cast<int>(std::ceil(r.bottom()) - t)};
}

inline PixelRect padded(PixelRect r, int pad) {
    return {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
}

// Mirrored across the drawing's own vertical axis and otherwise only scaled.
inline bool isMirror(const Matrix& m) {
    return m.b == 0 && m.c == 0 && m.a < 0 && m.d > 0;
}

inline Matrix unmirrored(const Matrix& m) {
    return isMirror(m) ? Matrix{-m.a, 0, 0, m.d, m.tx, m.ty} : m;
}

inline bool sameMatrix(const Matrix& x, const Matrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// The level of scale a drawing whose scale changes every frame is drawn from, on a frame of
// width x height pixels: rasterised at a few levels and drawn from the next larger one with
// filtering, instead of once per frame; never larger than the screen on either side nor in
// pixels, where finer detail goes by too fast to show. The levels halve down from that
// largest one, so a growing scale meets each once and none lies just below the largest.
inline Matrix scalingBase(const Drawing& d, const Matrix& m, int width, int height) {
    const double scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    const double largest = std::max({d.bounds().w, d.bounds().h, 1.0});
    const double area = std::max(d.bounds().w, 1.0) * std::max(d.bounds().h, 1.0);
    const double screen = std::max(width, height);
    const double top = std::min(
        {(kMaxRaster - 4) / largest, screen / largest, std::sqrt(double(width) * height / area)});
    const double level =
        top / std::exp2(std::floor(std::log2(top / std::clamp(scale, top / 4096, top))));
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    return Matrix{mirrored ? -level : level, 0, 0, level, 0, 0};
}

}  // namespace rt
