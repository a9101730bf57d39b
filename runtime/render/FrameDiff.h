#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/render/PixelRect.h"
#include "runtime/render/RasterCache.h"

namespace rt {

class Bitmap;
class Container;
class DisplayObject;
class Graphic;
class TextField;
struct GlowFilter;

// One step of painting a frame.
enum class OpKind : std::uint8_t { Fill, Blit, Scaled, Flipped };
struct DrawOp {
    const DisplayObject* node = nullptr;  // identity across frames: node and slot
    int slot = 0;                         // 0 the node's content, 1.. its glows
    OpKind kind = OpKind::Fill;
    const Raster* raster = nullptr;  // Blit, Scaled, Flipped
    RasterKey key{};
    std::uint64_t revision = 0;
    Matrix m;  // Fill and Scaled: the device matrix; Blit: position only
    double alpha = 1;
    Rect rect;  // Fill
    std::uint32_t color = 0;
    PixelRect bounds;
    std::uint32_t tint = 0;  // ARGB laid over the op's own pixels (a node's Presentation)
    bool sameLook(const DrawOp& o) const;
    bool rotated() const { return kind == OpKind::Scaled && (m.b != 0 || m.c != 0); }
};
using DrawOps = std::vector<DrawOp>;

// What turns each kind of leaf into draw operations (the rasters behind them).
class OpSource {
  public:
    virtual ~OpSource() = default;
    virtual void graphic(const Graphic& g, const Matrix& m, double alpha, DrawOps& out) = 0;
    virtual void text(const TextField& t, const Matrix& m, double alpha, DrawOps& out) = 0;
    virtual void bitmap(const Bitmap& b, const Matrix& m, double alpha, DrawOps& out) = 0;
    virtual void glow(const Container& c, int slot, const Matrix& m, double alpha,
                      const GlowFilter& f, DrawOps& out) = 0;
    // True while nodes are collected as they are, without their Presentation.
    virtual bool plain() const { return false; }
};

// The display tree flattened into draw operations, compared with the last frame's: only
// the pixels under operations that appeared, went, changed or changed their stacking are
// painted again (the damage).
class FrameDiff {
  public:
    // The glow slot of a node's halo, after the slots of its own filters.
    static constexpr int kHaloSlot = 1000;
    // Flattens node and what it holds under parent into out.
    static void collect(const DisplayObject& node, const Matrix& parent, double alpha, DrawOps& out,
                        OpSource& source);
    static void addBlit(const DisplayObject* node, int slot, const RasterKey& key, const Raster& r,
                        const Matrix& m, double alpha, DrawOps& out);
    static void addFlipped(const DisplayObject* node, const RasterKey& key, const Raster& r,
                           const Matrix& m, double alpha, DrawOps& out);

    DrawOps& ops() { return ops_; }
    const DrawOps& ops() const { return ops_; }
    // The damage of ops() against the last frame's, within a frame of w x h pixels; all of
    // it when full.
    void computeDamage(int w, int h, bool full);
    const std::vector<PixelRect>& damage() const { return damage_; }
    // This frame's operations become the last frame's.
    void endFrame() { std::swap(ops_, lastOps_); }

    // Whether a node's drawing changes its scale: drawn last frame under another key.
    struct Scaling {
        bool scaling = false, growing = false;
    };
    Scaling seen(const void* node, const RasterKey& key, std::uint64_t frame);
    void forgetSeen(std::uint64_t frame, std::uint64_t keepFrames);

  private:
    DrawOps ops_, lastOps_;
    std::vector<PixelRect> damage_;
    struct Seen {
        RasterKey key{};
        std::uint64_t frame = 0;
    };
    std::unordered_map<const void*, Seen> seen_;
    struct SlotId {
        const void* node;
        int slot;
        auto operator<=>(const SlotId&) const = default;
    };
    // computeDamage's working lists, kept from frame to frame.
    struct Scratch {
        std::vector<std::pair<SlotId, int>> before;
        std::vector<PixelRect> raw;
        std::vector<bool> matched, inPlace;
        std::vector<int> order, orderOp, tails, tailIdx, prev;
    };
    Scratch scratch_;
};

}  // namespace rt
