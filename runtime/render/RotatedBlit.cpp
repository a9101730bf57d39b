#include "runtime/render/RotatedBlit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rt {
namespace {

constexpr int kFrac = 16;  // fixed-point bits of a source coordinate
constexpr double kOne = 1 << kFrac;

std::int64_t fixed(double v) {
    return std::llround(v * kOne);
}

std::uint32_t texel(const PixelView& s, std::int64_t x, std::int64_t y) {
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return 0;
    return reinterpret_cast<const std::uint32_t*>(s.data + y * s.stride)[x];
}

// Two channels at a time: the red and blue (or alpha and green) bytes of a pixel sit 16 bits
// apart, so one multiply scales both without carries crossing.
constexpr std::uint32_t kPair = 0x00ff00ff;

std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & kPair) * g + (b & kPair) * f) >> 8) & kPair;
    const std::uint32_t ag = ((((a >> 8) & kPair) * g + ((b >> 8) & kPair) * f) >> 8) & kPair;
    return rb | (ag << 8);
}

std::uint32_t scale(std::uint32_t p, std::uint32_t a256) {
    return (((p & kPair) * a256 >> 8) & kPair) | ((((p >> 8) & kPair) * a256 >> 8 & kPair) << 8);
}

// d * keep / 255 for each channel, rounded.
std::uint32_t fade(std::uint32_t d, std::uint32_t keep) {
    std::uint32_t rb = (d & kPair) * keep + 0x00800080;
    rb = ((rb + ((rb >> 8) & kPair)) >> 8) & kPair;
    std::uint32_t ag = ((d >> 8) & kPair) * keep + 0x00800080;
    ag = (ag + ((ag >> 8) & kPair)) & ~kPair;
    return rb | ag;
}

// Narrows [x0, x1) to where lo < u0 + x * du < hi, a pixel wider on each side; the texel
// fetch decides exactly.
void narrow(double u0, double du, double lo, double hi, double& x0, double& x1) {
    if (std::abs(du) < 1e-12) {
        if (u0 <= lo || u0 >= hi) x1 = x0;
        return;
    }
    double a = (lo - u0) / du, b = (hi - u0) / du;
    if (a > b) std::swap(a, b);
    x0 = std::max(x0, std::floor(a) - 1), x1 = std::min(x1, std::ceil(b) + 1);
}

// The clip's spans on row y, sorted and joined.
void rowSpans(const std::vector<PixelRect>& clip, int y, std::vector<std::pair<int, int>>& out) {
    out.clear();
    for (const PixelRect& r : clip)
        if (!r.empty() && y >= r.y && y < r.bottom()) out.emplace_back(r.x, r.right());
    std::sort(out.begin(), out.end());
    std::size_t n = 0;
    for (const auto& s : out) {
        if (n > 0 && s.first <= out[n - 1].second)
            out[n - 1].second = std::max(out[n - 1].second, s.second);
        else
            out[n++] = s;
    }
    out.resize(n);
}

// Bilinear sample at 16.16 source position (u, v), times alpha (0..256), over d.
std::uint32_t sampleOver(const PixelView& src, std::int64_t u, std::int64_t v, std::uint32_t a256,
                         std::uint32_t d) {
    const std::int64_t tx = u >> kFrac, ty = v >> kFrac;  // floor
    std::uint32_t p00, p10, p01, p11;
    if (static_cast<std::uint64_t>(tx) < static_cast<std::uint64_t>(src.w - 1) &&
        static_cast<std::uint64_t>(ty) < static_cast<std::uint64_t>(src.h - 1)) {
        const auto* top = reinterpret_cast<const std::uint32_t*>(src.data + ty * src.stride) + tx;
        const auto* below = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(top) + src.stride);
        p00 = top[0], p10 = top[1], p01 = below[0], p11 = below[1];
    } else {  // on the edge: what lies beyond is transparent
        p00 = texel(src, tx, ty), p10 = texel(src, tx + 1, ty);
        p01 = texel(src, tx, ty + 1), p11 = texel(src, tx + 1, ty + 1);
    }
    if ((p00 | p10 | p01 | p11) == 0) return d;
    std::uint32_t s = p00;  // inside flat art the four are one colour, and so is the mix
    if (p10 != p00 || p01 != p00 || p11 != p00) {
        const auto fx = static_cast<std::uint32_t>(u >> (kFrac - 8)) & 255;
        const auto fy = static_cast<std::uint32_t>(v >> (kFrac - 8)) & 255;
        s = lerp(lerp(p00, p10, fx), lerp(p01, p11, fx), fy);
    }
    if (a256 < 256) s = scale(s, a256);
    // Premultiplied over: each channel is at most its alpha, so no sum passes 255.
    const std::uint32_t keep = 255 - (s >> 24);
    return keep == 0 ? s : s + fade(d, keep);
}

// Pixels taken together when looking for empty source blocks.
constexpr int kRun = 16;

// Whether the taps of pixels x0 .. x1 (inclusive) can reach a visible texel.
bool reaches(const Occupancy& o, std::int64_t u0, std::int64_t v0, std::int64_t du, std::int64_t dv,
             int x0, int x1) {
    const std::int64_t ua = u0 + x0 * du, ub = u0 + x1 * du;
    const std::int64_t va = v0 + x0 * dv, vb = v0 + x1 * dv;
    // The filter reads the texel at the floor and the one after it.
    const auto block = [](std::int64_t t) {
        return static_cast<int>(std::clamp<std::int64_t>(t, -2, 1 << 24) >> Occupancy::kShift);
    };
    return o.any(block(std::min(ua, ub) >> kFrac), block(std::min(va, vb) >> kFrac),
                 block((std::max(ua, ub) >> kFrac) + 1), block((std::max(va, vb) >> kFrac) + 1));
}

}  // namespace

bool Occupancy::any(int c0, int r0, int c1, int r1) const {
    c0 = std::max(c0, 0), r0 = std::max(r0, 0);
    c1 = std::min(c1, cols - 1), r1 = std::min(r1, rows - 1);
    if (c0 > c1 || r0 > r1) return false;  // beyond the raster: transparent
    const auto at = [&](int c, int r) {
        return sums[static_cast<std::size_t>(r) * (cols + 1) + static_cast<std::size_t>(c)];
    };
    return at(c1 + 1, r1 + 1) - at(c0, r1 + 1) - at(c1 + 1, r0) + at(c0, r0) != 0;
}

Occupancy occupancyOf(const PixelView& src) {
    Occupancy o;
    constexpr int side = 1 << Occupancy::kShift;
    o.cols = (src.w + side - 1) / side, o.rows = (src.h + side - 1) / side;
    const auto stride = static_cast<std::size_t>(o.cols) + 1;
    o.sums.assign(stride * (static_cast<std::size_t>(o.rows) + 1), 0);
    std::vector<std::uint32_t> seen(static_cast<std::size_t>(o.cols));
    const int whole = src.w / side;  // block columns without a ragged edge
    for (int r = 0; r < o.rows; ++r) {
        std::fill(seen.begin(), seen.end(), 0);
        for (int y = r * side; y < std::min(src.h, (r + 1) * side); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(src.data + y * src.stride);
            for (int c = 0; c < whole; ++c) {
                std::uint32_t any = 0;
                for (int i = 0; i < side; ++i) any |= row[c * side + i];
                seen[static_cast<std::size_t>(c)] |= any;
            }
            for (int x = whole * side; x < src.w; ++x)
                seen[static_cast<std::size_t>(whole)] |= row[x];
        }
        std::uint32_t line = 0;
        for (int c = 0; c < o.cols; ++c) {
            line += seen[static_cast<std::size_t>(c)] != 0;
            o.sums[(r + 1) * stride + c + 1] = o.sums[r * stride + c + 1] + line;
        }
    }
    return o;
}

void blitRotated(const PixelView& src, const Matrix& toDst, double alpha, const PixelView& dst,
                 const std::vector<PixelRect>& clip, const Occupancy* occupancy) {
    const auto a256 = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
    if (src.w <= 0 || src.h <= 0 || a256 == 0) return;
    PixelRect all;
    for (const PixelRect& r : clip) all = all.united(r);
    all = all.intersected({0, 0, dst.w, dst.h});
    // Destination pixel centres to the source's texel grid (texel centres at whole numbers).
    const Matrix inv = Matrix{1, 0, 0, 1, -0.5, -0.5} * toDst.inverted();
    const std::int64_t du = fixed(inv.a), dv = fixed(inv.b);
    std::vector<std::pair<int, int>> spans;
    for (int y = all.y; y < all.bottom(); ++y) {
        const double yc = y + 0.5;
        const double u0 = inv.a * 0.5 + inv.c * yc + inv.tx, v0 = inv.b * 0.5 + inv.d * yc + inv.ty;
        double from = all.x, to = all.right();
        narrow(u0, inv.a, -1, src.w, from, to);
        narrow(v0, inv.b, -1, src.h, from, to);
        if (from >= to) continue;
        rowSpans(clip, y, spans);
        const std::int64_t U0 = fixed(u0), V0 = fixed(v0);
        auto* row = reinterpret_cast<std::uint32_t*>(dst.data + std::ptrdiff_t{y} * dst.stride);
        for (const auto& [spanFrom, spanTo] : spans) {
            const int xs = std::max(spanFrom, static_cast<int>(from));
            const int xe = std::min(spanTo, static_cast<int>(to));
            for (int x = xs; x < xe;) {
                const int end = std::min(xe, x + kRun);
                if (occupancy && !reaches(*occupancy, U0, V0, du, dv, x, end - 1)) {
                    x = end;  // every tap on empty blocks: nothing to draw
                    continue;
                }
                for (; x < end; ++x)
                    row[x] = sampleOver(src, U0 + x * du, V0 + x * dv, a256, row[x]);
            }
        }
    }
}

}  // namespace rt
