#pragma once
#include "runtime/display/Geometry.h"

namespace rt {

// The drawn area of a leaf's content, finer than its bounds: pointer hits follow it, so a
// press on a transparent corner reaches whatever is below.
class HitShape {
  public:
    virtual ~HitShape() = default;
    // The point is in the content's own coordinates.
    virtual bool hits(Point p) const = 0;
};

}  // namespace rt
