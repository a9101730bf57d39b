#include "runtime/render/PlanAhead.h"

#include <cairo.h>

#include <algorithm>
#include <limits>

#include "runtime/render/Drawing.h"
#include "runtime/render/ParseKeeper.h"
#include "runtime/render/RasterGeometry.h"
#include "runtime/render/Rasterise.h"

namespace rt {
namespace {

// Painted frames without a raster of their own after which a screen counts as settled.
constexpr std::uint64_t kSettleFrames = 8;
// Jobs out at once: enough to keep the worker busy, few enough to follow a new plan.
constexpr std::size_t kJobsOut = 2;
// How often, in painted frames, the plan looks again at what it passed over as hidden.
constexpr std::uint64_t kRecheckFrames = 15;
// The place of a raster made ahead for something hidden: after every planned one.
constexpr std::size_t kPassedOver = std::numeric_limits<std::size_t>::max();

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

}  // namespace

PlanAhead::PlanAhead(RasterCache& cache, ParseKeeper& keeper, const FrameState& state)
    : cache_(cache), keeper_(keeper), state_(state) {
    cache_.onDroppedUnshown([this](const RasterKey& key, std::size_t planned, bool forRoom) {
        droppedUnshown(key, planned, forRoom);
    });
}

PlanAhead::~PlanAhead() {
    if (worker_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    for (Job& j : done_) cairo_surface_destroy(j.surface);
}

void PlanAhead::droppedUnshown(const RasterKey& key, std::size_t planned, bool forRoom) {
    wasted_.insert(key);
    if (forRoom && planned <= ahead_.size()) aheadNext_ = std::min(aheadNext_, planned - 1);
}

void PlanAhead::wake() {
    { const std::lock_guard lock(mutex_); }
    wake_.notify_one();
}

void PlanAhead::prepare(std::vector<PlanItem> items) {
    ahead_ = std::move(items);
    aheadNext_ = 0;
    passedOver_.clear();
    flowStep_ = 0;
    flowStart_ = ahead_.empty() ? 0 : ahead_.front().step;
    for (const PlanItem& a : ahead_) flowStart_ = std::min(flowStart_, a.step);
    replanned_.clear();
    for (PlanItem& a : ahead_)
        if (!a.drawing && a.load) a.load = loadOnce(std::move(a.load));
    {
        const std::lock_guard lock(mutex_);
        loads_.clear();
        loadNext_ = 0;
        stageRect_ = {0, 0, state_.width / state_.viewX, state_.height / state_.viewY};
        keeper_.reset();
        for (const PlanItem& a : ahead_)
            if (!a.drawing && a.load) loads_.push_back({a.load, a.m, a.holder});
    }
    wake_.notify_one();
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    // Before the first frame the worker starts on what it shows, while the app still starts
    // up; afterwards from the next frame on, once that frame has drawn what it needs itself.
    if (state_.frame == 0) postAhead();
}

void PlanAhead::finishPreparing() {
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

void PlanAhead::makeMasks(std::vector<std::shared_ptr<const Drawing>> drawings) {
    if (drawings.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        for (auto& d : drawings) masks_.push_back(std::move(d));
    }
    wake_.notify_one();
}

void PlanAhead::workerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] {
            return stop_ || !todo_.empty() || !masks_.empty() || keeper_.hasWork() ||
                   loadNext_ < loads_.size();
        });
        if (stop_) return;
        if (todo_.empty() && !masks_.empty()) {
            // The shown screen's masks before the plan's parsing: the next press needs them.
            const std::shared_ptr<const Drawing> d = std::move(masks_.front());
            masks_.pop_front();
            busy_ = true;
            busyKey_ = RasterKey{};
            lock.unlock();
            d->makeMask();
            lock.lock();
            busy_ = false;
            idle_.notify_all();
            continue;
        }
        if (todo_.empty() && keeper_.hasWork()) {
            // A holder came or went: after the rasters asked for, ahead of the plan's loads.
            lock.unlock();
            std::shared_ptr<const Drawing> d;
            bool parse = false;
            keeper_.nextWork(d, parse);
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
                keeper_.loaded(d, !next.m.apply(d->bounds()).intersected(stage).empty(),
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
        keeper_.madeAhead(*job.drawing);
        lock.lock();
        done_.push_back(std::move(job));
        busy_ = false;
        idle_.notify_all();
    }
}

std::size_t PlanAhead::jobBytes(const RasterKey& key, const Drawing& d, const Matrix& m) const {
    if (cache_.contains(key) || posted_.count(key)) return 0;
    const Rect box = deviceBox(d.bounds(), m, 1);
    if (box.empty() || box.w > kMaxRaster || box.h > kMaxRaster) return 0;
    return static_cast<std::size_t>(box.w * box.h * 4);
}

void PlanAhead::post(const RasterKey& key, const std::shared_ptr<const Drawing>& d, const Matrix& m,
                     bool first, bool blocks) {
    const std::size_t bytes = jobBytes(key, *d, m);
    if (bytes == 0) return;
    posted_.insert(key);
    postedBytes_ += bytes;
    {
        const std::lock_guard lock(mutex_);
        Job job{key,     d,      m,      deviceBox(d->bounds(), m, 1), first ? 0 : aheadNext_,
                nullptr, blocks, nullptr};
        job.hurried = state_.frame == 0;
        if (first)
            todo_.push_front(std::move(job));
        else
            todo_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool PlanAhead::hiddenOnStage(const PlanItem& a) const {
    return state_.stage && a.hiddenOn && a.hiddenOn(*state_.stage);
}

void PlanAhead::passOver(const PlanItem& a) {
    // What was made ahead for it and not shown goes before whatever else was made ahead.
    const AheadJobs jobs = aheadJobs(a);
    for (const RasterKey& k : {jobs.stillKey, jobs.baseKey})
        if (k.owner) cache_.passOver(k, kPassedOver);
}

void PlanAhead::comeBackToShown() {
    // Every so often the plan looks again at what it passed over: code may show it now.
    if (passedOver_.empty() || state_.frame < recheckAt_) return;
    recheckAt_ = state_.frame + kRecheckFrames;
    std::erase_if(passedOver_, [&](std::size_t i) {
        if (i >= ahead_.size() || hiddenOnStage(ahead_[i])) return false;
        aheadNext_ = std::min(aheadNext_, i);
        return true;
    });
}

void PlanAhead::postAhead(bool idle) {
    comeBackToShown();
    // While the screen still makes rasters of its own, a large one waits, and so does one
    // that would leave the screen no room for a screen-sized raster of its own (a background,
    // a growing drawing's top level): painted meanwhile it would sit beside them past the
    // budget (a background at 2x is 15.7 MB).
    const std::uint64_t frame = state_.frame;
    const bool settling = !idle && frame > 0 && frame - state_.madeByFrame < kSettleFrames;
    const auto screenBytes = static_cast<std::size_t>(state_.width) * state_.height * 4;
    const std::size_t budget = cache_.budget();
    while (aheadNext_ < ahead_.size() && posted_.size() < kJobsOut) {
        PlanItem& a = ahead_[aheadNext_];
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
        if (settling && need <= budget &&
            (need > budget / 4 || cache_.bytes() + postedBytes_ + need + screenBytes > budget))
            return;
        // The next screens matter more than the last one: an item takes the room of rasters
        // of screens shown before, least recently shown first, but not of the working set
        // nor of those made ahead for nearer screens; otherwise the plan waits until it fits,
        // dropping nothing, so that nothing made ahead is thrown away on arrival. An item
        // over the whole budget is passed over.
        if (need <= budget && cache_.bytes() + postedBytes_ + need > budget) {
            const std::size_t target = budget - std::min(budget, postedBytes_ + need);
            std::size_t freed = 0;
            for (auto it : cache_.evictable(frame, aheadNext_ + 1)) freed += it->second.bytes;
            if (cache_.bytes() - freed > target) return;  // dropping would not make the room
            cache_.shrinkTo(target, frame, aheadNext_ + 1);
        }
        ++aheadNext_;
        if (need == 0 || need > budget) continue;
        if (still) post(jobs.stillKey, a.drawing, jobs.still);
        if (scaled) post(jobs.baseKey, a.drawing, jobs.base);
    }
}

PlanAhead::AheadJobs PlanAhead::aheadJobs(const PlanItem& a) const {
    AheadJobs out;
    const Drawing* d = a.drawing.get();
    if (!d) return out;
    const Matrix shown = Matrix{state_.viewX, 0, 0, state_.viewY, 0, 0} * a.m;
    if (!a.inBetween) {
        out.still = unmirrored(shown);  // drawn flipped from the unmirrored raster
        out.stillKey = rasterKey(d, out.still, RasterKind::Drawing);
    }
    if (a.animated || a.inBetween) {
        out.base = scalingBase(*d, shown, state_.width, state_.height);
        out.baseKey = rasterKey(d, out.base, RasterKind::Drawing);
    }
    return out;
}

void PlanAhead::followFlow(int step) {
    if (step == flowStep_ || ahead_.empty()) return;
    flowStep_ = step;
    const int start = flowStart_;
    int last = start;
    for (const PlanItem& a : ahead_) last = std::max(last, a.step);
    // Steps from this one on, then round again from the start's next one.
    const auto distance = [&](int s) { return s >= step ? s - step : last - step + s - start; };
    if (step != start) std::erase_if(ahead_, [&](const PlanItem& a) { return a.step == start; });
    std::stable_sort(ahead_.begin(), ahead_.end(), [&](const PlanItem& x, const PlanItem& y) {
        return distance(x.step) < distance(y.step);
    });
    aheadNext_ = 0;
    passedOver_.clear();
    // What was made ahead takes its new place; what the plan no longer asks for goes first.
    replanned_.clear();
    for (std::size_t i = 0; i < ahead_.size(); ++i) {
        const AheadJobs jobs = aheadJobs(ahead_[i]);
        for (const RasterKey& k : {jobs.stillKey, jobs.baseKey})
            if (k.owner) replanned_.try_emplace(k, i + 1);
    }
    cache_.replan([&](const RasterKey& key) {
        const auto it = replanned_.find(key);
        return it == replanned_.end() ? ahead_.size() + 1 : it->second;
    });
}

const Raster* PlanAhead::findOrTakeOver(const RasterKey& key, bool wait, bool* begun) {
    if (const Raster* r = cache_.find(key, 0)) return r;
    if (!posted_.count(key)) return nullptr;
    // One still queued is made by this frame with its others. One the worker has begun is
    // not waited for (the worker may not be running): the frame draws what it has, or makes
    // its own, and the worker's goes on arrival.
    std::size_t queuedBytes = 0;
    {
        std::unique_lock lock(mutex_);
        const auto it =
            std::find_if(todo_.begin(), todo_.end(), [&](const Job& j) { return j.key == key; });
        if (it != todo_.end()) {
            queuedBytes = static_cast<std::size_t>(it->box.w * it->box.h * 4);
            todo_.erase(it);
        } else if (wait) {
            idle_.wait(lock, [&] { return !busy_ || !(busyKey_ == key); });
        } else if (busy_ && busyKey_ == key) {
            if (begun) *begun = true;
            return nullptr;
        }
    }
    if (queuedBytes) {
        posted_.erase(key);
        postedBytes_ -= queuedBytes;
        return nullptr;
    }
    takeInAhead();
    return cache_.find(key, 0);
}

void PlanAhead::takeInAhead() {
    std::vector<Job> done;
    {
        const std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    for (Job& j : done) {
        keeper_.noteDrawn(j.drawing, state_.frame);  // parsed for it, unless made for off stage
        posted_.erase(j.key);
        postedBytes_ -= static_cast<std::size_t>(j.box.w * j.box.h * 4);
        if (cache_.contains(j.key)) {  // drawn meanwhile: the loop made its own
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
        cache_.countMadeAhead(cache_.store(j.key, r));
    }
}

const Raster* PlanAhead::levelBelowWhileMade(const std::shared_ptr<const Drawing>& d,
                                             const Matrix& m, Matrix& base) {
    // A growing scale that reaches a level not made yet draws from the level below for a
    // frame or two, a little soft, while the worker makes it: a screen-sized level made by
    // the frame itself kept it waiting 15 to 30 ms at 2x.
    if (!worker_.joinable()) return nullptr;
    const int w = state_.width, h = state_.height;
    const Matrix level = scalingBase(*d, m, w, h);
    const RasterKey key = rasterKey(d.get(), level, RasterKind::Drawing);
    if (cache_.find(key, 0)) return nullptr;
    // The nearest level below that is made: the worker may still be on the one in between.
    Matrix lower = level;
    RasterKey lowerKey = key;
    const Raster* below = nullptr;
    while (!below) {
        const Matrix next = scalingBase(*d, Matrix{lower.a / 2, 0, 0, lower.d / 2, 0, 0}, w, h);
        const RasterKey nextKey = rasterKey(d.get(), next, RasterKind::Drawing);
        if (nextKey == lowerKey) return nullptr;  // the smallest level: none made below
        lower = next, lowerKey = nextKey;
        below = cache_.find(lowerKey, 0);
    }
    if (!posted_.count(key)) {
        const std::size_t bytes = jobBytes(key, *d, level);
        if (bytes == 0) return nullptr;
        // The level below goes once this one is drawn, so its room counts.
        const std::size_t leaving = std::min(below->bytes, bytes);
        cache_.shrinkTo(roomFor(bytes - leaving), state_.frame - 1, 0);
        if (cache_.bytes() + postedBytes_ + bytes > cache_.budget() + leaving) return nullptr;
        post(key, d, level, true, m.b != 0 || m.c != 0);
    }
    takeInAhead();
    if (cache_.find(key, 0)) return nullptr;  // done meanwhile
    base = lower;
    return cache_.find(lowerKey, 0);  // null if making room let it go: the frame makes its own
}

void PlanAhead::postNextLevel(const std::shared_ptr<const Drawing>& d, const Matrix& base,
                              bool rotated) {
    // A growing scale needs the next level a few frames on: the worker makes it meanwhile,
    // ahead of whatever the plan has next.
    const Matrix next =
        scalingBase(*d, Matrix{2 * base.a, 0, 0, 2 * base.d, 0, 0}, state_.width, state_.height);
    const RasterKey key = rasterKey(d.get(), next, RasterKind::Drawing);
    if (key == rasterKey(d.get(), base, RasterKind::Drawing)) return;  // the largest already
    const std::size_t bytes = jobBytes(key, *d, next);
    if (bytes == 0) return;
    // Only into room the cache has or gives up anyway: the frame makes it itself otherwise.
    cache_.shrinkTo(roomFor(bytes), state_.frame - 1, 0);
    if (cache_.bytes() + postedBytes_ + bytes <= cache_.budget()) post(key, d, next, true, rotated);
}

// A job the worker paints meanwhile would otherwise take the process past the budget.
std::size_t PlanAhead::roomFor(std::size_t bytes) const {
    const std::size_t budget = cache_.budget();
    return budget - std::min(budget, postedBytes_ + bytes);
}

}  // namespace rt
