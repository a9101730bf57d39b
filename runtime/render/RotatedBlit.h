#pragma once
#include <cstdint>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/render/PixelRect.h"

namespace rt {

// Premultiplied ARGB32 pixels, rows `stride` bytes apart.
struct PixelView {
    std::uint8_t* data = nullptr;
    int w = 0, h = 0, stride = 0;
};

// Which 8 x 8 blocks of a raster hold any visible texel, as a summed-area table: the rotated
// compositor passes over the empty parts of a sparse drawing (the gaps between a star's
// points) a run of pixels at a time. Made once per raster, a 64th of its pixels in size.
struct Occupancy {
    static constexpr int kShift = 3;
    int cols = 0, rows = 0;
    std::vector<std::uint32_t> sums;  // (cols + 1) x (rows + 1), row-major
    // Whether any block in columns [c0, c1] and rows [r0, r1] holds a visible texel.
    bool any(int c0, int r0, int c1, int r1) const;
};
Occupancy occupancyOf(const PixelView& src);

// Draws `src` under `toDst` (source pixels to destination pixels) with bilinear filtering,
// times `alpha`, over `dst`, inside the union of `clip` (each pixel once, however the
// rectangles overlap). Pixels beyond the source count as transparent.
// The general compositor spends most of a rotated full-screen frame per pixel; this visits
// only the rows' spans the source can reach and skips its transparent texels. Each pixel
// depends on its own coordinates only, so bands painted apart match one pass. With the
// source's occupancy the result is the same, sooner.
void blitRotated(const PixelView& src, const Matrix& toDst, double alpha, const PixelView& dst,
                 const std::vector<PixelRect>& clip, const Occupancy* occupancy = nullptr);

}  // namespace rt
