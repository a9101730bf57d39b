#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/time/Clock.h"
#include "runtime/time/TimerManager.h"
#include "runtime/time/TweenManager.h"

namespace rt {

// The one thread's loop: owns the clock, timers and tweens, and the queue through
// which worker threads hand results back. Everything queued runs inside tick().
class Loop {
  public:
    explicit Loop(int frameRate = 30);

    int frameRate() const { return frameRate_; }
    double frameMs() const { return 1000.0 / frameRate_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    TimerManager& timers() { return timers_; }
    TweenManager& tweens() { return tweens_; }

    // Thread-safe: fn runs on the loop thread during the next tick.
    void post(std::function<void()> fn);
    // Runs posted work, then due timers and tweens, at the given loop time.
    void runDue(double nowMs);
    // Runs only the posted work (used by code that waits for completions).
    void runPosted();
    bool hasPosted() const;
    // Blocks until work is posted or the limit passes; true when work is there. Waiters for
    // completions wake as soon as one is handed over instead of polling.
    bool waitPosted(double limitMs) const;

    // Work started off the loop thread whose result has not reached its callback yet
    // (HTTP transfers, background decoding). Thread-safe.
    void asyncStarted() { ++async_; }
    void asyncFinished() { --async_; }
    int pendingAsync() const { return async_.load(); }

  private:
    int frameRate_;
    Clock clock_;
    TimerManager timers_;
    TweenManager tweens_;
    mutable std::mutex postedMutex_;
    mutable std::condition_variable postedCv_;
    std::vector<std::function<void()>> posted_;
    std::atomic<int> async_{0};
};

}  // namespace rt
