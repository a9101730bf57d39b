/*
 * Steps the running tweens on the loop's clock: start() stamps a tween with the current time, and
 * update() turns the time since then into an eased value for the tween's apply. Callbacks may
 * start or kill tweens, so update() works from a snapshot of ids and looks each one up again
 * before using it.
 */
#include "runtime/time/TweenManager.h"

#include <algorithm>

#include "runtime/time/Clock.h"
#include "runtime/util/Guard.h"

namespace rt {

// The target's address is the key. A replaced tween is erased without its onComplete running, and
// property 0 replaces nothing.
TweenId TweenManager::start(TweenParams params) {
    const void* key = params.target.lock().get();
    std::erase_if(tweens_, [&](const Running& r) {
        return r.key == key && r.params.property == params.property && params.property != 0;
    });
    TweenId id = nextId_++;
    tweens_.push_back({id, clock_.now(), key, std::move(params)});
    return id;
}

void TweenManager::kill(TweenId id) {
    std::erase_if(tweens_, [id](const Running& r) { return r.id == id; });
}

bool TweenManager::active(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const Running& r) { return r.id == id; });
}

void TweenManager::update(double nowMs) {
    if (tweens_.empty()) return;
    const TweenId last = tweens_.back().id;
    std::vector<TweenId> ids;
    for (const Running& r : tweens_)
        if (r.id <= last) ids.push_back(r.id);
    for (TweenId id : ids) {
        auto it = std::find_if(tweens_.begin(), tweens_.end(),
                               [id](const Running& r) { return r.id == id; });
        if (it == tweens_.end()) continue;
        // Holding the target here keeps it alive until this step's callbacks have returned.
        auto alive = it->params.target.lock();
        if (!alive) {
            tweens_.erase(it);
            continue;
        }
        constexpr double kEpsilonMs = 1e-6;  // frame times are sums of thirds of milliseconds
        const double elapsed = nowMs - it->startMs - it->params.delayMs;
        if (elapsed < -kEpsilonMs) continue;
        const double d = it->params.durationMs;
        // With a 100 ms delay and a 500 ms duration, 350 ms after the start gives elapsed 250 and
        // t 0.5. A duration of zero goes straight to 1 and skips the division.
        const double t = (d <= 0 || elapsed >= d - kEpsilonMs) ? 1.0 : std::max(0.0, elapsed / d);
        // Copies: apply may start or kill tweens and move the list.
        const auto apply = it->params.apply;
        const double value =
            it->params.from + (it->params.to - it->params.from) * applyEase(it->params.ease, t);
        const bool applied = guarded("tween", [&] { apply(value); });
        if (t < 1 && applied) continue;
        it = std::find_if(tweens_.begin(), tweens_.end(),
                          [id](const Running& r) { return r.id == id; });
        if (it == tweens_.end()) continue;
        // Moved out before the erase destroys the entry, so the callback runs with its tween
        // already off the list.
        auto done = std::move(it->params.onComplete);
        tweens_.erase(it);  // finished, or its target can no longer take values
        if (done && applied) guarded("tween end", done);
    }
}

}  // namespace rt
