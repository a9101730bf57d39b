#pragma once
#include "runtime/display/Geometry.h"
#include "runtime/render/RotatedBlit.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class Drawing;

// A cached image surface as plain pixels.
PixelView viewOf(cairo_surface_t* s);
cairo_surface_t* newSurface(const Rect& box);
void setMatrix(cairo_t* cr, const Matrix& m);
// Rasterises a drawing under the linear part of m into a surface covering box.
void rasteriseDrawing(const Drawing& d, const Matrix& m, const Rect& box, cairo_surface_t* target);
// Band `band` of `bands` of an unmirrored raster (rasteriseDrawing when one), into a surface
// of its own over the band's rows, so bands can be painted at once. The caller marks the
// target dirty once all are done.
void rasterisePart(const Drawing& d, const Matrix& m, const Rect& box, cairo_surface_t* target,
                   int band, int bands);
// Rasterises a job's drawing; in bands on helper threads kept for this raster alone when the
// start-up waits for a large one.
void rasteriseJob(const Drawing& d, const Matrix& m, const Rect& box, cairo_surface_t* target,
                  bool hurried);

// A raster the start-up waits for and of more pixels than this (a screen at 2x has 3.9
// million) is painted in bands on several threads. All bands but one parse the drawing again.
inline constexpr double kBandedRaster = 2 << 20;
inline constexpr int kRasterBands = 4;

}  // namespace rt
