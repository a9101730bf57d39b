#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace rt {

class Loop;

// One worker thread for slow pure work (decoding, encoding, file writes). A job runs on
// the worker and returns what is to run on the loop thread with its result; that part
// runs from Loop::runPosted(). Destroying the queue drops what has not run yet, and no
// loop part runs after that. Create, use and destroy it on the loop thread.
//
// Destroying it also raises the stop flag that long jobs are given, and waits for the
// job in progress only up to kExitWait: a job that does not look at the flag is left to
// finish on its own, and its result goes nowhere.
class BackgroundQueue {
  public:
    static constexpr std::chrono::milliseconds kExitWait{250};
    using LoopPart = std::function<void()>;
    using Job = std::function<LoopPart()>;
    // A job that reads the flag between steps and gives up once it is set.
    using StoppableJob = std::function<LoopPart(const std::atomic<bool>& stop)>;

    explicit BackgroundQueue(Loop& loop);
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void run(Job job);
    void run(StoppableJob job);
    // Jobs handed over and not yet finished on the worker, the one running included.
    std::size_t pending() const;

    struct Shared;

  private:
    Loop& loop_;
    std::shared_ptr<const bool> alive_;
    // Shared with the worker, which may outlive the queue by the exit bound.
    std::shared_ptr<Shared> shared_;
};

}  // namespace rt
