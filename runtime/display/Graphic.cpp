#include "runtime/display/Graphic.h"

namespace rt {

Graphic::Graphic(std::shared_ptr<const Drawing> drawing, Rect bounds)
    : DisplayObject(NodeKind::Graphic), drawing_(std::move(drawing)), rect_(bounds) {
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
