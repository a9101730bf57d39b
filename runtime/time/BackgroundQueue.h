#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace rt {

class Loop;

// One worker thread for slow pure work (decoding, encoding, file writes). A job runs on
// the worker and returns what is to run on the loop thread with its result; that part
// runs from Loop::runPosted(). Destroying the queue drops what has not run yet, and no
// loop part runs after that. Create, use and destroy it on the loop thread.
class BackgroundQueue {
  public:
    using LoopPart = std::function<void()>;
    using Job = std::function<LoopPart()>;

    explicit BackgroundQueue(Loop& loop);
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    void run(Job job);

  private:
    void work();

    Loop& loop_;
    std::shared_ptr<const bool> alive_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;   // guarded by mutex_
    bool stopping_ = false;  // guarded by mutex_
    std::thread thread_;
};

}  // namespace rt
