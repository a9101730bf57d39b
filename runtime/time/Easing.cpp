/*
 * Turns a fraction of elapsed time into a fraction of progress, with applyEase() picking the
 * curve.
 */
#include "runtime/time/Easing.h"

#include <cmath>
#include <numbers>

namespace rt {

double easeLinear(double t) {
    return t;
}

double easeExpoOut(double t) {
    // The formula alone would end at 1 - 2^-10, about 0.999.
    return t >= 1 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
}

double easeElasticOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr double period = 0.3;
    constexpr double shift = period / 4;  // amplitude equals the change, so asin(1) gives p/4
    // Overshoots before settling: at t = 0.15 the sine is 1, giving 2^-1.5 + 1, about 1.35.
    return std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 2 * std::numbers::pi / period) + 1;
}

double applyEase(Ease ease, double t) {
    switch (ease) {
        case Ease::ExpoOut:
            return easeExpoOut(t);
        case Ease::ElasticOut:
            return easeElasticOut(t);
        case Ease::Linear:
            break;
    }
    return easeLinear(t);
}

}  // namespace rt
