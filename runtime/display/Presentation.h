#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/display/Geometry.h"
#include "runtime/display/GlowFilter.h"

namespace rt {

class DisplayObject;

// How a node looks beyond its own properties: press and hover feedback, a halo, motion laid
// over it. Only the renderer reads it: no property, bound, hit test or child list shows it,
// so code that reads the scene finds it as it would without.
struct Presentation {
    // Scales about the pivot (own coordinates): a press's squash times an idle breath.
    double squash = 1, breath = 1;
    Point pivot;
    // ARGB: the colour laid over the node's own pixels at A / 255.
    std::uint32_t tint = 0;
    // A soft outline under the node's content.
    std::optional<GlowFilter> halo;
    // Drawn over the node's content in its coordinates, never hit and never a child.
    std::shared_ptr<DisplayObject> over;

    bool plain() const { return squash == 1 && breath == 1 && !tint && !halo && !over; }
    Matrix transform() const {
        const double s = squash * breath;
        return {s, 0, 0, s, pivot.x * (1 - s), pivot.y * (1 - s)};
    }
    bool sameLook(const Presentation& o) const {
        return squash == o.squash && breath == o.breath && pivot.x == o.pivot.x &&
               pivot.y == o.pivot.y && tint == o.tint && halo == o.halo && over == o.over;
    }
};

}  // namespace rt
