#include "runtime/render/PartPool.h"

namespace rt {

PartPool::~PartPool() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void PartPool::run(int parts, const std::function<void(int)>& part) {
    if (threads_.empty())
        for (int i = 0; i < helpers_; ++i) threads_.emplace_back([this] { help(); });
    std::unique_lock lock(mutex_);
    part_ = &part, parts_ = parts, next_ = 0, done_ = 0;
    lock.unlock();
    work_.notify_all();
    lock.lock();
    // Parts are claimed under the lock, so once none is left unclaimed no helper can
    // start one of this job after it has ended.
    while (next_ < parts_) {
        const int i = next_++;
        lock.unlock();
        part(i);
        lock.lock();
        ++done_;
    }
    finished_.wait(lock, [this] { return done_ == parts_; });
    part_ = nullptr;
}

void PartPool::help() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stop_ || (part_ && next_ < parts_); });
        if (stop_) return;
        const int i = next_++;
        const auto* part = part_;
        lock.unlock();
        (*part)(i);
        lock.lock();
        if (++done_ == parts_) finished_.notify_one();
    }
}

}  // namespace rt
