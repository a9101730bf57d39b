#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "runtime/render/PlanItem.h"

namespace rt {

class Drawing;
class Stage;

// Which drawings keep their parsed form (10-20 times their file's size), for the plan's
// worker and the frames alike: what the plan places only outside the stage lets go of it
// unless its holder shows, what frames draw keeps it until no frame has drawn it for long.
// The policy is in docs/rendering.md. Thread-safe but for noteDrawn and letGoOfUndrawn,
// which are the loop's.
class ParseKeeper {
  public:
    // A new plan: nothing is known of its drawings yet.
    void reset();
    // The worker, for each planned drawing it loads: whether the plan places it on the stage.
    void loaded(const std::shared_ptr<const Drawing>& d, bool onStage,
                const std::shared_ptr<const PlanHolder>& holder);
    // The worker made a raster of it ahead: it lets go again if it is off the stage.
    void madeAhead(const Drawing& d);
    // A frame paints these: they are in use now, and stay parsed.
    void painted(const std::vector<const Drawing*>& drawings);
    // Once a frame: which holders show; their drawings are to be parsed again or let go.
    // True when there is such work for the worker.
    bool followHolders(const Stage& stage);
    // The worker: the next drawing to parse again (true) or let go (false), if any.
    bool hasWork();
    bool nextWork(std::shared_ptr<const Drawing>& d, bool& parse);

    // The loop: a frame drew it (or a raster of it was taken in).
    void noteDrawn(const std::shared_ptr<const Drawing>& d, std::uint64_t frame);
    // Lets go of what no frame has drawn for long, at most every keepFrames.
    void letGoOfUndrawn(std::uint64_t frame, std::uint64_t keepFrames, std::uint64_t undrawnFrames);

  private:
    std::mutex mutex_;  // guards everything but drawn_ and lastLetGo_
    std::set<const Drawing*> offStage_, onStage_;
    struct Holder {
        std::vector<std::shared_ptr<const Drawing>> drawings;
        int framesShown = 0;
        bool shows = false;
    };
    std::map<const PlanHolder*, Holder> holders_;
    std::vector<std::shared_ptr<const PlanHolder>> holderRefs_;
    // Parsed again or let go by the worker (true: parse), as their holders come and go.
    std::map<const Drawing*, std::pair<std::shared_ptr<const Drawing>, bool>> reparse_;
    struct Drawn {
        std::weak_ptr<const Drawing> drawing;
        std::uint64_t frame = 0;
    };
    std::unordered_map<const Drawing*, Drawn> drawn_;
    std::uint64_t lastLetGo_ = 0;
};

}  // namespace rt
