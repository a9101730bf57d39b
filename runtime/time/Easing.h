#pragma once

namespace rt {

// Normalised easing curves: progress in [0, 1] for t in [0, 1].
enum class Ease { Linear, ExpoOut, ElasticOut };

double easeLinear(double t);
// Exponential ease-out: 1 - 2^(-10 t), exactly 1 at the end.
double easeExpoOut(double t);
// Elastic ease-out with the default amplitude (the change itself) and period (0.3 of the duration).
double easeElasticOut(double t);
double applyEase(Ease ease, double t);

}  // namespace rt
