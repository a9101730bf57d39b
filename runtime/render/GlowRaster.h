#pragma once
#include <cstdint>

#include "runtime/display/GlowFilter.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

// Turns the alpha of an ARGB32 surface into an outer glow of the filter's colour, in place.
// blurX/blurY are in device pixels.
void makeGlow(cairo_surface_t* surface, const GlowFilter& f, double blurX, double blurY);

}  // namespace rt
