#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace rt {

// A rectangle of whole device pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    std::int64_t area() const { return empty() ? 0 : std::int64_t{w} * h; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() &&
               o.y < bottom();
    }
    PixelRect united(const PixelRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        const int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    PixelRect intersected(const PixelRect& o) const {
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool operator==(const PixelRect&) const = default;
};

// Merges rectangles into at most maxCount, joining those whose union costs little more
// than they do apart; the result covers every input pixel.
std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, std::size_t maxCount);

}  // namespace rt
