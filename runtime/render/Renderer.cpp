#include "runtime/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/media/Image.h"
#include "runtime/render/Drawing.h"
#include "runtime/render/GlowRaster.h"
#include "runtime/render/RasterMemory.h"
#include "runtime/render/RotatedBlit.h"
#include "runtime/text/TextLayout.h"

namespace rt {
namespace {

constexpr std::size_t kCacheBudget = 48u << 20;
// Below a 2x frame (2560 x 1536) the frame and its presented copy take less memory; the
// cache gets half of that back (59.8 MB at 1x), so that more of what the next screen may
// show is made ahead, while the process stays well below its size at 2x.
constexpr std::int64_t kFullBudgetPixels = 2560 * 1536;

std::size_t budgetFor(int w, int h) {
    const std::int64_t saved = std::max<std::int64_t>(0, kFullBudgetPixels - std::int64_t{w} * h);
    return kCacheBudget + static_cast<std::size_t>(saved * 4);  // half of 8 bytes a pixel
}
constexpr std::uint64_t kKeepFrames = 90, kKeepUnshownFrames = 900;
// Painted frames without a raster of their own after which a screen counts as settled.
constexpr std::uint64_t kSettleFrames = 8;
// Jobs out at once: enough to keep the worker busy, few enough to follow a new plan.
constexpr std::size_t kJobsOut = 2;
// Frames a holder of off-stage drawings shows before they are parsed again.
constexpr int kHolderFrames = 3;
// How often, in painted frames, the plan looks again at what it passed over as hidden.
constexpr std::uint64_t kRecheckFrames = 15;
// The place of a raster made ahead for something hidden: after every planned one.
constexpr std::size_t kPassedOver = std::numeric_limits<std::size_t>::max();

constexpr double kMaxRaster = 4096;
// More separate damage than this is painted as one frame.
constexpr std::size_t kMaxDamageRects = 8, kMaxRawDamage = 256;
// Damage this large is painted in bands on several threads (kPaintBands).
constexpr std::int64_t kBandedArea = 256 * 1024;
// A raster the start-up waits for and of more pixels than this (a screen at 2x has 3.9
// million) is painted in bands on several threads. All bands but one parse the drawing again.
constexpr double kBandedRaster = 2 << 20;
constexpr int kRasterBands = 4;
// A raster a frame waits for and of more pixels than this (half a screen at 1x) is painted
// in bands as well: alone, it would keep the frame waiting for one thread.
constexpr double kBandedSpot = 512 * 1024;
// Painting a drawing costs about as much per byte of its file (its shapes) as this many
// pixels: a room card (14 KB, 55 000 pixels) takes about twice as long as a plain 1x
// background (3.6 KB, a million pixels).
constexpr double kPixelsPerSourceByte = 400;

using Load = std::function<std::shared_ptr<const Drawing>()>;

// The worker and the frame's own plan both load planned drawings; whichever comes first
// loads, the other waits for it and shares the result. A load that throws is tried again.
Load loadOnce(Load load) {
    struct Once {
        std::once_flag flag;
        Load load;
        std::shared_ptr<const Drawing> drawing;
    };
    auto once = std::make_shared<Once>();
    once->load = std::move(load);
    return [once] {
        std::call_once(once->flag, [&] { once->drawing = once->load(); });
        return once->drawing;
    };
}

// A cached image surface as plain pixels.
PixelView viewOf(cairo_surface_t* s) {
    return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)};
}

PixelRect pixelBox(const Rect& r) {
    const double l = std::floor(r.x), t = std::floor(r.y);
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(std::ceil(r.right()) - l),
            static_cast<int>(std::ceil(r.bottom()) - t)};
}

PixelRect padded(PixelRect r, int pad) {
    return {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
}

cairo_surface_t* newSurface(const Rect& box) {
    return newRasterSurface(static_cast<int>(box.w), static_cast<int>(box.h));
}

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

// Longest run of increasing values; marks the members in keep. The other three are its
// working lists, passed in so that their room is kept from call to call.
void longestIncreasing(const std::vector<int>& v, std::vector<bool>& keep, std::vector<int>& tails,
                       std::vector<int>& tailIdx, std::vector<int>& prev) {
    tails.clear(), tailIdx.clear();
    prev.assign(v.size(), -1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto pos = static_cast<std::size_t>(
            std::lower_bound(tails.begin(), tails.end(), v[i]) - tails.begin());
        if (pos > 0) prev[i] = tailIdx[pos - 1];
        if (pos == tails.size())
            tails.push_back(v[i]), tailIdx.push_back(static_cast<int>(i));
        else
            tails[pos] = v[i], tailIdx[pos] = static_cast<int>(i);
    }
    keep.assign(v.size(), false);
    for (int i = tailIdx.empty() ? -1 : tailIdx.back(); i >= 0; i = prev[i]) keep[i] = true;
}

// Mirrored across the drawing's own vertical axis and otherwise only scaled.
bool isMirror(const Matrix& m) {
    return m.b == 0 && m.c == 0 && m.a < 0 && m.d > 0;
}

Matrix unmirrored(const Matrix& m) {
    return isMirror(m) ? Matrix{-m.a, 0, 0, m.d, m.tx, m.ty} : m;
}

bool sameMatrix(const Matrix& x, const Matrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// A scene's child of that name on the stage, if any: a plan item's holder.
DisplayPtr holderOn(const Stage& stage, const std::string& name) {
    for (const auto& scene : stage.children()) {
        if (scene->kind() != NodeKind::Container) continue;
        if (DisplayPtr n = static_cast<const Container&>(*scene).getChildByName(name)) return n;
    }
    return nullptr;
}

// Whether the node and everything above it are visible.
bool shows(const DisplayObject& node) {
    for (const DisplayObject* o = &node; o; o = o->parent())
        if (!o->visible()) return false;
    return true;
}

}  // namespace

bool Renderer::Op::sameLook(const Op& o) const {
    if (kind != o.kind || !(bounds == o.bounds) || alpha != o.alpha) return false;
    switch (kind) {
        case OpKind::Fill:
            return color == o.color && sameMatrix(m, o.m) && rect.x == o.rect.x &&
                   rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h;
        case OpKind::Blit:
            return key == o.key && revision == o.revision;
        case OpKind::Scaled:
        case OpKind::Flipped:
            return key == o.key && revision == o.revision && sameMatrix(m, o.m);
    }
    return false;
}

Renderer::Renderer(int w, int h) : width_(w), height_(h), budget_(budgetFor(w, h)) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

Renderer::~Renderer() {
    if (worker_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    for (Job& j : done_) cairo_surface_destroy(j.surface);
    for (auto& [k, r] : cache_) cairo_surface_destroy(r.surface);
    cairo_surface_destroy(surface_);
}

void Renderer::prepare(std::vector<Ahead> items) {
    ahead_ = std::move(items);
    aheadNext_ = 0;
    passedOver_.clear();
    flowStep_ = 0;
    flowStart_ = ahead_.empty() ? 0 : ahead_.front().step;
    for (const Ahead& a : ahead_) flowStart_ = std::min(flowStart_, a.step);
    replanned_.clear();
    for (Ahead& a : ahead_)
        if (!a.drawing && a.load) a.load = loadOnce(std::move(a.load));
    {
        const std::lock_guard lock(mutex_);
        loads_.clear();
        loadNext_ = 0;
        stageRect_ = {0, 0, width_ / viewX_, height_ / viewY_};
        offStage_.clear(), onStage_.clear(), holders_.clear(), reparse_.clear();
        for (const Ahead& a : ahead_)
            if (!a.drawing && a.load) loads_.push_back({a.load, a.m, a.holder});
    }
    wake_.notify_one();
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    // Before the first frame the worker starts on what it shows, while the app still starts
    // up; afterwards from the next frame on, once that frame has drawn what it needs itself.
    if (frame_ == 0) postAhead();
}

void Renderer::finishPreparing() {
    while (true) {
        {
            std::unique_lock lock(mutex_);
            idle_.wait(lock, [&] { return todo_.empty() && masks_.empty() && !busy_; });
        }
        takeInAhead();
        if (aheadNext_ >= ahead_.size()) return;
        const std::size_t before = aheadNext_;
        postAhead(true);
        if (aheadNext_ == before && posted_.empty()) return;  // capped: nothing more fits
    }
}

void Renderer::workerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] {
            return stop_ || !todo_.empty() || !masks_.empty() || !reparse_.empty() ||
                   loadNext_ < loads_.size();
        });
        if (stop_) return;
        if (todo_.empty() && !masks_.empty()) {
            // The shown screen's masks before the plan's parsing: the next press needs them.
            const std::shared_ptr<const Drawing> d = std::move(masks_.front());
            masks_.pop_front();
            busy_ = true;
            busyKey_ = Key{};
            lock.unlock();
            d->makeMask();
            lock.lock();
            busy_ = false;
            idle_.notify_all();
            continue;
        }
        if (todo_.empty() && !reparse_.empty()) {
            // A holder came or went: after the rasters asked for, ahead of the plan's loads.
            auto it = reparse_.begin();
            const auto [d, parse] = it->second;
            reparse_.erase(it);
            lock.unlock();
            parse ? d->parse() : void(d->release());
            lock.lock();
            continue;
        }
        if (todo_.empty()) {
            // Nothing to rasterise: load the next planned drawing (the library keeps it).
            const PlannedLoad next = loads_[loadNext_++];
            const Rect stage = stageRect_;
            lock.unlock();
            std::shared_ptr<const Drawing> d;
            try {
                d = next.load();
            } catch (const std::exception&) {
                // Missing art fails where it is placed, not ahead of time.
            }
            if (d)
                keepParsedIfShown(d, !next.m.apply(d->bounds()).intersected(stage).empty(),
                                  next.holder);
            lock.lock();
            continue;
        }
        Job job = std::move(todo_.front());
        todo_.pop_front();
        busy_ = true;
        busyKey_ = job.key;
        lock.unlock();
        job.surface = newSurface(job.box);
        rasteriseJob(*job.drawing, job.m, job.box, job.surface, job.hurried);
        if (job.blocks) {
            cairo_surface_flush(job.surface);
            job.occupancy = std::make_shared<const Occupancy>(occupancyOf(viewOf(job.surface)));
        }
        lock.lock();
        if (offStage_.count(job.drawing.get())) {
            lock.unlock();
            job.drawing->release();  // made ahead for when code brings it onto the stage
            lock.lock();
        }
        done_.push_back(std::move(job));
        busy_ = false;
        idle_.notify_all();
    }
}

void Renderer::keepParsedIfShown(const std::shared_ptr<const Drawing>& d, bool onStage,
                                 const std::string& holder) {
    bool release = false;
    {
        const std::lock_guard lock(mutex_);
        if (onStage) {
            offStage_.erase(d.get());
            onStage_.insert(d.get());
        } else if (!onStage_.count(d.get())) {
            Holder* h = holder.empty() ? nullptr : &holders_[holder];
            if (h) h->drawings.push_back(d);
            // While its holder shows the drawing stays parsed, off the list the worker lets go.
            release = !(h && h->shows) && offStage_.insert(d.get()).second;
        }
    }
    if (release) d->release();
    if (onStage) d->parse();  // let go for an earlier item that placed it off the stage
}

void Renderer::askMasks() {
    if (!worker_.joinable()) return;  // no worker: the first test makes the mask
    std::vector<std::shared_ptr<const Drawing>> asked;
    for (const Op& op : ops_) {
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
    if (asked.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        for (auto& d : asked) masks_.push_back(std::move(d));
    }
    wake_.notify_one();
}

void Renderer::followHolders(const Stage& stage) {
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        for (auto& [name, h] : holders_) {
            // A holder shows once it has for a few frames: a screen's first frames show and
            // hide its panels' holders as it sets itself up.
            const DisplayPtr n = holderOn(stage, name);
            h.framesShown = n && shows(*n) ? h.framesShown + 1 : 0;
            const bool now = h.framesShown >= kHolderFrames;
            if (now == h.shows) continue;
            h.shows = now;
            for (const auto& d : h.drawings) {
                if (onStage_.count(d.get())) continue;  // painted by a frame: it stays parsed
                if (now)
                    offStage_.erase(d.get());
                else
                    offStage_.insert(d.get());
                reparse_[d.get()] = {d, now};  // the latest word on each drawing
                wake = true;
            }
        }
    }
    if (wake) wake_.notify_one();
}

std::size_t Renderer::jobBytes(const Key& key, const Drawing& d, const Matrix& m) const {
    if (cache_.count(key) || posted_.count(key)) return 0;
    const Rect box = deviceBox(d.bounds(), m, 1);
    if (box.empty() || box.w > kMaxRaster || box.h > kMaxRaster) return 0;
    return static_cast<std::size_t>(box.w * box.h * 4);
}

void Renderer::post(const Key& key, const std::shared_ptr<const Drawing>& d, const Matrix& m,
                    bool first, bool blocks) {
    const std::size_t bytes = jobBytes(key, *d, m);
    if (bytes == 0) return;
    posted_.insert(key);
    postedBytes_ += bytes;
    {
        const std::lock_guard lock(mutex_);
        Job job{key,     d,      m,      deviceBox(d->bounds(), m, 1), first ? 0 : aheadNext_,
                nullptr, blocks, nullptr};
        job.hurried = frame_ == 0;
        if (first)
            todo_.push_front(std::move(job));
        else
            todo_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool Renderer::hiddenOnStage(const Ahead& a) const {
    if (!stage_ || a.holder.empty()) return false;
    DisplayPtr n = holderOn(*stage_, a.holder);
    if (!n) return false;
    if (!shows(*n)) return true;
    for (const std::string& name : a.within) {
        if (n->kind() != NodeKind::Container) return false;
        n = static_cast<const Container&>(*n).getChildByName(name);
        if (!n) return false;  // on another of its clip's frames: it may yet show
        if (!n->visible()) return true;
    }
    return false;
}

void Renderer::passOver(const Ahead& a) {
    // What was made ahead for it and not shown goes before whatever else was made ahead.
    const AheadJobs jobs = aheadJobs(a);
    for (const Key& k : {jobs.stillKey, jobs.baseKey})
        if (auto it = cache_.find(k); k.owner && it != cache_.end() && !it->second.shown)
            it->second.planned = kPassedOver;
}

void Renderer::comeBackToShown() {
    // Every so often the plan looks again at what it passed over: code may show it now.
    if (passedOver_.empty() || frame_ < recheckAt_) return;
    recheckAt_ = frame_ + kRecheckFrames;
    std::erase_if(passedOver_, [&](std::size_t i) {
        if (i >= ahead_.size() || hiddenOnStage(ahead_[i])) return false;
        aheadNext_ = std::min(aheadNext_, i);
        return true;
    });
}

void Renderer::postAhead(bool idle) {
    comeBackToShown();
    // While the screen still makes rasters of its own, a large one waits, and so does one
    // that would leave the screen no room for a screen-sized raster of its own (a background,
    // a growing drawing's top level): painted meanwhile it would sit beside them past the
    // budget (a background at 2x is 15.7 MB).
    const bool settling = !idle && frame_ > 0 && frame_ - madeByFrame_ < kSettleFrames;
    const auto screenBytes = static_cast<std::size_t>(width_) * height_ * 4;
    while (aheadNext_ < ahead_.size() && posted_.size() < kJobsOut) {
        Ahead& a = ahead_[aheadNext_];
        if (!a.drawing && a.load) {
            try {
                a.drawing = a.load();
            } catch (const std::exception&) {
                // Missing art fails where it is placed, not ahead of time.
            }
        }
        if (hiddenOnStage(a)) {
            passOver(a);
            passedOver_.push_back(aheadNext_++);
            continue;
        }
        const Drawing* d = a.drawing.get();
        const AheadJobs jobs = aheadJobs(a);
        // One made ahead before and let go unshown waits until a frame asks for it: the
        // player's path went elsewhere, and the plan came round to it again and again.
        const bool still = jobs.stillKey.owner && !wasted_.count(jobs.stillKey);
        const bool scaled = jobs.baseKey.owner && !wasted_.count(jobs.baseKey);
        const std::size_t need = (still ? jobBytes(jobs.stillKey, *d, jobs.still) : 0) +
                                 (scaled ? jobBytes(jobs.baseKey, *d, jobs.base) : 0);
        if (settling && need <= budget_ &&
            (need > budget_ / 4 || cacheBytes_ + postedBytes_ + need + screenBytes > budget_))
            return;
        // The next screens matter more than the last one: an item takes the room of rasters
        // of screens shown before, least recently shown first, but not of the working set
        // nor of those made ahead for nearer screens; otherwise the plan waits until it fits,
        // dropping nothing, so that nothing made ahead is thrown away on arrival. An item
        // over the whole budget is passed over.
        if (need <= budget_ && cacheBytes_ + postedBytes_ + need > budget_) {
            const std::size_t target = budget_ - std::min(budget_, postedBytes_ + need);
            std::size_t freed = 0;
            for (auto it : evictable(frame_, aheadNext_ + 1)) freed += it->second.bytes;
            if (cacheBytes_ - freed > target) return;  // dropping would not make the room
            shrinkTo(target, frame_, aheadNext_ + 1);
        }
        ++aheadNext_;
        if (need == 0 || need > budget_) continue;
        if (still) post(jobs.stillKey, a.drawing, jobs.still);
        if (scaled) post(jobs.baseKey, a.drawing, jobs.base);
    }
}

Renderer::AheadJobs Renderer::aheadJobs(const Ahead& a) const {
    AheadJobs out;
    const Drawing* d = a.drawing.get();
    if (!d) return out;
    const Matrix shown = Matrix{viewX_, 0, 0, viewY_, 0, 0} * a.m;
    if (!a.inBetween) {
        out.still = unmirrored(shown);  // drawn flipped from the unmirrored raster
        out.stillKey = keyOf(d, out.still, RasterKind::Drawing);
    }
    if (a.animated || a.inBetween) {
        out.base = scalingBase(*d, shown);
        out.baseKey = keyOf(d, out.base, RasterKind::Drawing);
    }
    return out;
}

void Renderer::followFlow(int step) {
    if (step == flowStep_ || ahead_.empty()) return;
    flowStep_ = step;
    const int start = flowStart_;
    int last = start;
    for (const Ahead& a : ahead_) last = std::max(last, a.step);
    // Steps from this one on, then round again from the start's next one.
    const auto distance = [&](int s) { return s >= step ? s - step : last - step + s - start; };
    if (step != start) std::erase_if(ahead_, [&](const Ahead& a) { return a.step == start; });
    std::stable_sort(ahead_.begin(), ahead_.end(), [&](const Ahead& x, const Ahead& y) {
        return distance(x.step) < distance(y.step);
    });
    aheadNext_ = 0;
    passedOver_.clear();
    // What was made ahead takes its new place; what the plan no longer asks for goes first.
    replanned_.clear();
    for (std::size_t i = 0; i < ahead_.size(); ++i) {
        const AheadJobs jobs = aheadJobs(ahead_[i]);
        for (const Key& k : {jobs.stillKey, jobs.baseKey})
            if (k.owner) replanned_.try_emplace(k, i + 1);
    }
    for (auto& [key, r] : cache_) {
        if (r.shown) continue;
        const auto it = replanned_.find(key);
        r.planned = it == replanned_.end() ? ahead_.size() + 1 : it->second;
    }
}

const Renderer::Raster* Renderer::findOrTakeOver(const Key& key) {
    if (const Raster* r = find(key, 0)) return r;
    if (!posted_.count(key)) return nullptr;
    // A raster the worker has begun is waited for; one still queued is made by this frame
    // with its others. Either way it is made once.
    std::size_t queuedBytes = 0;
    {
        std::unique_lock lock(mutex_);
        const auto it =
            std::find_if(todo_.begin(), todo_.end(), [&](const Job& j) { return j.key == key; });
        if (it != todo_.end()) {
            queuedBytes = static_cast<std::size_t>(it->box.w * it->box.h * 4);
            todo_.erase(it);
        } else {
            idle_.wait(lock, [&] { return !busy_ || !(busyKey_ == key); });
        }
    }
    if (queuedBytes) {
        posted_.erase(key);
        postedBytes_ -= queuedBytes;
        return nullptr;
    }
    takeInAhead();
    return find(key, 0);
}

void Renderer::takeInAhead() {
    std::vector<Job> done;
    {
        const std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    for (Job& j : done) {
        noteDrawn(j.drawing);  // parsed for it, unless made ahead for off the stage
        posted_.erase(j.key);
        postedBytes_ -= static_cast<std::size_t>(j.box.w * j.box.h * 4);
        if (cache_.count(j.key)) {  // drawn meanwhile: the loop made its own
            cairo_surface_destroy(j.surface);
            continue;
        }
        Raster r;
        r.surface = j.surface;
        r.ox = j.box.x, r.oy = j.box.y;
        r.shown = false;
        r.planned = j.planned;
        if (const auto it = replanned_.find(j.key); it != replanned_.end() && j.planned > 0)
            r.planned = it->second;
        r.occupancy = std::move(j.occupancy);
        Raster& stored = store(j.key, r);
        --rasterised_;  // counted apart: not made while a frame waited
        ++preparedAhead_;
        unshownBytes_ += stored.bytes;
    }
}

void Renderer::resize(int w, int h) {
    if (w == width_ && h == height_) return;
    cairo_surface_destroy(surface_);
    width_ = w, height_ = h;
    budget_ = budgetFor(w, h);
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
    return {cache_.size(), cacheBytes_,    rasterised_,   framesPainted_,
            budget_,       pixelsPainted_, preparedAhead_};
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
    it->second.credit = inflation_ + it->second.worth;
    if (!it->second.shown) it->second.shown = true, unshownBytes_ -= it->second.bytes;
    return &it->second;
}

Renderer::Raster& Renderer::store(const Key& key, Raster r) {
    r.lastUsed = frame_;
    if (r.surface) {
        r.w = cairo_image_surface_get_width(r.surface);
        r.h = cairo_image_surface_get_height(r.surface);
        cairo_surface_flush(r.surface);  // read as plain pixels from here on
    }
    r.bytes =
        static_cast<std::size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, r.w)) * r.h;
    const double pixels = double(r.w) * r.h,
                 source = key.kind == RasterKind::Drawing
                              ? static_cast<const Drawing*>(key.owner)->sourceBytes() *
                                    kPixelsPerSourceByte
                              : 0;
    r.worth = (source + pixels) / double(std::max<std::size_t>(r.bytes, 1));
    r.credit = inflation_ + r.worth;
    cacheBytes_ += r.bytes;
    ++rasterised_;
    return cache_[key] = r;
}

void Renderer::drop(std::map<Key, Raster>::iterator it) {
    if (!it->second.shown && it->second.planned > 0) wasted_.insert(it->first);
    cacheBytes_ -= it->second.bytes;
    if (!it->second.shown) unshownBytes_ -= it->second.bytes;
    cairo_surface_destroy(it->second.surface);
    cache_.erase(it);
}

void Renderer::holdShown() {
    for (const Op& op : ops_) {
        if (op.kind == OpKind::Fill) continue;
        Hold& h = held_[SlotId{op.node, op.slot}];
        // A node that went keeps nothing; one made at its address starts afresh.
        if (h.node.expired()) h.node = op.node->weak_from_this();
        h.key = op.key;
    }
    heldFrame_ = 0;  // marked afresh when next asked
    // Nodes that come and go (a churning effect) must not pile up between markings.
    if (held_.size() > 2 * ops_.size() + 256) markHeld();
}

void Renderer::markHeld() {
    if (heldFrame_ == frame_) return;
    heldFrame_ = frame_;
    ++heldMark_;
    std::erase_if(held_, [&](auto& e) {
        const auto node = e.second.node.lock();
        if (!node || node->stage() != stage_) return true;
        if (auto it = cache_.find(e.second.key); it != cache_.end()) it->second.heldIn = heldMark_;
        return false;
    });
}

std::vector<std::map<Renderer::Key, Renderer::Raster>::iterator> Renderer::evictable(
    std::uint64_t keepFrom, std::size_t keepAheadTo) {
    // What the screens shown before drew goes first, least recently shown first: the next
    // screens matter more. Then what was made ahead and not shown yet, the furthest planned
    // first; the plan comes back to it once there is room. What was shown from frame
    // keepFrom on and the working set stay.
    markHeld();
    std::vector<std::map<Key, Raster>::iterator> out;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        const Raster& r = it->second;
        const bool keptAhead = keepAheadTo > 0 && r.planned <= keepAheadTo;
        if (r.shown ? r.lastUsed < keepFrom && !held(r) : !keptAhead) out.push_back(it);
    }
    std::sort(out.begin(), out.end(), [](auto x, auto y) {
        const Raster &a = x->second, &b = y->second;
        if (a.shown != b.shown) return a.shown;
        if (!a.shown) return a.planned > b.planned;
        return a.credit != b.credit ? a.credit < b.credit : a.lastUsed < b.lastUsed;
    });
    return out;
}

void Renderer::shrinkTo(std::size_t target, std::uint64_t keepFrom, std::size_t keepAheadTo) {
    if (cacheBytes_ <= target) return;
    for (auto it : evictable(keepFrom, keepAheadTo)) {
        if (cacheBytes_ <= target) break;
        if (!it->second.shown && it->second.planned > 0 && it->second.planned <= ahead_.size())
            aheadNext_ = std::min(aheadNext_, it->second.planned - 1);
        // What is drawn from now on stands above what room was made from.
        if (it->second.shown) inflation_ = std::max(inflation_, it->second.credit);
        drop(it);
    }
}

void Renderer::noteDrawn(const std::shared_ptr<const Drawing>& d) {
    auto [it, fresh] = drawn_.try_emplace(d.get());
    if (fresh) it->second.drawing = d;
    it->second.frame = frame_;
}

// What frames once drew stays parsed while it may be drawn again soon (a new scale or a
// raster let go needs the parse); one undrawn for as long as a raster made ahead may wait
// unshown lets go of it, so that a long game holds the parses of what it shows now, not of
// every palette item it ever opened. Drawing it again parses it again.
void Renderer::letGoOfUndrawn() {
    if (frame_ - lastLetGo_ < kKeepFrames) return;
    lastLetGo_ = frame_;
    std::vector<std::shared_ptr<const Drawing>> gone;
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (frame_ - it->second.frame <= kKeepUnshownFrames) {
            ++it;
            continue;
        }
        if (auto d = it->second.drawing.lock()) gone.push_back(std::move(d));
        it = drawn_.erase(it);
    }
    if (gone.empty()) return;
    {
        // A showing holder's drawings stay parsed: code may slide them in at any moment.
        const std::lock_guard lock(mutex_);
        for (const auto& [name, h] : holders_)
            if (h.shows)
                for (const auto& d : h.drawings) std::erase(gone, d);
        for (const auto& d : gone) onStage_.erase(d.get());
    }
    for (const auto& d : gone) d->release();
}

void Renderer::evict() {
    letGoOfUndrawn();
    std::erase_if(seen_, [&](const auto& e) { return frame_ - e.second.frame > kKeepFrames; });
    for (auto it = cache_.begin(); it != cache_.end();) {
        const std::uint64_t age = frame_ - it->second.lastUsed;
        const auto next = std::next(it);
        if (age > (it->second.shown ? kKeepFrames : kKeepUnshownFrames)) {
            markHeld();
            if (!held(it->second)) drop(it);
        }
        it = next;
    }
    shrinkTo(roomFor(0), frame_, 0);
}

cairo_surface_t* Renderer::newRaster(const Rect& box) {
    // Room is made before the pixels exist, so the old screen's rasters go before the new
    // one's pile on top of them; what the last frame showed is likely shown again in this
    // one and stays.
    const auto bytes = static_cast<std::size_t>(box.w * box.h * 4);
    shrinkTo(roomFor(bytes), frame_ - 1, 0);
    return newSurface(box);
}

bool Renderer::render(const Stage& stage) {
    if (stage.revision() == lastRevision_ && !fullRepaint_) {
        // An idle frame: a good moment to take in and hand out work made ahead.
        followHolders(stage);
        takeInAhead();
        postAhead(true);
        evict();
        return false;
    }
    lastRevision_ = stage.revision();
    stage_ = &stage;
    ++frame_;
    takeInAhead();
    ops_.clear();
    const Matrix view{viewX_, 0, 0, viewY_, 0, 0};
    for (const auto& c : stage.children()) collect(*c, view, 1.0, ops_);
    holdShown();
    followHolders(stage);
    paintPending(frame_);
    askMasks();
    mapOccupancy();
    computeDamage();
    if (!damage_.empty()) paintDamage();
    std::swap(ops_, lastOps_);
    evict();
    postAhead();
    return !damage_.empty();
}

void Renderer::renderNode(const DisplayObject& node, const Matrix& toPixels) {
    ++frame_;
    std::vector<Op> ops;
    if (node.kind() == NodeKind::Container)
        for (const auto& k : static_cast<const Container&>(node).children())
            collect(*k, toPixels, 1.0, ops);
    paintPending(frame_);
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const Op& op : ops) paintOp(cr, op);
    cairo_destroy(cr);
    forceRepaint();  // the surface no longer shows the stage
    evict();
}

bool Renderer::isRotated(const Op& op) {
    return op.kind == OpKind::Scaled && (op.m.b != 0 || op.m.c != 0);
}

void Renderer::mapOccupancy() {
    for (const Op& op : ops_) {
        if (!isRotated(op) || op.raster->occupancy) continue;
        auto it = cache_.find(op.key);
        if (it == cache_.end() || &it->second != op.raster) continue;
        Raster& r = it->second;
        r.occupancy = std::make_shared<const Occupancy>(occupancyOf(viewOf(r.surface)));
    }
}

void Renderer::computeDamage() {
    const PixelRect screen{0, 0, width_, height_};
    damage_.clear();
    if (fullRepaint_) {
        fullRepaint_ = false;
        damage_.push_back(screen);
        return;
    }
    // Every list here keeps its room from frame to frame: a painted frame allocates none.
    DamageScratch& w = scratch_;
    std::vector<PixelRect>& raw = w.raw;
    raw.clear();
    // The last frame's slots, sorted: a lookup per operation.
    auto& before = w.before;
    before.clear();
    for (std::size_t i = 0; i < lastOps_.size(); ++i)
        before.push_back({SlotId{lastOps_[i].node, lastOps_[i].slot}, static_cast<int>(i)});
    std::sort(before.begin(), before.end());
    std::vector<bool>& matched = w.matched;
    matched.assign(lastOps_.size(), false);
    // Old indices of unchanged ops, in their new order.
    std::vector<int>&order = w.order, &orderOp = w.orderOp;
    order.clear(), orderOp.clear();
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        const SlotId id{op.node, op.slot};
        auto it = std::lower_bound(before.begin(), before.end(), id,
                                   [](const auto& e, const SlotId& k) { return e.first < k; });
        if (it != before.end() && !(it->first == id)) it = before.end();
        // A slot drawn twice in one frame matches its first old operation, as a map would.
        if (it == before.end() || matched[it->second]) {
            raw.push_back(op.bounds);
            continue;
        }
        matched[it->second] = true;
        const Op& old = lastOps_[it->second];
        if (!op.sameLook(old)) {
            raw.push_back(old.bounds), raw.push_back(op.bounds);
            continue;
        }
        order.push_back(it->second), orderOp.push_back(static_cast<int>(i));
    }
    for (std::size_t j = 0; j < lastOps_.size(); ++j)
        if (!matched[j]) raw.push_back(lastOps_[j].bounds);
    // Unchanged operations that changed places in the stacking repaint where they are.
    std::vector<bool>& inPlace = w.inPlace;
    longestIncreasing(order, inPlace, w.tails, w.tailIdx, w.prev);
    for (std::size_t k = 0; k < order.size(); ++k)
        if (!inPlace[k]) raw.push_back(ops_[orderOp[k]].bounds);
    for (PixelRect& r : raw) r = r.intersected(screen);
    std::erase_if(raw, [](const PixelRect& r) { return r.empty(); });
    if (raw.empty()) return;
    if (raw.size() > kMaxRawDamage) {
        damage_.push_back(screen);
        return;
    }
    damage_ = mergeRects(std::move(raw), kMaxDamageRects);
    std::int64_t area = 0;
    for (const PixelRect& r : damage_) area += r.area();
    if (area * 10 > screen.area() * 7) damage_.assign(1, screen);
}

void Renderer::collect(const DisplayObject& node, const Matrix& parent, double alpha,
                       std::vector<Op>& out) {
    if (!node.visible()) return;
    alpha *= node.alpha();
    if (alpha <= 0.002) return;
    const Matrix m = parent * node.localMatrix();
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-9) return;  // collapsed to nothing
    switch (node.kind()) {
        case NodeKind::Graphic:
            return collectGraphic(static_cast<const Graphic&>(node), m, alpha, out);
        case NodeKind::Text:
            return collectText(static_cast<const TextField&>(node), m, alpha, out);
        case NodeKind::Bitmap:
            return collectBitmap(static_cast<const Bitmap&>(node), m, alpha, out);
        case NodeKind::Container: {
            const auto& c = static_cast<const Container&>(node);
            int slot = 0;
            for (const GlowFilter& f : c.filters()) collectGlow(c, ++slot, m, alpha, f, out);
            for (const auto& k : c.children()) collect(*k, m, alpha, out);
            return;
        }
        case NodeKind::Empty:
            return;
    }
}

void Renderer::addBlit(const DisplayObject* node, int slot, const Key& key, const Raster& r,
                       const Matrix& m, double alpha, std::vector<Op>& out) {
    Op op;
    op.node = node, op.slot = slot, op.kind = OpKind::Blit, op.raster = &r, op.key = key;
    op.revision = r.revision, op.alpha = alpha;
    const double x = std::round(m.tx + r.ox), y = std::round(m.ty + r.oy);
    op.m = Matrix{1, 0, 0, 1, x, y};
    op.bounds = {static_cast<int>(x), static_cast<int>(y), r.w, r.h};
    out.push_back(op);
}

void Renderer::addFlipped(const DisplayObject* node, const Key& key, const Raster& r,
                          const Matrix& m, double alpha, std::vector<Op>& out) {
    // Where the mirrored raster's blit would land: its left edge is the flipped right edge.
    const double x = std::round(m.tx - (r.ox + r.w)), y = std::round(m.ty + r.oy);
    Op op;
    op.node = node, op.kind = OpKind::Flipped, op.raster = &r, op.key = key;
    op.revision = r.revision, op.alpha = alpha;
    op.m = Matrix{-1, 0, 0, 1, x + r.w + r.ox, y - r.oy};
    op.bounds = {static_cast<int>(x), static_cast<int>(y), r.w, r.h};
    out.push_back(op);
}

void Renderer::paintDamage() {
    ++framesPainted_;
    std::int64_t area = 0;
    int top = height_, bottom = 0;
    for (const PixelRect& r : damage_) {
        area += r.area();
        top = std::min(top, r.y), bottom = std::max(bottom, r.bottom());
    }
    pixelsPainted_ += static_cast<std::size_t>(area);
    const int bands = area < kBandedArea ? 1 : kPaintBands;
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
        for (const PixelRect& r : damage_)
            if (const PixelRect c = r.intersected(band); !c.empty()) clip.push_back(c);
        for (const PixelRect& c : clip) cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (const Op& op : ops_) {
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
bool Renderer::paintRotated(cairo_t* cr, const Op& op) {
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

void Renderer::paintOp(cairo_t* cr, const Op& op) {
    switch (op.kind) {
        case OpKind::Fill: {
            setMatrix(cr, op.m);
            const std::uint32_t c = op.color;
            cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                  (c & 255) / 255.0, op.alpha);
            cairo_rectangle(cr, op.rect.x, op.rect.y, op.rect.w, op.rect.h);
            cairo_fill(cr);
            return;
        }
        case OpKind::Blit:
            break;
        case OpKind::Scaled:
            if (isRotated(op) && paintRotated(cr, op)) return;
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
    cairo_set_source_rgb(cr, 0, 0, 0);  // lets go of the pattern before its surface
    cairo_surface_destroy(own);
}

void Renderer::collectGraphic(const Graphic& g, const Matrix& m, double alpha,
                              std::vector<Op>& out) {
    if (!g.drawing()) {
        if (g.fillAlpha() <= 0) return;
        Op op;
        op.node = &g, op.kind = OpKind::Fill, op.m = m, op.alpha = g.fillAlpha() * alpha;
        op.rect = g.rect(), op.color = g.fillColor();
        op.bounds = padded(pixelBox(m.apply(g.rect())), 1);
        out.push_back(op);
        return;
    }
    const Drawing& d = *g.drawing();
    noteDrawn(g.drawing());
    const Key key = keyOf(&d, m, RasterKind::Drawing);
    auto [it, first] = seen_.try_emplace(&g, Seen{key, frame_});
    const bool scaling = !first && it->second.frame + 1 == frame_ && it->second.key != key;
    const bool growing = scaling && scaleOf(key) > scaleOf(it->second.key);
    it->second = {key, frame_};
    if (!scaling && isMirror(m)) {
        // Drawn from the unmirrored raster flipped: a curtain's two halves share one.
        const Matrix n = unmirrored(m);
        const Key nkey = keyOf(&d, n, RasterKind::Drawing);
        const Raster* r = findOrTakeOver(nkey);
        const Rect box = deviceBox(d.bounds(), n, 1);
        if (!r && box.w <= kMaxRaster && box.h <= kMaxRaster) r = &rasterise(nkey, d, n);
        if (r) return addFlipped(&g, nkey, *r, m, alpha, out);
    }
    if (const Raster* r = findOrTakeOver(key)) return addBlit(&g, 0, key, *r, m, alpha, out);
    const Rect box = deviceBox(d.bounds(), m, 1);
    if (!scaling && box.w <= kMaxRaster && box.h <= kMaxRaster)
        return addBlit(&g, 0, key, rasterise(key, d, m), m, alpha, out);
    Matrix base;
    Op op;
    op.node = &g, op.kind = OpKind::Scaled, op.alpha = alpha;
    const Raster* below = growing ? levelBelowWhileMade(g.drawing(), m, base) : nullptr;
    op.raster = below ? below : &scalingRaster(d, m, base);
    op.key = keyOf(&d, base, RasterKind::Drawing);
    op.m = m * base.inverted();
    if (growing && !below && worker_.joinable()) postNextLevel(g.drawing(), base, isRotated(op));
    const Raster& r = *op.raster;
    op.bounds = padded(pixelBox(op.m.apply(Rect{r.ox, r.oy, double(r.w), double(r.h)})), 1);
    out.push_back(op);
}

const Renderer::Raster& Renderer::rasterise(const Key& key, const Drawing& d, const Matrix& m) {
    madeByFrame_ = frame_;
    wasted_.erase(key);
    const Rect box = deviceBox(d.bounds(), m, 1);
    Raster nr;
    nr.ox = box.x, nr.oy = box.y;
    nr.w = static_cast<int>(box.w), nr.h = static_cast<int>(box.h);
    // Its size and place are known now; its pixels come with the frame's others, once the
    // frame knows what it shows and so what may give way to them.
    Raster& stored = store(key, nr);
    pending_.push_back({&d, m, box, &stored});
    return stored;
}

void Renderer::paintPending(std::uint64_t keepFrom) {
    if (pending_.empty()) return;
    std::vector<Pending> work;
    work.swap(pending_);
    // The new rasters count already (and stay, shown in this frame): the last screen's
    // make their room before their pixels exist, so the two are never held at once.
    shrinkTo(roomFor(0), keepFrom, 0);
    for (const Pending& p : work) p.raster->surface = newSurface(p.box);
    {
        // Painted by a frame: it is in use now, and stays parsed.
        const std::lock_guard lock(mutex_);
        for (const Pending& p : work) offStage_.erase(p.drawing), onStage_.insert(p.drawing);
    }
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

Matrix Renderer::scalingBase(const Drawing& d, const Matrix& m) const {
    // A drawing whose scale changes every frame is rasterised at a few levels of scale and
    // drawn from the next larger one with filtering, instead of once per frame; never larger
    // than the screen on either side nor in pixels, where finer detail goes by too fast
    // to show. The levels halve down from that largest one, so a growing scale meets each
    // once and none lies just below the largest.
    const double scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    const double largest = std::max({d.bounds().w, d.bounds().h, 1.0});
    const double area = std::max(d.bounds().w, 1.0) * std::max(d.bounds().h, 1.0);
    const double screen = std::max(width_, height_);
    const double top = std::min(
        {(kMaxRaster - 4) / largest, screen / largest, std::sqrt(double(width_) * height_ / area)});
    const double level =
        top / std::exp2(std::floor(std::log2(top / std::clamp(scale, top / 4096, top))));
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    return Matrix{mirrored ? -level : level, 0, 0, level, 0, 0};
}

const Renderer::Raster& Renderer::scalingRaster(const Drawing& d, const Matrix& m, Matrix& base) {
    base = scalingBase(d, m);
    const Key key = keyOf(&d, base, RasterKind::Drawing);
    if (const Raster* r = findOrTakeOver(key)) return *r;
    return rasterise(key, d, base);
}

const Renderer::Raster* Renderer::levelBelowWhileMade(const std::shared_ptr<const Drawing>& d,
                                                      const Matrix& m, Matrix& base) {
    // A growing scale that reaches a level not made yet draws from the level below for a
    // frame or two, a little soft, while the worker makes it: a screen-sized level made by
    // the frame itself kept it waiting 15 to 30 ms at 2x.
    if (!worker_.joinable()) return nullptr;
    const Matrix level = scalingBase(*d, m);
    const Key key = keyOf(d.get(), level, RasterKind::Drawing);
    if (find(key, 0)) return nullptr;
    // The nearest level below that is made: the worker may still be on the one in between.
    Matrix lower = level;
    Key lowerKey = key;
    const Raster* below = nullptr;
    while (!below) {
        const Matrix next = scalingBase(*d, Matrix{lower.a / 2, 0, 0, lower.d / 2, 0, 0});
        const Key nextKey = keyOf(d.get(), next, RasterKind::Drawing);
        if (nextKey == lowerKey) return nullptr;  // the smallest level: none made below
        lower = next, lowerKey = nextKey;
        below = find(lowerKey, 0);
    }
    if (!posted_.count(key)) {
        const std::size_t bytes = jobBytes(key, *d, level);
        if (bytes == 0) return nullptr;
        // The level below goes once this one is drawn, so its room counts.
        const std::size_t leaving = std::min(below->bytes, bytes);
        shrinkTo(roomFor(bytes - leaving), frame_ - 1, 0);
        if (cacheBytes_ + postedBytes_ + bytes > budget_ + leaving) return nullptr;
        post(key, d, level, true, m.b != 0 || m.c != 0);
    }
    takeInAhead();
    if (find(key, 0)) return nullptr;  // done meanwhile
    base = lower;
    return find(lowerKey, 0);  // null if making room let it go: the frame makes its own
}

void Renderer::postNextLevel(const std::shared_ptr<const Drawing>& d, const Matrix& base,
                             bool rotated) {
    // A growing scale needs the next level a few frames on: the worker makes it meanwhile,
    // ahead of whatever the plan has next.
    const Matrix next = scalingBase(*d, Matrix{2 * base.a, 0, 0, 2 * base.d, 0, 0});
    const Key key = keyOf(d.get(), next, RasterKind::Drawing);
    if (key == keyOf(d.get(), base, RasterKind::Drawing)) return;  // the largest already
    const std::size_t bytes = jobBytes(key, *d, next);
    if (bytes == 0) return;
    // Only into room the cache has or gives up anyway: the frame makes it itself otherwise.
    shrinkTo(roomFor(bytes), frame_ - 1, 0);
    if (cacheBytes_ + postedBytes_ + bytes <= budget_) post(key, d, next, true, rotated);
}

// What the cache may hold beside `bytes` more: the jobs out are on their way in, and one the
// worker paints meanwhile would otherwise take the process past the budget.
std::size_t Renderer::roomFor(std::size_t bytes) const {
    return budget_ - std::min(budget_, postedBytes_ + bytes);
}

double Renderer::scaleOf(const Key& k) {
    return std::max(std::hypot(k.a, k.b), std::hypot(k.c, k.d));
}

void Renderer::collectBitmap(const Bitmap& b, const Matrix& m, double alpha, std::vector<Op>& out) {
    const Image* image = b.image().get();
    if (!image || image->empty()) return;
    // The picture's pixels are copied into a surface once per node and then drawn scaled.
    const Key key = keyOf(&b, Matrix{}, RasterKind::Bitmap);
    const Raster* r = find(key, b.revision());
    if (!r) {
        Raster nr;
        nr.surface = image->makeSurface();
        if (!nr.surface) return;
        nr.revision = b.revision();
        r = &store(key, nr);
    }
    Op op;
    op.node = &b, op.kind = OpKind::Scaled, op.alpha = alpha, op.raster = r, op.key = key;
    op.revision = r->revision, op.m = m;
    op.bounds = padded(pixelBox(m.apply(Rect{0, 0, double(r->w), double(r->h)})), 1);
    out.push_back(op);
}

void Renderer::collectText(const TextField& t, const Matrix& m, double alpha,
                           std::vector<Op>& out) {
    if (t.text().empty()) return;
    const Key key = keyOf(&t, m, RasterKind::Text);
    const Raster* r = find(key, t.revision());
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
        r = &store(key, nr);
    }
    addBlit(&t, 0, key, *r, m, alpha, out);
}

void Renderer::collectGlow(const Container& c, int slot, const Matrix& m, double alpha,
                           const GlowFilter& f, std::vector<Op>& out) {
    if (f.inner || f.knockout) return;  // only the outer glow is used
    const Key key = keyOf(&c, m, RasterKind::Glow, f.color);
    const Raster* r = find(key, c.contentRevision());
    if (!r) {
        const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        const double bx = f.blurX * sx, by = f.blurY * sy;
        const Rect box = deviceBox(c.localBounds(), m, std::max(bx, by) * 1.5 + 2);
        if (box.empty() || box.w > 4096 || box.h > 4096) return;
        Raster nr;
        nr.surface = newRaster(box);
        nr.ox = box.x, nr.oy = box.y;
        nr.revision = c.contentRevision();
        std::vector<Op> inner;
        const Matrix local{m.a, m.b, m.c, m.d, -box.x, -box.y};
        for (const auto& k : c.children()) collect(*k, local, 1.0, inner);
        paintPending(frame_ - 1);  // the frame is still being collected
        cairo_t* rc = cairo_create(nr.surface);
        for (const Op& op : inner) paintOp(rc, op);
        cairo_destroy(rc);
        makeGlow(nr.surface, f, bx, by);
        r = &store(key, nr);
    }
    addBlit(&c, slot, key, *r, m, alpha, out);
}

}  // namespace rt
