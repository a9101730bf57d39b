#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/render/RotatedBlit.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class DisplayObject;
class Stage;

// What a cached raster holds; a glow's raster also depends on its colour.
enum class RasterKind : std::uint8_t { Drawing, Text, Glow, Bitmap };

// A raster's identity: its owner (a drawing, a text, a container's glow, a picture) and the
// linear part of its device matrix, quantised.
struct RasterKey {
    const void* owner = nullptr;
    long a = 0, b = 0, c = 0, d = 0;
    RasterKind kind = RasterKind::Drawing;
    std::uint32_t variant = 0;
    auto operator<=>(const RasterKey&) const = default;
};
RasterKey rasterKey(const void* owner, const Matrix& m, RasterKind kind, std::uint32_t variant = 0);
double scaleOf(const RasterKey& k);

struct Raster {
    cairo_surface_t* surface = nullptr;
    double ox = 0, oy = 0;  // device offset of the raster's top left, relative to the origin
    int w = 0, h = 0;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
    std::uint64_t revision = 0;
    bool shown = true;         // false for a raster made ahead until it is first drawn
    std::size_t planned = 0;   // made ahead: its place in the plan
    std::uint64_t heldIn = 0;  // held by a node on the stage as of that marking
    // Its empty blocks, made when it is first drawn rotated.
    std::shared_ptr<const Occupancy> occupancy;
    // What making it again would cost per byte it holds, and its standing against
    // eviction once shown: that worth on top of the inflation when it was last drawn.
    double worth = 0, credit = 0;
};

// The rasters kept, within a budget; the eviction policy is in docs/rendering.md.
class RasterCache {
  public:
    using Entries = std::map<RasterKey, Raster>;
    // Told of every raster made ahead that goes before it was shown; forRoom when it gave
    // way to another (the plan comes back to it), not for its age.
    using DroppedUnshown = std::function<void(const RasterKey&, std::size_t planned, bool forRoom)>;

    RasterCache(int pixelWidth, int pixelHeight);
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    void onDroppedUnshown(DroppedUnshown f) { droppedUnshown_ = std::move(f); }
    // The budget follows the frame's size.
    void fitFrame(int pixelWidth, int pixelHeight);
    std::size_t budget() const { return budget_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t unshownBytes() const { return unshownBytes_; }
    std::size_t size() const { return entries_.size(); }
    bool contains(const RasterKey& key) const { return entries_.count(key) > 0; }
    // The entry without marking it used, or null.
    Raster* peek(const RasterKey& key);
    // The entry, marked used in this frame; one of another revision goes and null returns.
    Raster* find(const RasterKey& key, std::uint64_t revision);
    // Stores r under key (its size from its surface, if it has one) as made in this frame.
    Raster& store(const RasterKey& key, Raster r);
    // Counts one raster made ahead, not while a frame waited.
    void countMadeAhead(const Raster& stored);
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    // The stage the working set's nodes must be on.
    void setStage(const Stage& stage) { stage_ = &stage; }
    // Every unshown raster's place in the plan, after the plan changed its order.
    void replan(const std::function<std::size_t(const RasterKey&)>& place);
    // Marks rasters made ahead for place p as passed over (given up first).
    void passOver(const RasterKey& key, std::size_t place);

    // The working set: what each node drew in each slot this frame stays while the node
    // is on the stage.
    void holdShown(const DisplayObject& node, int slot, const RasterKey& key);
    void shownFrame(std::size_t ops);
    // The raster the node drew last in that slot, with its key, if it is still cached.
    Raster* heldBy(const DisplayObject& node, int slot, RasterKey& key);
    // What the policy gives up first, in that order: outside the working set, not shown
    // from frame keepFrom on, and not made ahead for the plan's places up to keepAheadTo
    // (counted from 1; 0 keeps none of those made ahead).
    std::vector<Entries::iterator> evictable(std::uint64_t keepFrom, std::size_t keepAheadTo);
    // Drops what the policy gives up first until the cache holds at most target bytes.
    void shrinkTo(std::size_t target, std::uint64_t keepFrom, std::size_t keepAheadTo);
    // Drops what was not drawn for long (outside the working set).
    void expire(std::uint64_t keepFrames, std::uint64_t keepUnshownFrames);

    std::size_t made() const { return made_; }
    std::size_t madeAhead() const { return madeAhead_; }

  private:
    void drop(Entries::iterator it);
    void markHeld();
    bool held(const Raster& r) const { return r.heldIn == heldMark_; }

    std::size_t budget_;
    Entries entries_;
    std::size_t bytes_ = 0, unshownBytes_ = 0, made_ = 0, madeAhead_ = 0;
    std::uint64_t frame_ = 0;
    // The credit of the last shown raster evicted: rasters drawn since stand above it.
    double inflation_ = 0;
    DroppedUnshown droppedUnshown_;
    // The raster each node drew last in each slot, while the node lives.
    struct SlotId {
        const void* node;
        int slot;
        auto operator<=>(const SlotId&) const = default;
    };
    struct SlotHash {
        std::size_t operator()(const SlotId& id) const {
            return std::hash<const void*>()(id.node) * 31 + static_cast<std::size_t>(id.slot);
        }
    };
    struct Hold {
        std::weak_ptr<const DisplayObject> node;
        RasterKey key;
    };
    std::unordered_map<SlotId, Hold, SlotHash> held_;
    const Stage* stage_ = nullptr;
    std::uint64_t heldMark_ = 1, heldFrame_ = 0;
};

}  // namespace rt
