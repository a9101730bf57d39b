/*
 * Flattens a display tree into a list of draw operations and finds the rectangles where that list
 * looks different from the previous frame's. The tree walk only appends, so the caller empties the
 * list first; list order is stacking order. Damage is worked out by pairing both lists on node and
 * slot, and must be computed before endFrame swaps them. Separately, a per-node record of the last
 * raster key and frame tells whether a node is being rescaled from frame to frame.
 */
#include "runtime/render/FrameDiff.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/TextField.h"
#include "runtime/render/RasterGeometry.h"

namespace rt {
namespace {

// More separate damage than this is painted as one frame.
constexpr std::size_t kMaxDamageRects = 8, kMaxRawDamage = 256;

// Longest run of increasing values; marks the members in keep. The other three are its
// working lists, passed in so that their room is kept from call to call.
void longestIncreasing(const std::vector<int>& v, std::vector<bool>& keep, std::vector<int>& tails,
                       std::vector<int>& tailIdx, std::vector<int>& prev) {
    tails.clear(), tailIdx.clear();
    prev.assign(v.size(), -1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // tails[k] is the smallest value that ends an increasing run of length k + 1, so it stays
        // sorted and can be searched.
        const auto pos = static_cast<std::size_t>(
            std::lower_bound(tails.begin(), tails.end(), v[i]) - tails.begin());
        if (pos > 0) prev[i] = tailIdx[pos - 1];
        if (pos == tails.size())
            tails.push_back(v[i]), tailIdx.push_back(static_cast<int>(i));
        else
            tails[pos] = v[i], tailIdx[pos] = static_cast<int>(i);
    }
    keep.assign(v.size(), false);
    // Walks back from the end of the longest run. For 2, 0, 1, 3 the links go 3, 1, 0, so only the
    // 2 stays unmarked.
    for (int i = tailIdx.empty() ? -1 : tailIdx.back(); i >= 0; i = prev[i]) keep[i] = true;
}

}  // namespace

bool DrawOp::sameLook(const DrawOp& o) const {
    if (kind != o.kind || !(bounds == o.bounds) || alpha != o.alpha || tint != o.tint) return false;
    switch (kind) {
        case OpKind::Fill:
            return color == o.color && sameMatrix(m, o.m) && rect.x == o.rect.x &&
                   rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h;
        case OpKind::Blit:
            // The matrix needs no test here: a blit's position is already in bounds, which were
            // compared above.
            return key == o.key && revision == o.revision;
        case OpKind::Scaled:
        case OpKind::Flipped:
            return key == o.key && revision == o.revision && sameMatrix(m, o.m);
    }
    return false;
}

void FrameDiff::computeDamage(int width, int height, bool full) {
    const PixelRect screen{0, 0, width, height};
    damage_.clear();
    if (full) {
        damage_.push_back(screen);
        return;
    }
    // Every list here keeps its room from frame to frame: a painted frame allocates none.
    Scratch& w = scratch_;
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
        const DrawOp& op = ops_[i];
        const SlotId id{op.node, op.slot};
        // Equal slots sort by old index, so this lands on the earliest one.
        auto it = std::lower_bound(before.begin(), before.end(), id,
                                   [](const auto& e, const SlotId& k) { return e.first < k; });
        if (it != before.end() && !(it->first == id)) it = before.end();
        // A slot drawn twice in one frame matches its first old operation, as a map would.
        if (it == before.end() || matched[it->second]) {
            raw.push_back(op.bounds);
            continue;
        }
        matched[it->second] = true;
        const DrawOp& old = lastOps_[it->second];
        if (!op.sameLook(old)) {
            // The old place must be repainted to remove the operation, the new one to show it.
            raw.push_back(old.bounds), raw.push_back(op.bounds);
            continue;
        }
        order.push_back(it->second), orderOp.push_back(static_cast<int>(i));
    }
    // Old operations without a partner have gone; what lay beneath them must show again.
    for (std::size_t j = 0; j < lastOps_.size(); ++j)
        if (!matched[j]) raw.push_back(lastOps_[j].bounds);
    // Unchanged operations that changed places in the stacking repaint where they are.
    std::vector<bool>& inPlace = w.inPlace;
    longestIncreasing(order, inPlace, w.tails, w.tailIdx, w.prev);
    // Old A B C drawn as C A B gives order 2, 0, 1: A and B keep their places and only C is
    // repainted. That is enough, because two operations that swapped order cannot both be in the
    // increasing run, and their pixels change only where they overlap.
    for (std::size_t k = 0; k < order.size(); ++k)
        if (!inPlace[k]) raw.push_back(ops_[orderOp[k]].bounds);
    // Clipping comes before the count, so changes wholly off the screen neither cause a paint nor
    // count towards the limit.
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
    // Above 70% of the frame, one full rectangle replaces the pieces: on 1000 x 1000 pixels, from
    // 700001 up. Overlapping pieces count twice.
    if (area * 10 > screen.area() * 7) damage_.assign(1, screen);
}

void FrameDiff::collect(const DisplayObject& node, const Matrix& parent, double alpha, DrawOps& out,
                        OpSource& source) {
    if (!node.visible()) return;
    alpha *= node.alpha();
    // Ends the whole branch, as children multiply into this product: 0.04 inside 0.04 gives 0.0016
    // and is skipped.
    if (alpha <= 0.002) return;
    const Presentation* look = source.plain() ? nullptr : node.look();
    const Matrix m =
        look ? parent * node.localMatrix() * look->transform() : parent * node.localMatrix();
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-9) return;  // collapsed to nothing
    // Marks where this node's own operations and its descendants' begin, for the tint below.
    const std::size_t first = out.size();
    switch (node.kind()) {
        case NodeKind::Graphic:
            source.graphic(static_cast<const Graphic&>(node), m, alpha, out);
            break;
        case NodeKind::Text:
            source.text(static_cast<const TextField&>(node), m, alpha, out);
            break;
        case NodeKind::Bitmap:
            source.bitmap(static_cast<const Bitmap&>(node), m, alpha, out);
            break;
        case NodeKind::Container: {
            const auto& c = static_cast<const Container&>(node);
            int slot = 0;
            // Glows are appended before the children and so lie beneath them. Their slots start at
            // 1; the halo's fixed slot keeps its identity when the number of filters changes.
            for (const GlowFilter& f : c.filters()) source.glow(c, ++slot, m, alpha, f, out);
            if (look && look->halo) source.glow(c, kHaloSlot, m, alpha, *look->halo, out);
            for (const auto& k : c.children()) collect(*k, m, alpha, out, source);
            break;
        }
        case NodeKind::Empty:
            break;
    }
    if (!look) return;
    // Descendants were tinted first, so an inner tint wins over an outer one. The overlay is
    // collected afterwards and does not take this tint.
    if (look->tint)
        for (std::size_t i = first; i < out.size(); ++i)
            if (!out[i].tint) out[i].tint = look->tint;
    if (look->over) collect(*look->over, m, alpha, out, source);
}

// The operation points at r without owning it, so the raster must outlive the painting.
void FrameDiff::addBlit(const DisplayObject* node, int slot, const RasterKey& key, const Raster& r,
                        const Matrix& m, double alpha, DrawOps& out) {
    DrawOp op;
    op.node = node, op.slot = slot, op.kind = OpKind::Blit, op.raster = &r, op.key = key;
    op.revision = r.revision, op.alpha = alpha;
    // Whole-pixel positions let tiny moves cause no damage: with ox -3, a tx going from 10.2 to
    // 10.4 stays at 7.
    const double x = std::round(m.tx + r.ox), y = std::round(m.ty + r.oy);
    op.m = Matrix{1, 0, 0, 1, x, y};
    op.bounds = {static_cast<int>(x), static_cast<int>(y), r.w, r.h};
    out.push_back(op);
}

void FrameDiff::addFlipped(const DisplayObject* node, const RasterKey& key, const Raster& r,
                           const Matrix& m, double alpha, DrawOps& out) {
    // Where the mirrored raster's blit would land: its left edge is the flipped right edge.
    const double x = std::round(m.tx - (r.ox + r.w)), y = std::round(m.ty + r.oy);
    DrawOp op;
    op.node = node, op.kind = OpKind::Flipped, op.raster = &r, op.key = key;
    op.revision = r.revision, op.alpha = alpha;
    // Undoes the offset so the mirrored raster fills bounds exactly: with tx 100.3, ox -10 and w
    // 30, x is 80 and the matrix gets 100, which maps -10..20 onto 110..80.
    op.m = Matrix{-1, 0, 0, 1, x + r.w + r.ox, y - r.oy};
    op.bounds = {static_cast<int>(x), static_cast<int>(y), r.w, r.h};
    out.push_back(op);
}

FrameDiff::Scaling FrameDiff::seen(const void* node, const RasterKey& key, std::uint64_t frame) {
    auto [it, first] = seen_.try_emplace(node, Seen{key, frame});
    Scaling s;
    // Needs a different key in the directly preceding frame; a first sighting, a skipped frame or
    // a second call in the same frame reports no scaling.
    s.scaling = !first && it->second.frame + 1 == frame && it->second.key != key;
    s.growing = s.scaling && scaleOf(key) > scaleOf(it->second.key);
    it->second = {key, frame};
    return s;
}

void FrameDiff::forgetSeen(std::uint64_t frame, std::uint64_t keepFrames) {
    // The subtraction is unsigned, so frame must not be lower than a recorded one. With keepFrames
    // 60, a node seen at 100 is dropped from 161 on.
    std::erase_if(seen_, [&](const auto& e) { return frame - e.second.frame > keepFrames; });
}

}  // namespace rt
