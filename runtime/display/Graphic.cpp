#include "runtime/display/Graphic.h"

#include "runtime/render/Drawing.h"

namespace rt {

Graphic::Graphic(std::shared_ptr<const Drawing> drawing)
    : DisplayObject(NodeKind::Graphic), drawing_(std::move(drawing)) {
    rect_ = drawing_->bounds();
    setMouseEnabled(false);
}

Graphic::Graphic(Rect rect, std::uint32_t rgb, double fillAlpha)
    : DisplayObject(NodeKind::Graphic), rect_(rect), rgb_(rgb), fillAlpha_(fillAlpha) {
    setMouseEnabled(false);
}

Rect Graphic::localBounds() const {
    return rect_;
}

}  // namespace rt
