/*
 * Puts a decoded picture in the display tree, asking for a redraw only when smoothing really
 * changes.
 */
#include "runtime/display/Bitmap.h"

namespace rt {

Bitmap::Bitmap(std::shared_ptr<const Image> image, double pixelWidth, double pixelHeight)
    : DisplayObject(NodeKind::Bitmap),
      image_(std::move(image)),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight) {
    setMouseEnabled(false);
}

void Bitmap::setSmoothing(bool on) {
    if (smoothing_ != on) smoothing_ = on, invalidate();
}

Rect Bitmap::localBounds() const {
    // Without an image the pixel size passed in is ignored.
    if (!image_) return {};
    return {0, 0, pixelWidth_, pixelHeight_};
}

}  // namespace rt
