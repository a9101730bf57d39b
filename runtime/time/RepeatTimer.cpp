#include "runtime/time/RepeatTimer.h"

namespace rt {

RepeatTimer::RepeatTimer(TimerManager& timers, double delayMs, int repeatCount)
    : timers_(timers), delayMs_(delayMs), repeatCount_(repeatCount) {}

RepeatTimer::~RepeatTimer() {
    stop();
    *alive_ = false;
}

void RepeatTimer::start() {
    if (running()) return;
    id_ = timers_.setInterval(delayMs_, [this] { fire(); });
}

void RepeatTimer::stop() {
    if (id_) timers_.clear(id_);
    id_ = 0;
}

void RepeatTimer::fire() {
    ++currentCount_;
    // A tick handler may stop, extend or drop this timer; the count is checked after it.
    auto alive = alive_;
    if (auto tick = onTick) tick();
    if (!*alive || !running()) return;
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_) {
        stop();
        if (auto complete = onComplete) complete();
    }
}

}  // namespace rt
