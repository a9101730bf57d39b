#include "runtime/render/RasterCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/Drawing.h"

namespace rt {
namespace {

constexpr std::size_t kCacheBudget = 48u << 20;
// Below a 2x frame the frame and its presented copy take less memory; the cache gets half
// of that back (docs/rendering.md).
constexpr std::int64_t kFullBudgetPixels = 2560 * 1536;
// Painting a drawing costs about as much per byte of its file (its shapes) as this many
// pixels: a room card (14 KB, 55 000 pixels) takes about twice as long as a plain 1x
// background (3.6 KB, a million pixels).
constexpr double kPixelsPerSourceByte = 400;

std::size_t budgetFor(int w, int h) {
    const std::int64_t saved = std::max<std::int64_t>(0, kFullBudgetPixels - std::int64_t{w} * h);
    return kCacheBudget + static_cast<std::size_t>(saved * 4);  // half of 8 bytes a pixel
}

}  // namespace

RasterKey rasterKey(const void* owner, const Matrix& m, RasterKind kind, std::uint32_t variant) {
    auto q = [](double v) { return std::lround(v * 4096); };
    return {owner, q(m.a), q(m.b), q(m.c), q(m.d), kind, variant};
}

double scaleOf(const RasterKey& k) {
    return std::max(std::hypot(k.a, k.b), std::hypot(k.c, k.d));
}

RasterCache::RasterCache(int w, int h) : budget_(budgetFor(w, h)) {}

RasterCache::~RasterCache() {
    for (auto& [k, r] : entries_) cairo_surface_destroy(r.surface);
}

void RasterCache::fitFrame(int w, int h) {
    budget_ = budgetFor(w, h);
}

Raster* RasterCache::peek(const RasterKey& key) {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

Raster* RasterCache::find(const RasterKey& key, std::uint64_t revision) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (it->second.revision != revision) {
        bytes_ -= it->second.bytes;
        cairo_surface_destroy(it->second.surface);
        entries_.erase(it);
        return nullptr;
    }
    it->second.lastUsed = frame_;
    it->second.credit = inflation_ + it->second.worth;
    if (!it->second.shown) it->second.shown = true, unshownBytes_ -= it->second.bytes;
    return &it->second;
}

Raster& RasterCache::store(const RasterKey& key, Raster r) {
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
    bytes_ += r.bytes;
    ++made_;
    return entries_[key] = r;
}

void RasterCache::countMadeAhead(const Raster& stored) {
    --made_;  // counted apart: not made while a frame waited
    ++madeAhead_;
    unshownBytes_ += stored.bytes;
}

void RasterCache::replan(const std::function<std::size_t(const RasterKey&)>& place) {
    for (auto& [key, r] : entries_)
        if (!r.shown) r.planned = place(key);
}

void RasterCache::passOver(const RasterKey& key, std::size_t place) {
    if (auto it = entries_.find(key); it != entries_.end() && !it->second.shown)
        it->second.planned = place;
}

void RasterCache::drop(Entries::iterator it) {
    bytes_ -= it->second.bytes;
    if (!it->second.shown) unshownBytes_ -= it->second.bytes;
    cairo_surface_destroy(it->second.surface);
    entries_.erase(it);
}

void RasterCache::holdShown(const DisplayObject& node, int slot, const RasterKey& key) {
    Hold& h = held_[SlotId{&node, slot}];
    // A node that went keeps nothing; one made at its address starts afresh.
    if (h.node.expired()) h.node = node.weak_from_this();
    h.key = key;
}

Raster* RasterCache::heldBy(const DisplayObject& node, int slot, RasterKey& key) {
    const auto it = held_.find(SlotId{&node, slot});
    if (it == held_.end() || it->second.node.expired()) return nullptr;
    key = it->second.key;
    return peek(key);
}

void RasterCache::shownFrame(std::size_t ops) {
    heldFrame_ = 0;  // marked afresh when next asked
    // Nodes that come and go (a churning effect) must not pile up between markings.
    if (held_.size() > 2 * ops + 256) markHeld();
}

void RasterCache::markHeld() {
    if (heldFrame_ == frame_) return;
    heldFrame_ = frame_;
    ++heldMark_;
    std::erase_if(held_, [&](auto& e) {
        const auto node = e.second.node.lock();
        if (!node || node->stage() != stage_) return true;
        if (auto it = entries_.find(e.second.key); it != entries_.end())
            it->second.heldIn = heldMark_;
        return false;
    });
}

std::vector<RasterCache::Entries::iterator> RasterCache::evictable(std::uint64_t keepFrom,
                                                                   std::size_t keepAheadTo) {
    // What the screens shown before drew goes first, least recently shown first: the next
    // screens matter more. Then what was made ahead and not shown yet, the furthest planned
    // first; the plan comes back to it once there is room. What was shown from frame
    // keepFrom on and the working set stay.
    markHeld();
    std::vector<Entries::iterator> out;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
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

void RasterCache::shrinkTo(std::size_t target, std::uint64_t keepFrom, std::size_t keepAheadTo) {
    if (bytes_ <= target) return;
    for (auto it : evictable(keepFrom, keepAheadTo)) {
        if (bytes_ <= target) break;
        // What is drawn from now on stands above what room was made from.
        if (it->second.shown) inflation_ = std::max(inflation_, it->second.credit);
        if (!it->second.shown && it->second.planned > 0 && droppedUnshown_)
            droppedUnshown_(it->first, it->second.planned, true);
        drop(it);
    }
}

void RasterCache::expire(std::uint64_t keepFrames, std::uint64_t keepUnshownFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const std::uint64_t age = frame_ - it->second.lastUsed;
        const auto next = std::next(it);
        if (age > (it->second.shown ? keepFrames : keepUnshownFrames)) {
            markHeld();
            if (!held(it->second)) {
                if (!it->second.shown && it->second.planned > 0 && droppedUnshown_)
                    droppedUnshown_(it->first, it->second.planned, false);
                drop(it);
            }
        }
        it = next;
    }
}

}  // namespace rt
