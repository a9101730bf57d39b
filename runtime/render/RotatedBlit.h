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

// Draws `src` under `toDst` (source pixels to destination pixels) with bilinear filtering,
// times `alpha`, over `dst`, inside the union of `clip` (each pixel once, however the
// rectangles overlap). Pixels beyond the source count as transparent.
// The general compositor spends most of a rotated full-screen frame per pixel; this visits
// only the rows' spans the source can reach and skips its transparent texels. Each pixel
// depends on its own coordinates only, so bands painted apart match one pass.
void blitRotated(const PixelView& src, const Matrix& toDst, double alpha, const PixelView& dst,
                 const std::vector<PixelRect>& clip);

}  // namespace rt
