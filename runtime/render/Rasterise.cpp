#include "runtime/render/Rasterise.h"

#include <cairo.h>

#include <algorithm>

#include "runtime/render/Drawing.h"
#include "runtime/render/PartPool.h"
#include "runtime/render/RasterGeometry.h"
#include "runtime/render/RasterMemory.h"

namespace rt {

// A cached image surface as plain pixels.
PixelView viewOf(cairo_surface_t* s) {
    return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)};
}

cairo_surface_t* newSurface(const Rect& box) {
    return newRasterSurface(static_cast<int>(box.w), static_cast<int>(box.h));
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

// Rasterises a drawing under the linear part of m into a surface covering box.
// The SVG renderer loses gradients under mirroring transforms, so a mirrored drawing
// is rasterised unmirrored and flipped as pixels.
void rasteriseDrawing(const Drawing& d, const Matrix& m, const Rect& box, cairo_surface_t* target) {
    cairo_t* rc = cairo_create(target);
    if (m.a * m.d - m.b * m.c >= 0) {
        setMatrix(rc, Matrix{m.a, m.b, m.c, m.d, -box.x, -box.y});
        d.paint(rc);
        cairo_destroy(rc);
        return;
    }
    // m = n * flip, with flip mirroring the drawing's own x axis.
    const Matrix n{-m.a, -m.b, m.c, m.d, 0, 0};
    const Rect nb = deviceBox(d.bounds(), n, 1);
    cairo_surface_t* tmp = newRasterSurface(static_cast<int>(nb.w), static_cast<int>(nb.h));
    cairo_t* tc = cairo_create(tmp);
    setMatrix(tc, Matrix{n.a, n.b, n.c, n.d, -nb.x, -nb.y});
    d.paint(tc);
    cairo_destroy(tc);
    // Device point p = n(q) of the unmirrored raster belongs at m(q) = m * n^-1 (p), which
    // is n * flip * n^-1: a reflection.
    const Matrix reflect = Matrix{m.a, m.b, m.c, m.d, 0, 0} * n.inverted();
    setMatrix(rc, Matrix{reflect.a, reflect.b, reflect.c, reflect.d, -box.x, -box.y} *
                      Matrix{1, 0, 0, 1, nb.x, nb.y});
    cairo_set_source_surface(rc, tmp, 0, 0);
    cairo_paint(rc);
    cairo_destroy(rc);
    cairo_surface_destroy(tmp);
}

// Band `band` of `bands` of an unmirrored raster (rasteriseDrawing when one), into a surface
// of its own over the band's rows, so bands can be painted at once. The caller marks the
// target dirty once all are done.
void rasterisePart(const Drawing& d, const Matrix& m, const Rect& box, cairo_surface_t* target,
                   int band, int bands) {
    if (bands == 1) return rasteriseDrawing(d, m, box, target);
    const int h = cairo_image_surface_get_height(target);
    const int step = (h + bands - 1) / bands;
    const int y0 = band * step, y1 = std::min(h, y0 + step);
    if (y0 >= y1) return;
    const int stride = cairo_image_surface_get_stride(target);
    cairo_surface_t* rows = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(target) + static_cast<std::ptrdiff_t>(y0) * stride,
        CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(target), y1 - y0, stride);
    cairo_surface_set_device_offset(rows, 0, -y0);
    cairo_t* rc = cairo_create(rows);
    setMatrix(rc, Matrix{m.a, m.b, m.c, m.d, -box.x, -box.y});
    // The first band paints from the drawing's own parse; the others parse it meanwhile.
    band == 0 ? d.paint(rc) : d.paintFromOwnParse(rc);
    cairo_destroy(rc);
    cairo_surface_destroy(rows);
}

// Rasterises a job's drawing; in bands on helper threads kept for this raster alone (their
// stacks and parses go with it) when the start-up waits for a large one.
void rasteriseJob(const Drawing& d, const Matrix& m, const Rect& box, cairo_surface_t* target,
                  bool hurried) {
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    if (!hurried || mirrored || box.w * box.h <= kBandedRaster)
        return rasteriseDrawing(d, m, box, target);
    cairo_surface_flush(target);
    PartPool helpers(kRasterBands - 1);
    helpers.run(kRasterBands,
                [&](int band) { rasterisePart(d, m, box, target, band, kRasterBands); });
    cairo_surface_mark_dirty(target);
}

}  // namespace rt
