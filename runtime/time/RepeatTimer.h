#pragma once
#include <functional>
#include <memory>

#include "runtime/time/TimerManager.h"

namespace rt {

// A timer object that ticks every delay ms, a fixed number of times (0: without end),
// and announces its completion after the last tick. Stopping keeps the count.
class RepeatTimer {
  public:
    RepeatTimer(TimerManager& timers, double delayMs, int repeatCount = 0);
    ~RepeatTimer();
    RepeatTimer(const RepeatTimer&) = delete;
    RepeatTimer& operator=(const RepeatTimer&) = delete;

    std::function<void()> onTick;
    std::function<void()> onComplete;

    void start();
    void stop();
    bool running() const { return id_ != 0; }
    double delayMs() const { return delayMs_; }
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }
    int currentCount() const { return currentCount_; }

  private:
    void fire();

    TimerManager& timers_;
    double delayMs_;
    int repeatCount_;
    int currentCount_ = 0;
    TimerId id_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt
