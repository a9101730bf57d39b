#include "runtime/time/TimerManager.h"

#include <algorithm>

#include "runtime/time/Clock.h"
#include "runtime/util/Guard.h"

namespace rt {
namespace {
// Frame times are sums of thirds of milliseconds; compare with a tolerance so a timer
// ends on the same frame whatever frame it started on.
constexpr double kEpsilonMs = 1e-6;
}  // namespace

TimerId TimerManager::setTimeout(double delayMs, std::function<void()> fn) {
    return add(delayMs, false, std::move(fn));
}

TimerId TimerManager::setInterval(double periodMs, std::function<void()> fn) {
    return add(periodMs, true, std::move(fn));
}

TimerId TimerManager::add(double delayMs, bool repeat, std::function<void()> fn) {
    const double period = std::max(delayMs, 1.0);
    TimerId id = nextId_++;
    timers_.push_back({id, clock_.now() + period, repeat ? period : 0.0, std::move(fn)});
    return id;
}

void TimerManager::clear(TimerId id) {
    std::erase_if(timers_, [id](const Entry& e) { return e.id == id; });
}

bool TimerManager::active(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Entry& e) { return e.id == id; });
}

void TimerManager::runDue(double nowMs) {
    // Walk by id up to the last timer present now; callbacks may add or clear timers.
    if (timers_.empty()) return;
    const TimerId last = timers_.back().id;
    std::vector<TimerId> due;
    for (const Entry& e : timers_)
        if (e.id <= last && e.dueMs <= nowMs + kEpsilonMs) due.push_back(e.id);
    for (TimerId id : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == timers_.end()) continue;  // cleared by an earlier callback
        std::function<void()> fn = it->fn;
        if (it->periodMs > 0) {
            while (it->dueMs <= nowMs + kEpsilonMs) it->dueMs += it->periodMs;
        } else {
            timers_.erase(it);
        }
        guarded("timer", fn);
    }
}

}  // namespace rt
