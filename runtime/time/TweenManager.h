#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/time/Easing.h"

namespace rt {

class Clock;
using TweenId = std::uint64_t;

// What a tween drives on its target: a new tween on the same target and property replaces
// the running one; Independent tweens never replace each other.
struct TweenProperty {
    enum : int { Independent = 0, X, Y, ScaleX, ScaleY, Scale, Alpha, Rotation };
};

// Meant to be written with designated initialisers, naming what each value is; every member
// has an initialiser so that any may be left out.
struct TweenParams {
    std::weak_ptr<void> target{};  // the tween ends quietly once the target is gone
    int property = TweenProperty::Independent;
    std::function<void(double)> apply{};
    double from = 0;
    double to = 0;
    double durationMs = 0;
    double delayMs = 0;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete{};
};

// Owns every running tween; driven by the loop's clock.
class TweenManager {
  public:
    explicit TweenManager(const Clock& clock) : clock_(clock) {}

    TweenId start(TweenParams params);
    void kill(TweenId id);
    bool active(TweenId id) const;
    std::size_t count() const { return tweens_.size(); }
    void update(double nowMs);

  private:
    struct Running {
        TweenId id;
        double startMs;
        const void* key;
        TweenParams params;
    };
    const Clock& clock_;
    std::vector<Running> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace rt
