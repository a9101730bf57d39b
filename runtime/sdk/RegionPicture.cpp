/*
 * Renders a region of a node into a new image, throwing when it would have no pixels.
 */
#include "runtime/sdk/RegionPicture.h"

#include <cmath>
#include <stdexcept>

#include "runtime/render/Renderer.h"

namespace rt {

Image drawRegion(const DisplayObject& node, const Rect& region, double sx, double sy) {
    // Rounds up to keep part pixels: 100.2 gives 101. The 1e-6 absorbs rounding noise, so
    // 100.0000001 stays 100.
    const int w = static_cast<int>(std::ceil(region.w * std::abs(sx) - 1e-6));
    const int h = static_cast<int>(std::ceil(region.h * std::abs(sy) - 1e-6));
    if (w <= 0 || h <= 0) throw std::invalid_argument("drawRegion: empty region");
    Renderer renderer(w, h);
    renderer.renderNode(node, Matrix{sx, 0, 0, sy, -region.x * sx, -region.y * sy});
    auto image = Image::fromSurface(renderer.surface());
    if (!image) throw std::runtime_error("drawRegion: no picture");
    return std::move(*image);
}

}  // namespace rt
