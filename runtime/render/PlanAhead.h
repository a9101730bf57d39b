#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "runtime/render/PlanItem.h"
#include "runtime/render/RasterCache.h"

namespace rt {

class Drawing;
class ParseKeeper;
class Stage;

// Where the frames are, as the renderer keeps it: the plan and the frames share it.
struct FrameState {
    int width = 0, height = 0;
    double viewX = 1, viewY = 1;
    std::uint64_t frame = 0;
    std::uint64_t madeByFrame = 0;  // the last painted frame that rasterised for itself
    const Stage* stage = nullptr;
};

// The plan ahead and its worker thread: rasters of what the next screens show are made
// while frames go on, within the cache's budget, and taken in by the frames; the worker
// also loads and parses planned drawings and makes hit masks. Policy: docs/rendering.md.
class PlanAhead {
  public:
    PlanAhead(RasterCache& cache, ParseKeeper& keeper, const FrameState& state);
    ~PlanAhead();
    PlanAhead(const PlanAhead&) = delete;
    PlanAhead& operator=(const PlanAhead&) = delete;

    void prepare(std::vector<PlanItem> items);
    void followFlow(int step);
    void finishPreparing();
    bool running() const { return worker_.joinable(); }

    // Hands out the next planned jobs; idle when no frame is being made.
    void postAhead(bool idle = false);
    // Takes in what the worker made.
    void takeInAhead();
    // The cached raster; null when there is none (a job still queued for key is taken
    // back, for the frame to make it). One the worker has begun is waited for only when
    // `wait`; otherwise null returns with `begun` set.
    const Raster* findOrTakeOver(const RasterKey& key, bool wait, bool* begun = nullptr);
    // The level below the one a growing scale m needs, with base set to it, while the worker
    // makes that one; null when the frame is to draw from that level itself.
    const Raster* levelBelowWhileMade(const std::shared_ptr<const Drawing>& d, const Matrix& m,
                                      Matrix& base);
    // Has the worker make the level of scale after base.
    void postNextLevel(const std::shared_ptr<const Drawing>& d, const Matrix& base, bool rotated);
    // Hit masks for these drawings, after the rasters asked for.
    void makeMasks(std::vector<std::shared_ptr<const Drawing>> drawings);
    // The keeper has work for the worker.
    void wake();
    // A frame rasterised key itself: it may be made ahead again.
    void madeByFrame(const RasterKey& key) { wasted_.erase(key); }
    // What the cache may hold beside `bytes` more: the jobs out are on their way in.
    std::size_t roomFor(std::size_t bytes) const;

  private:
    struct Job {
        RasterKey key;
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
    // The rasters an item asks for: its still one and the one its scaling draws from, each
    // under its device matrix (a key is zero-owned when not asked).
    struct AheadJobs {
        Matrix still, base;
        RasterKey stillKey, baseKey;
    };
    AheadJobs aheadJobs(const PlanItem& a) const;
    bool hiddenOnStage(const PlanItem& a) const;
    void passOver(const PlanItem& a);
    void comeBackToShown();
    std::size_t jobBytes(const RasterKey& key, const Drawing& d, const Matrix& m) const;
    void post(const RasterKey& key, const std::shared_ptr<const Drawing>& d, const Matrix& m,
              bool first = false, bool blocks = false);
    void droppedUnshown(const RasterKey& key, std::size_t planned, bool forRoom);
    void workerLoop();

    RasterCache& cache_;
    ParseKeeper& keeper_;
    const FrameState& state_;

    std::vector<PlanItem> ahead_;
    std::size_t aheadNext_ = 0;
    std::vector<std::size_t> passedOver_;  // places of items passed over as hidden
    std::uint64_t recheckAt_ = 0;
    // Rasters made ahead and let go unshown, until a frame makes one of them itself.
    std::set<RasterKey> wasted_;
    int flowStep_ = 0, flowStart_ = 0;  // where the flow is, and its first step
    // After the plan was put in a new order: each key's new place, for jobs still out.
    std::map<RasterKey, std::size_t> replanned_;
    std::set<RasterKey> posted_;  // keys with a job out, on the loop side
    std::size_t postedBytes_ = 0;

    std::mutex mutex_;  // guards todo_, done_, stop_, busy_, loads_, loadNext_, masks_
    std::condition_variable wake_, idle_;
    std::deque<Job> todo_;
    struct PlannedLoad {
        std::function<std::shared_ptr<const Drawing>()> load;
        Matrix m;  // stage units
        std::shared_ptr<const PlanHolder> holder;
    };
    std::vector<PlannedLoad> loads_;
    std::size_t loadNext_ = 0;
    Rect stageRect_;  // the stage's visible area in stage units, as of prepare
    std::deque<std::shared_ptr<const Drawing>> masks_;
    std::vector<Job> done_;
    bool stop_ = false, busy_ = false;
    RasterKey busyKey_{};  // the job the worker is painting, while busy_
    std::thread worker_;
};

}  // namespace rt
