/*
 * Runs jobs one at a time, in the order given, on a single worker and posts what each returns to
 * the loop. A job counts as pending in the loop from run() until its posted function ends or the
 * destructor drops it.
 */
#include "runtime/time/BackgroundQueue.h"

#include "runtime/time/Loop.h"
#include "runtime/util/Guard.h"

namespace rt {

BackgroundQueue::BackgroundQueue(Loop& loop)
    : loop_(loop), alive_(std::make_shared<const bool>(true)) {}

BackgroundQueue::~BackgroundQueue() {
    std::size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Counts only jobs not yet taken; one already running still posts, and its posted function
        // lowers the count itself.
        dropped = jobs_.size();
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (std::size_t i = 0; i < dropped; ++i) loop_.asyncFinished();
    // Reset after the join, so a part posted by the last job finds the weak pointer expired and is
    // skipped.
    alive_.reset();
}

void BackgroundQueue::run(Job job) {
    // The worker starts with the first job: a queue that is never used costs no thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    loop_.asyncStarted();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void BackgroundQueue::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        LoopPart part;
        guarded("background", [&] { part = job(); });
        // Captures the loop and a weak pointer, not this, since the queue may be gone when it
        // runs.
        loop_.post(
            [alive = std::weak_ptr<const bool>(alive_), part = std::move(part), &loop = loop_] {
                struct Done {
                    Loop& l;
                    ~Done() { l.asyncFinished(); }
                } done{loop};
                if (alive.lock() && part) part();
            });
    }
}

}  // namespace rt
