#include "runtime/render/CpuCompositor.h"

#include <cairo.h>

#include <algorithm>

#include "runtime/render/Rasterise.h"
#include "runtime/render/RotatedBlit.h"

namespace rt {
namespace {
// Damage this large is painted in bands on several threads, bands of this many rows: the
// frame's own thread takes bands too, and then waits only for the band a helper has begun,
// so a short band keeps a helper the system does not run from holding up the frame.
constexpr std::int64_t kBandedArea = 256 * 1024;
constexpr int kBandRows = 64;
}  // namespace

CpuCompositor::CpuCompositor(int w, int h, PartPool& helpers)
    : width_(w), height_(h), painters_(helpers) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

CpuCompositor::~CpuCompositor() {
    cairo_surface_destroy(surface_);
}

void CpuCompositor::resize(int w, int h) {
    cairo_surface_destroy(surface_);
    width_ = w, height_ = h;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

const std::uint8_t* CpuCompositor::pixels() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int CpuCompositor::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

bool CpuCompositor::savePng(const std::filesystem::path& file) const {
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

void CpuCompositor::composeAll(const DrawOps& ops) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const DrawOp& op : ops) paintOp(cr, op);
    cairo_destroy(cr);
}

void CpuCompositor::compose(const DrawOps& ops, const std::vector<PixelRect>& damage) {
    std::int64_t area = 0;
    int top = height_, bottom = 0;
    for (const PixelRect& r : damage) {
        area += r.area();
        top = std::min(top, r.y), bottom = std::max(bottom, r.bottom());
    }
    const int bands =
        area < kBandedArea ? 1 : std::max(1, (bottom - top + kBandRows - 1) / kBandRows);
    cairo_surface_flush(surface_);
    std::uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Each band has a surface of its own over its rows, so bands share no cairo object.
    auto paintBand = [&](int y0, int y1) {
        const PixelRect band{0, y0, width_, y1 - y0};
        cairo_surface_t* target =
            cairo_image_surface_create_for_data(data + static_cast<std::ptrdiff_t>(y0) * stride,
                                                CAIRO_FORMAT_ARGB32, width_, y1 - y0, stride);
        cairo_surface_set_device_offset(target, 0, -y0);
        cairo_t* cr = cairo_create(target);
        std::vector<PixelRect> clip;
        for (const PixelRect& r : damage)
            if (const PixelRect c = r.intersected(band); !c.empty()) clip.push_back(c);
        for (const PixelRect& c : clip) cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (const DrawOp& op : ops) {
            for (const PixelRect& c : clip) {
                if (!op.bounds.intersects(c)) continue;
                paintOp(cr, op);
                break;
            }
        }
        cairo_destroy(cr);
        cairo_surface_destroy(target);
    };
    if (bands == 1) {
        paintBand(top, bottom);
    } else {
        // Every pixel is computed as in one pass, whichever band it falls in.
        const int step = (bottom - top + bands - 1) / bands;
        painters_.run(bands, [&](int i) {
            const int y0 = top + i * step, y1 = std::min(bottom, y0 + step);
            if (y0 < y1) paintBand(y0, y1);
        });
    }
    cairo_surface_mark_dirty(surface_);
}

// The general compositor is slow for rotated sources; this draws straight into the target's
// pixels, inside the context's clip. False when the clip is not made of rectangles.
bool CpuCompositor::paintRotated(cairo_t* cr, const DrawOp& op) {
    cairo_surface_t* target = cairo_get_target(cr);
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    const int dx = static_cast<int>(ox), dy = static_cast<int>(oy);
    const PixelRect bounds{op.bounds.x + dx, op.bounds.y + dy, op.bounds.w, op.bounds.h};
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    const bool rectangles = list->status == CAIRO_STATUS_SUCCESS;
    std::vector<PixelRect> clip;
    for (int i = 0; rectangles && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        clip.push_back(PixelRect{static_cast<int>(r.x) + dx, static_cast<int>(r.y) + dy,
                                 static_cast<int>(r.width), static_cast<int>(r.height)}
                           .intersected(bounds));
    }
    cairo_rectangle_list_destroy(list);
    if (!rectangles) return false;
    cairo_surface_flush(target);
    const PixelView dst = viewOf(target);
    const Raster& r = *op.raster;
    blitRotated(viewOf(r.surface),
                Matrix{1, 0, 0, 1, ox, oy} * op.m * Matrix{1, 0, 0, 1, r.ox, r.oy}, op.alpha, dst,
                clip, r.occupancy.get());
    cairo_surface_mark_dirty(target);
    return true;
}

void CpuCompositor::setTintSource(cairo_t* cr, const DrawOp& op) {
    const std::uint32_t t = op.tint;
    cairo_set_source_rgba(cr, ((t >> 16) & 255) / 255.0, ((t >> 8) & 255) / 255.0,
                          (t & 255) / 255.0, ((t >> 24) & 255) / 255.0 * op.alpha);
}

void CpuCompositor::paintOp(cairo_t* cr, const DrawOp& op) {
    switch (op.kind) {
        case OpKind::Fill: {
            setMatrix(cr, op.m);
            const std::uint32_t c = op.color;
            cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                  (c & 255) / 255.0, op.alpha);
            cairo_rectangle(cr, op.rect.x, op.rect.y, op.rect.w, op.rect.h);
            if (op.tint) {
                cairo_fill_preserve(cr);
                setTintSource(cr, op);
            }
            cairo_fill(cr);
            return;
        }
        case OpKind::Blit:
            break;
        case OpKind::Scaled:
            if (!op.tint && op.rotated() && paintRotated(cr, op)) return;
            break;
        case OpKind::Flipped:
            break;
    }
    // A surface of its own over the raster's pixels: bands painting at once share no
    // cairo object, only pixels they read.
    cairo_surface_t* own = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(op.raster->surface), CAIRO_FORMAT_ARGB32, op.raster->w,
        op.raster->h, cairo_image_surface_get_stride(op.raster->surface));
    if (op.kind == OpKind::Blit) {
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, own, op.m.tx, op.m.ty);
    } else {
        setMatrix(cr, op.m);
        cairo_set_source_surface(cr, own, op.raster->ox, op.raster->oy);
        // A flip lands on whole pixels: each is copied as it is.
        cairo_pattern_set_filter(cairo_get_source(cr), op.kind == OpKind::Flipped
                                                           ? CAIRO_FILTER_NEAREST
                                                           : CAIRO_FILTER_BILINEAR);
    }
    if (op.alpha >= 0.999)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, op.alpha);
    if (op.tint) {
        // The tint colour through the raster's own coverage, so only its pixels change.
        cairo_pattern_t* mask = cairo_pattern_reference(cairo_get_source(cr));
        setTintSource(cr, op);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);  // lets go of the pattern before its surface
    cairo_surface_destroy(own);
}

}  // namespace rt
