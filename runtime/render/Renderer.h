#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/render/CpuCompositor.h"
#include "runtime/render/FrameDiff.h"
#include "runtime/render/ParseKeeper.h"
#include "runtime/render/PartPool.h"
#include "runtime/render/PixelRect.h"
#include "runtime/render/PlanAhead.h"
#include "runtime/render/PlanItem.h"
#include "runtime/render/RasterCache.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class DisplayObject;
class Drawing;
class Stage;

// Paints the display tree into an ARGB32 surface. Drawings and texts are rasterised once
// per on-screen scale and rotation and then only copied: the raster cache keeps them
// (RasterCache), the plan ahead makes those of the next screens on a worker (PlanAhead),
// the frame diff flattens the tree and finds the damage (FrameDiff), the parse keeper
// decides which drawings stay parsed (ParseKeeper) and a compositor puts the frame together
// (Compositor). The policy each follows, with its reasons, is in docs/rendering.md.
class Renderer : private OpSource {
  public:
    Renderer(int pixelWidth, int pixelHeight);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void resize(int pixelWidth, int pixelHeight);
    int pixelWidth() const { return state_.width; }
    int pixelHeight() const { return state_.height; }
    // Scene units to pixels (exact fit: each axis on its own).
    void setViewScale(double sx, double sy);

    // Paints what changed since the last call; true when any pixel may have changed. A
    // frame waits for no helper thread: where a raster is still being made by the worker or
    // a text's layout would wait for another thread's, it draws what it drew there before,
    // and the next call paints the real one.
    bool render(const Stage& stage);
    // Renders as render does, but waits for what is being made: a picture of the frame.
    bool renderComplete(const Stage& stage);
    // Paints one subtree's children (not the node's own transform) under `toPixels` onto a
    // cleared surface: pictures of part of the scene, whatever the screen shows.
    void renderNode(const DisplayObject& node, const Matrix& toPixels);
    // The next render paints the whole surface.
    void forceRepaint() { lastRevision_ = 0, fullRepaint_ = true; }
    // Pixel rectangles the last render painted (disjoint or not, at most a few).
    const std::vector<PixelRect>& damage() const { return diff_.damage(); }
    cairo_surface_t* surface() const { return compositor_.surface(); }
    const std::uint8_t* pixels() const { return compositor_.pixels(); }
    int stride() const { return compositor_.stride(); }
    bool savePng(const std::filesystem::path& file) const { return compositor_.savePng(file); }

    using Ahead = PlanItem;
    // Rasterises these on a worker thread, in order, while frames go on; each render takes
    // in what is done. Replaces whatever was still waiting. The worker also loads every
    // item's drawing in between, so that a screen's first frame parses nothing.
    void prepare(std::vector<PlanItem> items) { plan_.prepare(std::move(items)); }
    // The flow is at this step: the plan goes on from there, the steps after it first, then
    // those before it, round again, except the first step once the flow has left it.
    // Cheap when the step is the same.
    void followFlow(int step) { plan_.followFlow(step); }
    // Waits until everything prepared so far is rasterised and taken in (and the hit masks
    // asked for are made).
    void finishPreparing() { plan_.finishPreparing(); }

    struct Stats {
        std::size_t cacheEntries = 0, cacheBytes = 0, rasterised = 0, framesPainted = 0;
        std::size_t budget = 0, pixelsPainted = 0, preparedAhead = 0;
    };
    Stats stats() const;

  private:
    void graphic(const Graphic& g, const Matrix& m, double alpha, DrawOps& out) override;
    void text(const TextField& t, const Matrix& m, double alpha, DrawOps& out) override;
    void bitmap(const Bitmap& b, const Matrix& m, double alpha, DrawOps& out) override;
    void glow(const Container& c, int slot, const Matrix& m, double alpha, const GlowFilter& f,
              DrawOps& out) override;
    bool plain() const override { return plain_; }
    bool plain_ = false;  // collecting without presentations (renderNode)
    // Draws the raster the node drew last in the slot under m, until the one it needs is
    // ready; false when it has none.
    bool drawStandIn(const DisplayObject& node, int slot, const Matrix& m, double alpha,
                     DrawOps& out);
    // A new cache entry for d under m, given its pixels and painted by the next paintPending.
    const Raster& rasterise(const RasterKey& key, const Drawing& d, const Matrix& m);
    // Paints the rasters made since the last call, on several threads, once their room is
    // made: what was shown before frame keepFrom may give way to them.
    void paintPending(std::uint64_t keepFrom);
    const Raster& scalingRaster(const Drawing& d, const Matrix& m, Matrix& base);
    // Finds the empty blocks of rasters this frame draws rotated, once per raster.
    void mapOccupancy();
    // Hands the worker the drawings this frame shows that pointer input can test and that
    // have no hit mask yet: a press on the screen would otherwise paint one while it waits.
    void askMasks();
    void holdShown();
    // A surface for a raster made while a frame waits.
    cairo_surface_t* newRaster(const Rect& box);
    void evict();

    FrameState state_;
    RasterCache cache_;
    ParseKeeper keeper_;
    FrameDiff diff_;
    // Rasters a frame waits for and large damage are painted by these and the frame's thread.
    static constexpr int kPaintBands = 4;
    PartPool painters_{kPaintBands - 1};
    CpuCompositor compositor_;
    std::uint64_t lastRevision_ = 0;
    bool fullRepaint_ = true;
    // complete: wait for what is being made; retry: a stand-in was drawn, paint again.
    bool complete_ = false, retry_ = false;
    std::size_t framesPainted_ = 0, pixelsPainted_ = 0;
    struct Pending {
        const Drawing* drawing;
        Matrix m;
        Rect box;
        Raster* raster;
    };
    std::vector<Pending> pending_;
    // One thread's share of painting the pending rasters: a whole one, or a band of a large one.
    struct PendingPart {
        const Pending* pending;
        int band, bands;
    };
    static std::vector<PendingPart> partsOf(const std::vector<Pending>& work);
    std::set<const Drawing*> masksAsked_;  // drawings live as long as the library
    // Last: its worker stops before what it uses goes.
    PlanAhead plan_{cache_, keeper_, state_};
};

}  // namespace rt
