/*
 * Puts a shared decoded image on the display; without an image its bounds are empty, and setting
 * smoothing to its present value invalidates nothing.
 */
#include "runtime/render/Bitmap.h"

#include "runtime/media/Image.h"

namespace rt {

Bitmap::Bitmap(std::shared_ptr<const Image> image)
    : DisplayObject(NodeKind::Bitmap), image_(std::move(image)) {
    setMouseEnabled(false);
}

void Bitmap::setSmoothing(bool on) {
    if (smoothing_ != on) smoothing_ = on, invalidate();
}

Rect Bitmap::localBounds() const {
    if (!image_) return {};
    return {0, 0, static_cast<double>(image_->width()), static_cast<double>(image_->height())};
}

}  // namespace rt
