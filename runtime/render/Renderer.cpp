#include "runtime/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/media/Image.h"
#include "runtime/render/Drawing.h"
#include "runtime/render/GlowRaster.h"
#include "runtime/render/RasterGeometry.h"
#include "runtime/render/Rasterise.h"
#include "runtime/text/TextLayout.h"

namespace rt {
namespace {

constexpr std::uint64_t kKeepFrames = 90, kKeepUnshownFrames = 900;
// A raster a frame waits for and of more pixels than this (half a screen at 1x) is painted
// in bands as well: alone, it would keep the frame waiting for one thread.
constexpr double kBandedSpot = 512 * 1024;

}  // namespace

Renderer::Renderer(int w, int h) : state_{w, h}, cache_(w, h), compositor_(w, h, painters_) {}

Renderer::~Renderer() = default;

void Renderer::resize(int w, int h) {
    if (w == state_.width && h == state_.height) return;
    state_.width = w, state_.height = h;
    cache_.fitFrame(w, h);
    compositor_.resize(w, h);
    forceRepaint();
}

void Renderer::setViewScale(double sx, double sy) {
    if (sx == state_.viewX && sy == state_.viewY) return;
    state_.viewX = sx, state_.viewY = sy;
    forceRepaint();
}

Renderer::Stats Renderer::stats() const {
    return {cache_.size(),   cache_.bytes(), cache_.made(),     framesPainted_,
            cache_.budget(), pixelsPainted_, cache_.madeAhead()};
}

void Renderer::askMasks() {
    if (!plan_.running()) return;  // no worker: the first test makes the mask
    std::vector<std::shared_ptr<const Drawing>> asked;
    for (const DrawOp& op : diff_.ops()) {
        if (op.key.kind != RasterKind::Drawing || op.node->kind() != NodeKind::Graphic) continue;
        const auto& g = static_cast<const Graphic&>(*op.node);
        const Drawing* d = g.drawing().get();
        if (!d || g.shape().get() != d || masksAsked_.count(d)) continue;
        // Input skips whatever lies under a container that takes none.
        bool reachable = true;
        for (const Container* c = g.parent(); c && reachable; c = c->parent())
            reachable = c->mouseEnabled() || c->mouseChildren();
        if (!reachable) continue;
        masksAsked_.insert(d);
        if (!d->masked()) asked.push_back(g.drawing());
    }
    plan_.makeMasks(std::move(asked));
}

void Renderer::holdShown() {
    for (const DrawOp& op : diff_.ops())
        if (op.kind != OpKind::Fill) cache_.holdShown(*op.node, op.slot, op.key);
}

void Renderer::evict() {
    keeper_.letGoOfUndrawn(state_.frame, kKeepFrames, kKeepUnshownFrames);
    diff_.forgetSeen(state_.frame, kKeepFrames);
    cache_.expire(kKeepFrames, kKeepUnshownFrames);
    cache_.shrinkTo(plan_.roomFor(0), state_.frame, 0);
}

cairo_surface_t* Renderer::newRaster(const Rect& box) {
    // Room is made before the pixels exist, so the old screen's rasters go before the new
    // one's pile on top of them; what the last frame showed is likely shown again in this
    // one and stays.
    const auto bytes = static_cast<std::size_t>(box.w * box.h * 4);
    cache_.shrinkTo(plan_.roomFor(bytes), state_.frame - 1, 0);
    return newSurface(box);
}

bool Renderer::renderComplete(const Stage& stage) {
    complete_ = true;
    const bool painted = render(stage);
    complete_ = false;
    return painted;
}

bool Renderer::drawStandIn(const DisplayObject& node, int slot, const Matrix& m, double alpha,
                           DrawOps& out) {
    if (complete_) return false;
    RasterKey key;
    const Raster* held = cache_.heldBy(node, slot, key);
    if (!held || !held->surface) return false;
    // The raster's device matrix, from its key.
    const Matrix base{key.a / 4096.0, key.b / 4096.0, key.c / 4096.0, key.d / 4096.0, 0, 0};
    if (std::abs(base.a * base.d - base.b * base.c) < 1e-9) return false;
    const Raster* r = cache_.find(key, held->revision);  // used in this frame
    DrawOp op;
    op.node = &node, op.slot = slot, op.kind = OpKind::Scaled, op.raster = r, op.key = key;
    op.revision = r->revision, op.alpha = alpha, op.m = m * base.inverted();
    op.bounds = padded(pixelBox(op.m.apply(Rect{r->ox, r->oy, double(r->w), double(r->h)})), 1);
    out.push_back(op);
    retry_ = true;
    return true;
}

bool Renderer::render(const Stage& stage) {
    if (stage.revision() == lastRevision_ && !fullRepaint_ && !retry_) {
        // An idle frame: a good moment to take in and hand out work made ahead.
        if (keeper_.followHolders(stage)) plan_.wake();
        plan_.takeInAhead();
        plan_.postAhead(true);
        evict();
        return false;
    }
    lastRevision_ = stage.revision();
    retry_ = false;
    state_.stage = &stage;
    cache_.setStage(stage);
    cache_.setFrame(++state_.frame);
    plan_.takeInAhead();
    DrawOps& ops = diff_.ops();
    ops.clear();
    const Matrix view{state_.viewX, 0, 0, state_.viewY, 0, 0};
    for (const auto& c : stage.children()) FrameDiff::collect(*c, view, 1.0, ops, *this);
    holdShown();
    cache_.shownFrame(ops.size());
    if (keeper_.followHolders(stage)) plan_.wake();
    paintPending(state_.frame);
    askMasks();
    mapOccupancy();
    diff_.computeDamage(state_.width, state_.height, fullRepaint_);
    fullRepaint_ = false;
    if (!diff_.damage().empty()) {
        ++framesPainted_;
        for (const PixelRect& r : diff_.damage())
            pixelsPainted_ += static_cast<std::size_t>(r.area());
        compositor_.compose(ops, diff_.damage());
    }
    diff_.endFrame();
    evict();
    plan_.postAhead();
    return !diff_.damage().empty();
}

void Renderer::renderNode(const DisplayObject& node, const Matrix& toPixels) {
    complete_ = true;  // a picture, not a frame
    cache_.setFrame(++state_.frame);
    DrawOps ops;
    // A picture of the scene shows it as it is, without feedback or motion laid over it.
    plain_ = true;
    if (node.kind() == NodeKind::Container)
        for (const auto& k : static_cast<const Container&>(node).children())
            FrameDiff::collect(*k, toPixels, 1.0, ops, *this);
    plain_ = false;
    paintPending(state_.frame);
    compositor_.composeAll(ops);
    forceRepaint();  // the surface no longer shows the stage
    evict();
    complete_ = false;
}

void Renderer::mapOccupancy() {
    for (const DrawOp& op : diff_.ops()) {
        if (!op.rotated() || op.raster->occupancy) continue;
        Raster* r = cache_.peek(op.key);
        if (!r || r != op.raster) continue;
        r->occupancy = std::make_shared<const Occupancy>(occupancyOf(viewOf(r->surface)));
    }
}

void Renderer::graphic(const Graphic& g, const Matrix& m, double alpha, DrawOps& out) {
    if (!g.drawing()) {
        if (g.fillAlpha() <= 0) return;
        DrawOp op;
        op.node = &g, op.kind = OpKind::Fill, op.m = m, op.alpha = g.fillAlpha() * alpha;
        op.rect = g.rect(), op.color = g.fillColor();
        op.bounds = padded(pixelBox(m.apply(g.rect())), 1);
        out.push_back(op);
        return;
    }
    const Drawing& d = *g.drawing();
    keeper_.noteDrawn(g.drawing(), state_.frame);
    const RasterKey key = rasterKey(&d, m, RasterKind::Drawing);
    const auto [scaling, growing] = diff_.seen(&g, key, state_.frame);
    if (!scaling && isMirror(m)) {
        // Drawn from the unmirrored raster flipped: a curtain's two halves share one.
        const Matrix n = unmirrored(m);
        const RasterKey nkey = rasterKey(&d, n, RasterKind::Drawing);
        bool begun = false;
        const Raster* r = plan_.findOrTakeOver(nkey, complete_, &begun);
        if (!r && begun && drawStandIn(g, 0, m, alpha, out)) return;
        const Rect box = deviceBox(d.bounds(), n, 1);
        if (!r && box.w <= kMaxRaster && box.h <= kMaxRaster) r = &rasterise(nkey, d, n);
        if (r) return FrameDiff::addFlipped(&g, nkey, *r, m, alpha, out);
    }
    bool begun = false;
    if (const Raster* r = plan_.findOrTakeOver(key, complete_, &begun))
        return FrameDiff::addBlit(&g, 0, key, *r, m, alpha, out);
    if (begun && drawStandIn(g, 0, m, alpha, out)) return;
    const Rect box = deviceBox(d.bounds(), m, 1);
    if (!scaling && box.w <= kMaxRaster && box.h <= kMaxRaster)
        return FrameDiff::addBlit(&g, 0, key, rasterise(key, d, m), m, alpha, out);
    Matrix base;
    DrawOp op;
    op.node = &g, op.kind = OpKind::Scaled, op.alpha = alpha;
    const Raster* below = growing ? plan_.levelBelowWhileMade(g.drawing(), m, base) : nullptr;
    op.raster = below ? below : &scalingRaster(d, m, base);
    op.key = rasterKey(&d, base, RasterKind::Drawing);
    op.m = m * base.inverted();
    if (growing && !below && plan_.running()) plan_.postNextLevel(g.drawing(), base, op.rotated());
    const Raster& r = *op.raster;
    op.bounds = padded(pixelBox(op.m.apply(Rect{r.ox, r.oy, double(r.w), double(r.h)})), 1);
    out.push_back(op);
}

const Raster& Renderer::rasterise(const RasterKey& key, const Drawing& d, const Matrix& m) {
    state_.madeByFrame = state_.frame;
    plan_.madeByFrame(key);
    const Rect box = deviceBox(d.bounds(), m, 1);
    Raster nr;
    nr.ox = box.x, nr.oy = box.y;
    nr.w = static_cast<int>(box.w), nr.h = static_cast<int>(box.h);
    // Its size and place are known now; its pixels come with the frame's others, once the
    // frame knows what it shows and so what may give way to them.
    Raster& stored = cache_.store(key, nr);
    pending_.push_back({&d, m, box, &stored});
    return stored;
}

void Renderer::paintPending(std::uint64_t keepFrom) {
    if (pending_.empty()) return;
    std::vector<Pending> work;
    work.swap(pending_);
    // The new rasters count already (and stay, shown in this frame): the last screen's
    // make their room before their pixels exist, so the two are never held at once.
    cache_.shrinkTo(plan_.roomFor(0), keepFrom, 0);
    for (const Pending& p : work) p.raster->surface = newSurface(p.box);
    // Painted by a frame: it is in use now, and stays parsed.
    std::vector<const Drawing*> painted;
    for (const Pending& p : work) painted.push_back(p.drawing);
    keeper_.painted(painted);
    // A screen's first frame can need dozens; drawings paint independently of one another,
    // and a screen-sized one in bands, so that it does not keep the frame waiting alone.
    const std::vector<PendingPart> parts = partsOf(work);
    for (const PendingPart& part : parts)
        if (part.bands > 1) cairo_surface_flush(part.pending->raster->surface);
    painters_.run(static_cast<int>(parts.size()), [&](int i) {
        const PendingPart& part = parts[static_cast<std::size_t>(i)];
        const Pending& p = *part.pending;
        rasterisePart(*p.drawing, p.m, p.box, p.raster->surface, part.band, part.bands);
        if (part.bands == 1) cairo_surface_flush(p.raster->surface);
    });
    for (const PendingPart& part : parts)
        if (part.bands > 1 && part.band == 0)
            cairo_surface_mark_dirty(part.pending->raster->surface);
}

std::vector<Renderer::PendingPart> Renderer::partsOf(const std::vector<Pending>& work) {
    std::vector<PendingPart> parts;
    for (const Pending& p : work) {
        const bool mirrored = p.m.a * p.m.d - p.m.b * p.m.c < 0;
        const int bands = !mirrored && p.box.w * p.box.h > kBandedSpot ? kRasterBands : 1;
        for (int band = 0; band < bands; ++band) parts.push_back({&p, band, bands});
    }
    // The largest first: the helpers take parts in order, and a long one taken last would
    // keep all the others waiting.
    std::stable_sort(parts.begin(), parts.end(), [](const PendingPart& x, const PendingPart& y) {
        const auto share = [](const PendingPart& q) {
            return q.pending->box.w * q.pending->box.h / q.bands;
        };
        return share(x) > share(y);
    });
    return parts;
}

const Raster& Renderer::scalingRaster(const Drawing& d, const Matrix& m, Matrix& base) {
    base = scalingBase(d, m, state_.width, state_.height);
    const RasterKey key = rasterKey(&d, base, RasterKind::Drawing);
    // A level the worker has begun is made here too rather than waited for.
    if (const Raster* r = plan_.findOrTakeOver(key, complete_)) return *r;
    return rasterise(key, d, base);
}

void Renderer::bitmap(const Bitmap& b, const Matrix& m, double alpha, DrawOps& out) {
    const Image* image = b.image().get();
    if (!image || image->empty()) return;
    // The picture's pixels are copied into a surface once per node and then drawn scaled.
    const RasterKey key = rasterKey(&b, Matrix{}, RasterKind::Bitmap);
    const Raster* r = cache_.find(key, b.revision());
    if (!r) {
        Raster nr;
        nr.surface = image->makeSurface();
        if (!nr.surface) return;
        nr.revision = b.revision();
        r = &cache_.store(key, nr);
    }
    DrawOp op;
    op.node = &b, op.kind = OpKind::Scaled, op.alpha = alpha, op.raster = r, op.key = key;
    op.revision = r->revision, op.m = m;
    op.bounds = padded(pixelBox(m.apply(Rect{0, 0, double(r->w), double(r->h)})), 1);
    out.push_back(op);
}

void Renderer::text(const TextField& t, const Matrix& m, double alpha, DrawOps& out) {
    if (t.text().empty()) return;
    const RasterKey key = rasterKey(&t, m, RasterKind::Text);
    if (!complete_) {
        // Its layout or painting would wait for another thread's layout: the last raster of
        // this field stands in until the fonts are free.
        const Raster* had = cache_.peek(key);
        if ((!had || had->revision != t.revision()) && !TextLayout::turnFree() &&
            drawStandIn(t, 0, m, alpha, out))
            return;
    }
    const Raster* r = cache_.find(key, t.revision());
    if (!r) {
        const TextLayout& layout = t.layout();
        const Rect content{0, 0, std::max(t.boxWidth(), layout.width() + 2 * TextLayout::kGutter),
                           std::max(t.boxHeight(), layout.height() + 2 * TextLayout::kGutter)};
        const Rect box = deviceBox(content, m, 2);
        if (box.w > 8192 || box.h > 8192) return;
        Raster nr;
        nr.surface = newRaster(box);
        nr.ox = box.x, nr.oy = box.y;
        nr.revision = t.revision();
        cairo_t* rc = cairo_create(nr.surface);
        setMatrix(rc, Matrix{m.a, m.b, m.c, m.d, -box.x, -box.y});
        const std::uint32_t c = t.format().color;
        cairo_set_source_rgb(rc, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                             (c & 255) / 255.0);
        layout.paint(rc);
        cairo_destroy(rc);
        r = &cache_.store(key, nr);
    }
    FrameDiff::addBlit(&t, 0, key, *r, m, alpha, out);
}

void Renderer::glow(const Container& c, int slot, const Matrix& m, double alpha,
                    const GlowFilter& f, DrawOps& out) {
    if (f.inner || f.knockout) return;  // only the outer glow is used
    const RasterKey key = rasterKey(&c, m, RasterKind::Glow, f.color);
    const Raster* r = cache_.find(key, c.contentRevision());
    if (!r) {
        const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        const double bx = f.blurX * sx, by = f.blurY * sy;
        const Rect box = deviceBox(c.localBounds(), m, std::max(bx, by) * 1.5 + 2);
        if (box.empty() || box.w > 4096 || box.h > 4096) return;
        Raster nr;
        nr.surface = newRaster(box);
        nr.ox = box.x, nr.oy = box.y;
        nr.revision = c.contentRevision();
        DrawOps inner;
        const Matrix local{m.a, m.b, m.c, m.d, -box.x, -box.y};
        for (const auto& k : c.children()) FrameDiff::collect(*k, local, 1.0, inner, *this);
        paintPending(state_.frame - 1);  // the frame is still being collected
        cairo_t* rc = cairo_create(nr.surface);
        for (const DrawOp& op : inner) CpuCompositor::paintOp(rc, op);
        cairo_destroy(rc);
        makeGlow(nr.surface, f, bx, by);
        r = &cache_.store(key, nr);
    }
    FrameDiff::addBlit(&c, slot, key, *r, m, alpha, out);
}

}  // namespace rt
