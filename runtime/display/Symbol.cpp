/*
 * Works out the transform of a placement at a given frame. transformAt asks valueAt about each
 * member on its own, so a key that sets only x leaves y to run between the nearest keys that do
 * set y.
 */
#include "runtime/display/Symbol.h"

#include <cmath>

namespace rt {
namespace {

double eased(const std::string& ease, double t) {
    if (ease == "in") return t * t;
    if (ease == "out") return 1 - (1 - t) * (1 - t);
    if (ease == "inout") return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    return t;
}

using Member = std::optional<double> TransformKey::*;

std::optional<double> valueAt(const Placement& p, int frame, Member m) {
    const TransformKey* before = nullptr;
    const TransformKey* after = nullptr;
    // Keys are sorted by frame: the first later key that sets the value ends the search.
    for (const TransformKey& k : p.keys) {
        if (!(k.*m)) continue;
        if (k.frame > frame) {
            after = &k;
            break;
        }
        before = &k;
    }
    // No key at or before this frame sets the value, so the base holds unchanged up to the first
    // key.
    if (!before) return p.base.*m;
    if (!after || before->frame == frame) return before->*m;
    // Here after->frame exceeds before->frame, so the divisor is at least 1. Keys x=0 at frame 10
    // and x=100 at 20 give t=0.5 at frame 15; "in" eases that to 0.25, so x is 25.
    const double t = static_cast<double>(frame - before->frame) / (after->frame - before->frame);
    const double a = *(before->*m), b = *(after->*m);
    return a + (b - a) * eased(before->ease, t);
}

}  // namespace

TransformKey transformAt(const Placement& p, int frame) {
    TransformKey out;
    out.frame = frame;
    for (Member m : {&TransformKey::x, &TransformKey::y, &TransformKey::scaleX,
                     &TransformKey::scaleY, &TransformKey::rotation, &TransformKey::alpha})
        out.*m = valueAt(p, frame, m);
    return out;
}

}  // namespace rt
