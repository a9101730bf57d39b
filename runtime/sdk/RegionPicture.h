#pragma once
#include "runtime/display/Geometry.h"
#include "runtime/media/Image.h"

namespace rt {

class DisplayObject;

// `region` (node coordinates) of the node's content drawn at sx by sy pixels per unit into
// a new image; the node's own transform and visibility are left out.
Image drawRegion(const DisplayObject& node, const Rect& region, double sx = 1, double sy = 1);

}  // namespace rt
