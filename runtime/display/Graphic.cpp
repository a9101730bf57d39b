/*
 * A leaf that reports fixed bounds and tests hits against them, refined by an optional shape.
 */
#include "runtime/display/Graphic.h"

namespace rt {

Graphic::Graphic(std::shared_ptr<const Drawing> drawing, Rect bounds,
                 std::shared_ptr<const HitShape> shape)
    : DisplayObject(NodeKind::Graphic),
      drawing_(std::move(drawing)),
      shape_(std::move(shape)),
      rect_(bounds) {
    setMouseEnabled(false);
}

Graphic::Graphic(Rect rect, std::uint32_t rgb, double fillAlpha)
    : DisplayObject(NodeKind::Graphic), rect_(rect), rgb_(rgb), fillAlpha_(fillAlpha) {
    setMouseEnabled(false);
}

Rect Graphic::localBounds() const {
    return rect_;
}

bool Graphic::hitsLocal(Point p) const {
    // Bounds are checked first, so the shape is asked only about points inside them; without one,
    // the bounds decide alone.
    return rect_.contains(p) && (!shape_ || shape_->hits(p));
}

}  // namespace rt
