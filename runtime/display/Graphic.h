#pragma once
#include <cstdint>
#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/HitShape.h"

namespace rt {

class Drawing;

// Drawn content without pointer input of its own: an SVG drawing or a filled rectangle
// (hit areas, markers). Pointer hits on it go to the nearest interactive ancestor.
class Graphic : public DisplayObject {
  public:
    // The bounds come from whoever read the drawing (its viewBox); with a shape, hits
    // follow the drawing's visible pixels instead of its bounds.
    Graphic(std::shared_ptr<const Drawing> drawing, Rect bounds,
            std::shared_ptr<const HitShape> shape = nullptr);
    Graphic(Rect rect, std::uint32_t rgb, double fillAlpha);

    const std::shared_ptr<const Drawing>& drawing() const { return drawing_; }
    const std::shared_ptr<const HitShape>& shape() const { return shape_; }
    const Rect& rect() const { return rect_; }
    std::uint32_t fillColor() const { return rgb_; }
    double fillAlpha() const { return fillAlpha_; }
    Rect localBounds() const override;
    bool hitsLocal(Point p) const override;

  private:
    std::shared_ptr<const Drawing> drawing_;
    std::shared_ptr<const HitShape> shape_;
    Rect rect_;
    std::uint32_t rgb_ = 0;
    double fillAlpha_ = 0;
};

}  // namespace rt
