#pragma once
#include <memory>

#include "runtime/display/DisplayObject.h"

namespace rt {

class Image;

// A decoded picture on the display. Its own size is the picture's pixel size, given by
// whoever decoded it (the display tree does not read images); width and height scale it.
// Takes no pointer input of its own, like drawn art.
class Bitmap : public DisplayObject {
  public:
    Bitmap(std::shared_ptr<const Image> image, double pixelWidth, double pixelHeight);

    const std::shared_ptr<const Image>& image() const { return image_; }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on);
    Rect localBounds() const override;

  private:
    std::shared_ptr<const Image> image_;
    double pixelWidth_, pixelHeight_;
    bool smoothing_ = false;
};

}  // namespace rt
