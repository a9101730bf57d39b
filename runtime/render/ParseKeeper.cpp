#include "runtime/render/ParseKeeper.h"

#include <algorithm>

#include "runtime/render/Drawing.h"

namespace rt {
namespace {
// Frames a holder of off-stage drawings shows before they are parsed again.
constexpr int kHolderFrames = 3;
}  // namespace

void ParseKeeper::reset() {
    const std::lock_guard lock(mutex_);
    offStage_.clear(), onStage_.clear(), holders_.clear(), holderRefs_.clear(), reparse_.clear();
}

void ParseKeeper::loaded(const std::shared_ptr<const Drawing>& d, bool onStage,
                         const std::shared_ptr<const PlanHolder>& holder) {
    bool release = false;
    {
        const std::lock_guard lock(mutex_);
        if (onStage) {
            offStage_.erase(d.get());
            onStage_.insert(d.get());
        } else if (!onStage_.count(d.get())) {
            Holder* h = nullptr;
            if (holder) {
                const auto [it, fresh] = holders_.try_emplace(holder.get());
                if (fresh) holderRefs_.push_back(holder);
                h = &it->second;
                h->drawings.push_back(d);
            }
            // While its holder shows the drawing stays parsed, off the list the worker lets go.
            release = !(h && h->shows) && offStage_.insert(d.get()).second;
        }
    }
    if (release) d->release();
    if (onStage) d->parse();  // let go for an earlier item that placed it off the stage
}

void ParseKeeper::madeAhead(const Drawing& d) {
    bool release = false;
    {
        const std::lock_guard lock(mutex_);
        release = offStage_.count(&d) > 0;
    }
    if (release) d.release();  // made ahead for when code brings it onto the stage
}

void ParseKeeper::painted(const std::vector<const Drawing*>& drawings) {
    const std::lock_guard lock(mutex_);
    for (const Drawing* d : drawings) offStage_.erase(d), onStage_.insert(d);
}

bool ParseKeeper::followHolders(const Stage& stage) {
    bool work = false;
    const std::lock_guard lock(mutex_);
    for (auto& [holder, h] : holders_) {
        // A holder shows once it has for a few frames: a screen's first frames show and
        // hide its panels' holders as it sets itself up.
        h.framesShown = holder->shows && holder->shows(stage) ? h.framesShown + 1 : 0;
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
            work = true;
        }
    }
    return work;
}

bool ParseKeeper::hasWork() {
    const std::lock_guard lock(mutex_);
    return !reparse_.empty();
}

bool ParseKeeper::nextWork(std::shared_ptr<const Drawing>& d, bool& parse) {
    {
        const std::lock_guard lock(mutex_);
        if (reparse_.empty()) return false;
        auto it = reparse_.begin();
        d = it->second.first, parse = it->second.second;
        reparse_.erase(it);
    }
    parse ? d->parse() : void(d->release());
    return true;
}

void ParseKeeper::noteDrawn(const std::shared_ptr<const Drawing>& d, std::uint64_t frame) {
    auto [it, fresh] = drawn_.try_emplace(d.get());
    if (fresh) it->second.drawing = d;
    it->second.frame = frame;
}

// What frames once drew stays parsed while it may be drawn again soon (a new scale or a
// raster let go needs the parse); one undrawn for as long as a raster made ahead may wait
// unshown lets go of it, so that a long game holds the parses of what it shows now, not of
// every palette item it ever opened. Drawing it again parses it again.
void ParseKeeper::letGoOfUndrawn(std::uint64_t frame, std::uint64_t keepFrames,
                                 std::uint64_t undrawnFrames) {
    if (frame - lastLetGo_ < keepFrames) return;
    lastLetGo_ = frame;
    std::vector<std::shared_ptr<const Drawing>> gone;
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (frame - it->second.frame <= undrawnFrames) {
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
        for (const auto& [holder, h] : holders_)
            if (h.shows)
                for (const auto& d : h.drawings) std::erase(gone, d);
        for (const auto& d : gone) onStage_.erase(d.get());
    }
    for (const auto& d : gone) d->release();
}

}  // namespace rt
