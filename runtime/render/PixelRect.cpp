#include "runtime/render/PixelRect.h"

namespace rt {
namespace {

// Pixels a union paints beyond what the two rectangles cover.
std::int64_t joinCost(const PixelRect& a, const PixelRect& b) {
    return a.united(b).area() - a.area() - b.area() + a.intersected(b).area();
}

}  // namespace

std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, std::size_t maxCount) {
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    // A little slack favours fewer, larger rectangles: each one costs a clip step and an
    // upload of its own.
    constexpr std::int64_t kSlack = 64 * 64;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (joinCost(rects[i], rects[j]) > kSlack) continue;
                rects[i] = rects[i].united(rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
    while (rects.size() > std::max<std::size_t>(maxCount, 1)) {
        std::size_t bi = 0, bj = 1;
        std::int64_t best = joinCost(rects[0], rects[1]);
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (const std::int64_t c = joinCost(rects[i], rects[j]); c < best)
                    best = c, bi = i, bj = j;
        rects[bi] = rects[bi].united(rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return rects;
}

}  // namespace rt
