/*
 * Drives one loop step: the clock is set first, so posted work, timers and tweens, run in that
 * order, read the new time.
 */
#include "runtime/time/Loop.h"

#include <chrono>

#include "runtime/util/Guard.h"

namespace rt {

Loop::Loop(int frameRate) : frameRate_(frameRate), timers_(clock_), tweens_(clock_) {}

void Loop::post(std::function<void()> fn) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(fn));
    }
    postedCv_.notify_all();
}

bool Loop::waitPosted(double limitMs) const {
    std::unique_lock lock(postedMutex_);
    // Cast to whole microseconds, which keeps fractions of a millisecond: 2.5 waits up to 2500.
    return postedCv_.wait_for(lock,
                              std::chrono::microseconds(static_cast<long long>(limitMs * 1000)),
                              [this] { return !posted_.empty(); });
}

bool Loop::hasPosted() const {
    std::lock_guard lock(postedMutex_);
    return !posted_.empty();
}

void Loop::runPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        // Taken out whole so that the functions run without the mutex: one may call post(), and
        // what it adds waits for the next runPosted().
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
