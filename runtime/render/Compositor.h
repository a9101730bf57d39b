#pragma once
#include <vector>

#include "runtime/render/FrameDiff.h"
#include "runtime/render/PixelRect.h"

namespace rt {

// Puts a frame together from its draw operations (rasters at a transform with alpha, filled
// rectangles) over the damaged pixels; the rasters themselves are made on the CPU.
class Compositor {
  public:
    virtual ~Compositor() = default;
    // Paints the operations that touch the damage, over black, inside it.
    virtual void compose(const DrawOps& ops, const std::vector<PixelRect>& damage) = 0;
};

}  // namespace rt
