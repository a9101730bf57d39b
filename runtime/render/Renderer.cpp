#include "runtime/render/Renderer.h"

#include <cairo.h>

#include <cmath>

#include "runtime/display/Container.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Drawing.h"
#include "runtime/render/GlowRaster.h"
#include "runtime/text/TextLayout.h"

namespace rt {
namespace {

constexpr std::size_t kCacheBudget = 96u << 20;
constexpr std::uint64_t kKeepFrames = 90;
constexpr double kMaxRaster = 4096;

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

// Device box of a rect under the linear part of m, padded to whole pixels.
Rect deviceBox(const Rect& r, const Matrix& m, double pad) {
    Matrix lin{m.a, m.b, m.c, m.d, 0, 0};
    Rect b = lin.apply(r);
    const double l = std::floor(b.x - pad), t = std::floor(b.y - pad);
    return {l, t, std::ceil(b.right() + pad) - l, std::ceil(b.bottom() + pad) - t};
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
    cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(nb.w),
                                                      static_cast<int>(nb.h));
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

}  // namespace

Renderer::Renderer(int w, int h) : width_(w), height_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

Renderer::~Renderer() {
    for (auto& [k, r] : cache_) cairo_surface_destroy(r.surface);
    cairo_surface_destroy(surface_);
}

void Renderer::resize(int w, int h) {
    if (w == width_ && h == height_) return;
    cairo_surface_destroy(surface_);
    width_ = w, height_ = h;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    forceRepaint();
}

void Renderer::setViewScale(double sx, double sy) {
    if (sx == viewX_ && sy == viewY_) return;
    viewX_ = sx, viewY_ = sy;
    forceRepaint();
}

const std::uint8_t* Renderer::pixels() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int Renderer::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

bool Renderer::savePng(const std::filesystem::path& file) const {
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

Renderer::Stats Renderer::stats() const {
    return {cache_.size(), cacheBytes_, rasterised_, framesPainted_};
}

Renderer::Key Renderer::keyOf(const void* owner, const Matrix& m, RasterKind kind,
                              std::uint32_t variant) {
    auto q = [](double v) { return std::lround(v * 4096); };
    return {owner, q(m.a), q(m.b), q(m.c), q(m.d), kind, variant};
}

Renderer::Raster* Renderer::find(const Key& key, std::uint64_t revision) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    if (it->second.revision != revision) {
        cacheBytes_ -= it->second.bytes;
        cairo_surface_destroy(it->second.surface);
        cache_.erase(it);
        return nullptr;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

Renderer::Raster& Renderer::store(const Key& key, Raster r) {
    r.lastUsed = frame_;
    r.bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(r.surface)) *
              cairo_image_surface_get_height(r.surface);
    cacheBytes_ += r.bytes;
    ++rasterised_;
    return cache_[key] = r;
}

void Renderer::evict() {
    std::erase_if(seen_, [&](const auto& e) { return frame_ - e.second.frame > kKeepFrames; });
    for (auto it = cache_.begin(); it != cache_.end();) {
        const bool stale = frame_ - it->second.lastUsed > kKeepFrames;
        if (stale || (cacheBytes_ > kCacheBudget && it->second.lastUsed < frame_)) {
            cacheBytes_ -= it->second.bytes;
            cairo_surface_destroy(it->second.surface);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Renderer::render(const Stage& stage) {
    if (stage.revision() == lastRevision_) return false;
    lastRevision_ = stage.revision();
    ++frame_;
    ++framesPainted_;
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const Matrix view{viewX_, 0, 0, viewY_, 0, 0};
    for (const auto& c : stage.children()) paintNode(cr, *c, view, 1.0, true);
    cairo_destroy(cr);
    evict();
    return true;
}

void Renderer::renderNode(const DisplayObject& node, const Matrix& toPixels) {
    ++frame_;
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (const auto* c = dynamic_cast<const Container*>(&node))
        for (const auto& k : c->children()) paintNode(cr, *k, toPixels, 1.0, true);
    cairo_destroy(cr);
    lastRevision_ = 0;  // the surface no longer shows the stage
    evict();
}

void Renderer::paintNode(cairo_t* cr, const DisplayObject& node, const Matrix& parent, double alpha,
                         bool filters) {
    if (!node.visible()) return;
    alpha *= node.alpha();
    if (alpha <= 0.002) return;
    const Matrix m = parent * node.localMatrix();
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-9) return;  // collapsed to nothing
    switch (node.kind()) {
        case NodeKind::Graphic:
            return paintGraphic(cr, static_cast<const Graphic&>(node), m, alpha);
        case NodeKind::Text:
            return paintText(cr, static_cast<const TextField&>(node), m, alpha);
        case NodeKind::Container: {
            const auto& c = static_cast<const Container&>(node);
            if (filters)
                for (const GlowFilter& f : c.filters()) paintGlow(cr, c, m, alpha, f);
            for (const auto& k : c.children()) paintNode(cr, *k, m, alpha, true);
            return;
        }
        case NodeKind::Empty:
            return;
    }
}

void Renderer::blit(cairo_t* cr, const Raster& r, const Matrix& m, double alpha) {
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, r.surface, std::round(m.tx + r.ox), std::round(m.ty + r.oy));
    if (alpha >= 0.999)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
}

void Renderer::paintGraphic(cairo_t* cr, const Graphic& g, const Matrix& m, double alpha) {
    if (!g.drawing()) {
        if (g.fillAlpha() <= 0) return;
        setMatrix(cr, m);
        const Rect& r = g.rect();
        const std::uint32_t c = g.fillColor();
        cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                              (c & 255) / 255.0, g.fillAlpha() * alpha);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_fill(cr);
        return;
    }
    const Key key = keyOf(g.drawing().get(), m, RasterKind::Drawing);
    Seen& seen = seen_[&g];
    const bool scaling = seen.frame + 1 == frame_ && seen.key != key;
    seen = {key, frame_};
    Raster* r = find(key, 0);
    if (r) return blit(cr, *r, m, alpha);
    const Rect box = deviceBox(g.drawing()->bounds(), m, 1);
    if (scaling || box.w > kMaxRaster || box.h > kMaxRaster)
        return paintScaling(cr, *g.drawing(), m, alpha);
    blit(cr, rasterise(key, *g.drawing(), m), m, alpha);
}

Renderer::Raster& Renderer::rasterise(const Key& key, const Drawing& d, const Matrix& m) {
    const Rect box = deviceBox(d.bounds(), m, 1);
    Raster nr;
    nr.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(box.w),
                                            static_cast<int>(box.h));
    nr.ox = box.x, nr.oy = box.y;
    rasteriseDrawing(d, m, box, nr.surface);
    return store(key, nr);
}

void Renderer::paintScaling(cairo_t* cr, const Drawing& d, const Matrix& m, double alpha) {
    // A drawing whose scale changes every frame is rasterised once per power of two of its
    // scale and drawn from there with filtering, instead of once per frame.
    const double scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    const double largest = std::max({d.bounds().w, d.bounds().h, 1.0});
    const double level = std::min(std::exp2(std::ceil(std::log2(std::max(scale, 1.0 / 64)))),
                                  (kMaxRaster - 4) / largest);
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    const Matrix base{mirrored ? -level : level, 0, 0, level, 0, 0};
    const Key key = keyOf(&d, base, RasterKind::Drawing);
    Raster* r = find(key, 0);
    if (!r) r = &rasterise(key, d, base);
    setMatrix(cr, m * base.inverted());
    cairo_set_source_surface(cr, r->surface, r->ox, r->oy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    if (alpha >= 0.999)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
}

void Renderer::paintText(cairo_t* cr, const TextField& t, const Matrix& m, double alpha) {
    if (t.text().empty()) return;
    const Key key = keyOf(&t, m, RasterKind::Text);
    Raster* r = find(key, t.revision());
    if (!r) {
        const TextLayout& layout = t.layout();
        const Rect content{0, 0, std::max(t.boxWidth(), layout.width() + 2 * TextLayout::kGutter),
                           std::max(t.boxHeight(), layout.height() + 2 * TextLayout::kGutter)};
        const Rect box = deviceBox(content, m, 2);
        if (box.w > 8192 || box.h > 8192) return;
        Raster nr;
        nr.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(box.w),
                                                static_cast<int>(box.h));
        nr.ox = box.x, nr.oy = box.y;
        nr.revision = t.revision();
        cairo_t* rc = cairo_create(nr.surface);
        setMatrix(rc, Matrix{m.a, m.b, m.c, m.d, -box.x, -box.y});
        const std::uint32_t c = t.format().color;
        cairo_set_source_rgb(rc, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                             (c & 255) / 255.0);
        layout.paint(rc);
        cairo_destroy(rc);
        r = &store(key, nr);
    }
    blit(cr, *r, m, alpha);
}

void Renderer::paintGlow(cairo_t* cr, const Container& c, const Matrix& m, double alpha,
                         const GlowFilter& f) {
    if (f.inner || f.knockout) return;  // only the outer glow is used
    const Key key = keyOf(&c, m, RasterKind::Glow, f.color);
    Raster* r = find(key, c.revision());
    if (!r) {
        const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        const double bx = f.blurX * sx, by = f.blurY * sy;
        const Rect box = deviceBox(c.localBounds(), m, std::max(bx, by) * 1.5 + 2);
        if (box.empty() || box.w > 4096 || box.h > 4096) return;
        Raster nr;
        nr.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(box.w),
                                                static_cast<int>(box.h));
        nr.ox = box.x, nr.oy = box.y;
        nr.revision = c.revision();
        cairo_t* rc = cairo_create(nr.surface);
        const Matrix local{m.a, m.b, m.c, m.d, -box.x, -box.y};
        for (const auto& k : c.children()) paintNode(rc, *k, local, 1.0, true);
        cairo_destroy(rc);
        makeGlow(nr.surface, f, bx, by);
        r = &store(key, nr);
    }
    blit(cr, *r, m, alpha);
}

}  // namespace rt
