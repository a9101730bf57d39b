#include "runtime/time/Loop.h"

#include "runtime/util/Guard.h"

namespace rt {

Loop::Loop(int frameRate) : frameRate_(frameRate), timers_(clock_), tweens_(clock_) {}

void Loop::post(std::function<void()> fn) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

bool Loop::hasPosted() const {
    std::lock_guard lock(postedMutex_);
    return !posted_.empty();
}

void Loop::runPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& fn : work) guarded("posted", fn);
}

void Loop::runDue(double nowMs) {
    clock_.set(nowMs);
    runPosted();
    timers_.runDue(nowMs);
    tweens_.update(nowMs);
}

}  // namespace rt
