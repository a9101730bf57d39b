#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/render/PartPool.h"
#include "runtime/render/PixelRect.h"
#include "runtime/render/RotatedBlit.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class DisplayObject;
class Graphic;
class TextField;
class Bitmap;
class Container;
class Drawing;
class Stage;

// Paints the display tree into an ARGB32 surface. Drawings and texts are rasterised
// once per on-screen scale and rotation and then only copied. Each frame the tree is
// flattened into a list of draw operations and compared with the last frame's list;
// only the pixels under operations that appeared, went, changed or changed their
// stacking are painted again (the damage), and only those need presenting.
//
// The raster cache and the plan of rasters made ahead follow the rules in docs/rendering.md,
// each with its reason and figure.
class Renderer {
  public:
    Renderer(int pixelWidth, int pixelHeight);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void resize(int pixelWidth, int pixelHeight);
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // Scene units to pixels (exact fit: each axis on its own).
    void setViewScale(double sx, double sy);

    // Paints what changed since the last call; true when any pixel may have changed.
    bool render(const Stage& stage);
    // Paints one subtree's children (not the node's own transform) under `toPixels` onto a
    // cleared surface: pictures of part of the scene, whatever the screen shows.
    void renderNode(const DisplayObject& node, const Matrix& toPixels);
    // The next render paints the whole surface.
    void forceRepaint() { lastRevision_ = 0, fullRepaint_ = true; }
    // Pixel rectangles the last render painted (disjoint or not, at most a few).
    const std::vector<PixelRect>& damage() const { return damage_; }
    cairo_surface_t* surface() const { return surface_; }
    const std::uint8_t* pixels() const;
    int stride() const;
    bool savePng(const std::filesystem::path& file) const;

    // A drawing that will be shown under m (stage units). Animated: m changes on the way,
    // so the raster its in-between frames draw from is wanted too; in between: only that.
    struct Ahead {
        std::shared_ptr<const Drawing> drawing;
        // Loads the drawing on the loop thread when it comes up, if `drawing` is empty, so
        // that a long list costs nothing before the first frame.
        std::function<std::shared_ptr<const Drawing>()> load;
        Matrix m;
        bool animated = false, inBetween = false;
        // The name of the child of a scene on the stage it is placed under, if any: code may
        // bring that child's content onto the stage, so while the child shows, the drawings
        // it holds stay parsed wherever the plan places them.
        std::string holder{};
        // The named clips from the holder down to it: while one of them is on the stage and
        // hidden (a room not chosen), it shows nowhere there, and the plan passes over it.
        std::vector<std::string> within{};
        // Where in the flow it shows (the root scene's frame): see followFlow.
        int step = 0;
    };
    // Rasterises these on a worker thread, in order, while frames go on; each render takes
    // in what is done. Replaces whatever was still waiting. The worker also loads every
    // item's drawing in between, whether or not its raster fits the budget, so that a
    // screen's first frame parses nothing. Parsed, a drawing takes 10-20 times its file's
    // size: one the plan places only outside the stage (a panel waiting below it for code to
    // slide it in) lets go of its parsed form once loaded, and again once its raster is made
    // ahead, unless its holder shows; while the holder shows (a screen's panel, hidden for
    // the other screens), the worker parses it again, and lets go of it once the holder goes.
    // A frame that paints it parses it itself if need be, and then it stays parsed while
    // frames draw it: one no frame has drawn (nor the plan made a raster of) for 900 painted
    // frames lets go of it, unless its holder shows.
    void prepare(std::vector<Ahead> items);
    // The flow is at this step: the plan goes on from there, the steps after it first, then
    // those before it, round again (a game goes back to its title and its choices), except
    // the first step, the start, once the flow has left it. Rasters made ahead for steps
    // further on give way to those of nearer steps. Cheap when the step is the same.
    void followFlow(int step);
    // Waits until everything prepared so far is rasterised and taken in (and the hit masks
    // asked for are made).
    void finishPreparing();

    struct Stats {
        std::size_t cacheEntries = 0, cacheBytes = 0, rasterised = 0, framesPainted = 0;
        std::size_t budget = 0, pixelsPainted = 0, preparedAhead = 0;
    };
    Stats stats() const;

  private:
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
        // Posted before the first frame, which the start-up waits for: a large one is
        // painted in bands on several threads.
        bool hurried = false;
        // What making it again would cost per byte it holds, and its standing against
        // eviction once shown: that worth on top of the inflation when it was last drawn.
        double worth = 0, credit = 0;
    };
    // What a cached raster holds; a glow's raster also depends on its colour.
    enum class RasterKind : std::uint8_t { Drawing, Text, Glow, Bitmap };
    struct Key {
        const void* owner = nullptr;
        long a = 0, b = 0, c = 0, d = 0;  // linear part of the device matrix, quantised
        RasterKind kind = RasterKind::Drawing;
        std::uint32_t variant = 0;
        auto operator<=>(const Key&) const = default;
    };
    // One step of painting a frame.
    enum class OpKind : std::uint8_t { Fill, Blit, Scaled, Flipped };
    struct Op {
        const DisplayObject* node = nullptr;  // identity across frames: node and slot
        int slot = 0;                         // 0 the node's content, 1.. its glows
        OpKind kind = OpKind::Fill;
        const Raster* raster = nullptr;  // Blit, Scaled
        Key key{};
        std::uint64_t revision = 0;
        Matrix m;  // Fill and Scaled: the device matrix; Blit: position only
        double alpha = 1;
        Rect rect;  // Fill
        std::uint32_t color = 0;
        PixelRect bounds;
        bool sameLook(const Op& o) const;
    };

    void collect(const DisplayObject& node, const Matrix& parent, double alpha,
                 std::vector<Op>& out);
    void collectGraphic(const Graphic& g, const Matrix& m, double alpha, std::vector<Op>& out);
    void collectText(const TextField& t, const Matrix& m, double alpha, std::vector<Op>& out);
    void collectBitmap(const Bitmap& b, const Matrix& m, double alpha, std::vector<Op>& out);
    void collectGlow(const Container& c, int slot, const Matrix& m, double alpha,
                     const GlowFilter& f, std::vector<Op>& out);
    void addBlit(const DisplayObject* node, int slot, const Key& key, const Raster& r,
                 const Matrix& m, double alpha, std::vector<Op>& out);
    void addFlipped(const DisplayObject* node, const Key& key, const Raster& r, const Matrix& m,
                    double alpha, std::vector<Op>& out);
    // A new cache entry for d under m, given its pixels and painted by the next paintPending.
    const Raster& rasterise(const Key& key, const Drawing& d, const Matrix& m);
    // Paints the rasters made since the last call, on several threads, once their room is
    // made: what was shown before frame keepFrom may give way to them.
    void paintPending(std::uint64_t keepFrom);
    const Raster& scalingRaster(const Drawing& d, const Matrix& m, Matrix& base);
    // Finds the empty blocks of rasters this frame draws rotated, once per raster.
    void mapOccupancy();
    void computeDamage();
    std::size_t roomFor(std::size_t bytes) const;
    void noteDrawn(const std::shared_ptr<const Drawing>& d);
    void letGoOfUndrawn();
    void paintDamage();
    Matrix scalingBase(const Drawing& d, const Matrix& m) const;
    // Ahead-of-time rasterising: the loop side posts and takes in, the worker paints.
    struct Job {
        Key key;
        std::shared_ptr<const Drawing> drawing;
        Matrix m;
        Rect box;
        std::size_t planned = 0;
        cairo_surface_t* surface = nullptr;
        // To be drawn rotated: the worker maps its empty blocks too.
        bool blocks = false;
        std::shared_ptr<const Occupancy> occupancy;
        // Posted before the first frame, which the start-up waits for: a large one is
        // painted in bands on several threads.
        bool hurried = false;
    };
    void postAhead(bool idle = false);
    // True while one of the clips the item lies in is on the stage and hidden.
    bool hiddenOnStage(const Ahead& a) const;
    // The plan passes over a hidden item: what was made ahead for it goes first.
    void passOver(const Ahead& a);
    // Goes back to items passed over that no longer are hidden.
    void comeBackToShown();
    void takeInAhead();
    // Bytes a job for key would add: 0 when cached, out already or not rasterisable.
    std::size_t jobBytes(const Key& key, const Drawing& d, const Matrix& m) const;
    // first: ahead of every job waiting; blocks: see Job.
    void post(const Key& key, const std::shared_ptr<const Drawing>& d, const Matrix& m,
              bool first = false, bool blocks = false);
    // The level below the one a growing scale m needs, with base set to it, while the worker
    // makes that one; null when the frame is to draw from that level itself.
    const Raster* levelBelowWhileMade(const std::shared_ptr<const Drawing>& d, const Matrix& m,
                                      Matrix& base);
    // Has the worker make the level of scale after base.
    void postNextLevel(const std::shared_ptr<const Drawing>& d, const Matrix& base, bool rotated);
    static double scaleOf(const Key& k);
    void workerLoop();
    static void paintOp(cairo_t* cr, const Op& op);
    static bool paintRotated(cairo_t* cr, const Op& op);
    static bool isRotated(const Op& op);
    Raster* find(const Key& key, std::uint64_t revision);
    // The cached raster, or the one the worker is making for key once it is done; null
    // when neither (a job still queued for key is taken back).
    const Raster* findOrTakeOver(const Key& key);
    Raster& store(const Key& key, Raster r);
    void drop(std::map<Key, Raster>::iterator it);
    // Notes what each node drew in each slot this frame: it stays while the node does.
    void holdShown();
    // Marks the rasters held by nodes still on the stage (once per painted frame, when
    // asked); forgets nodes that left it.
    void markHeld();
    bool held(const Raster& r) const { return r.heldIn == heldMark_; }
    // What the policy gives up first, in that order: outside the working set, not shown
    // from frame keepFrom on, and not made ahead for the plan's places up to keepAheadTo
    // (counted from 1; 0 keeps none of those made ahead).
    std::vector<std::map<Key, Raster>::iterator> evictable(std::uint64_t keepFrom,
                                                           std::size_t keepAheadTo);
    // Drops what the policy gives up first until the cache holds at most target bytes.
    void shrinkTo(std::size_t target, std::uint64_t keepFrom, std::size_t keepAheadTo);
    // The rasters an item of the plan asks for: its still one and the one its scaling draws
    // from, each under its device matrix (a key is zero-owned when not asked).
    struct AheadJobs {
        Matrix still, base;
        Key stillKey, baseKey;
    };
    AheadJobs aheadJobs(const Ahead& a) const;
    // A surface for a raster made while a frame waits.
    cairo_surface_t* newRaster(const Rect& box);
    void evict();
    static Key keyOf(const void* owner, const Matrix& m, RasterKind kind,
                     std::uint32_t variant = 0);

    int width_, height_;
    double viewX_ = 1, viewY_ = 1;
    std::size_t budget_;
    cairo_surface_t* surface_ = nullptr;
    std::uint64_t lastRevision_ = 0;
    bool fullRepaint_ = true;
    std::uint64_t frame_ = 0;
    std::map<Key, Raster> cache_;
    // The scale each drawing node was last painted at, to tell animated scales apart.
    struct Seen {
        Key key{};
        std::uint64_t frame = 0;
    };
    std::unordered_map<const void*, Seen> seen_;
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
        Key key;
    };
    std::unordered_map<SlotId, Hold, SlotHash> held_;
    const Stage* stage_ = nullptr;
    std::uint64_t heldMark_ = 1, heldFrame_ = 0;
    std::vector<Op> ops_, lastOps_;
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
    // Large damage is painted in bands, by helpers and the frame's own thread.
    static constexpr int kPaintBands = 4;
    PartPool painters_{kPaintBands - 1};
    std::vector<PixelRect> damage_;
    // computeDamage's working lists, kept from frame to frame.
    struct DamageScratch {
        std::vector<std::pair<SlotId, int>> before;
        std::vector<PixelRect> raw;
        std::vector<bool> matched, inPlace;
        std::vector<int> order, orderOp, tails, tailIdx, prev;
    };
    DamageScratch scratch_;
    std::size_t cacheBytes_ = 0, unshownBytes_ = 0;
    std::size_t rasterised_ = 0, framesPainted_ = 0, pixelsPainted_ = 0, preparedAhead_ = 0;

    std::vector<Ahead> ahead_;
    std::size_t aheadNext_ = 0;
    std::vector<std::size_t> passedOver_;  // places of items passed over as hidden
    std::uint64_t recheckAt_ = 0;
    // Rasters made ahead and let go unshown, until a frame makes one of them itself.
    std::set<Key> wasted_;
    std::uint64_t madeByFrame_ = 0;  // the last painted frame that rasterised for itself
    // The credit of the last shown raster evicted: rasters drawn since stand above it.
    double inflation_ = 0;
    int flowStep_ = 0, flowStart_ = 0;  // where the flow is, and its first step
    // After the plan was put in a new order: each key's new place, for jobs still out.
    std::map<Key, std::size_t> replanned_;
    std::set<Key> posted_;  // keys with a job out, on the loop side
    std::size_t postedBytes_ = 0;
    std::mutex mutex_;  // guards todo_, done_, stop_, loads_, loadNext_ and the sets below
    std::condition_variable wake_, idle_;
    std::deque<Job> todo_;
    struct PlannedLoad {
        std::function<std::shared_ptr<const Drawing>()> load;
        Matrix m;  // stage units
        std::string holder;
    };
    std::vector<PlannedLoad> loads_;
    std::size_t loadNext_ = 0;
    Rect stageRect_;  // the stage's visible area in stage units, as of prepare
    // Parsed forms (see prepare): drawings the plan places only outside the stage let go of
    // theirs; those it places on the stage, or a frame has painted, keep them.
    std::set<const Drawing*> offStage_, onStage_;
    // Drawings frames have drawn, and the painted frame that last drew each: one no frame
    // has drawn for long lets go of its parsed form (letGoOfUndrawn).
    struct Drawn {
        std::weak_ptr<const Drawing> drawing;
        std::uint64_t frame = 0;
    };
    std::unordered_map<const Drawing*, Drawn> drawn_;
    std::uint64_t lastLetGo_ = 0;
    // Off-stage drawings by holder, and whether the holder showed when last looked at.
    struct Holder {
        std::vector<std::shared_ptr<const Drawing>> drawings;
        int framesShown = 0;
        bool shows = false;
    };
    std::map<std::string, Holder> holders_;
    // Parsed again or let go by the worker (true: parse), as their holders come and go.
    std::map<const Drawing*, std::pair<std::shared_ptr<const Drawing>, bool>> reparse_;
    // The worker, for each planned drawing it loads.
    void keepParsedIfShown(const std::shared_ptr<const Drawing>& d, bool onStage,
                           const std::string& holder);
    // Once a frame: which holders show; their drawings are parsed again or let go.
    void followHolders(const Stage& stage);
    // Hands the worker the drawings this frame shows that pointer input can test and that
    // have no hit mask yet: a press on the screen would otherwise paint one while it waits.
    void askMasks();
    std::set<const Drawing*> masksAsked_;  // loop side; drawings live as long as the library
    std::deque<std::shared_ptr<const Drawing>> masks_;
    std::vector<Job> done_;
    bool stop_ = false, busy_ = false;
    Key busyKey_{};  // the job the worker is painting, while busy_
    std::thread worker_;
};

}  // namespace rt
