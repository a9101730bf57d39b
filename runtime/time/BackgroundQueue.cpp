#include "runtime/time/BackgroundQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "runtime/time/Loop.h"
#include "runtime/util/Guard.h"

namespace rt {

struct BackgroundQueue::Shared {
    std::mutex mutex;
    std::condition_variable wake, exited;
    std::deque<StoppableJob> jobs;  // the rest guarded by mutex, but for stop
    bool started = false;
    bool stopping = false;
    bool running = false;
    // A job that ended after the queue went: its result was not handed over.
    bool abandoned = false;
    bool done = false;
    std::atomic<bool> stop{false};
    std::thread thread;
};

namespace {

void work(const std::shared_ptr<BackgroundQueue::Shared>& s, Loop& loop,
          std::weak_ptr<const bool> alive) {
    for (;;) {
        BackgroundQueue::StoppableJob job;
        {
            std::unique_lock lock(s->mutex);
            s->wake.wait(lock, [&] { return s->stopping || !s->jobs.empty(); });
            if (s->stopping) break;
            job = std::move(s->jobs.front());
            s->jobs.pop_front();
            s->running = true;
        }
        BackgroundQueue::LoopPart part;
        guarded("background", [&] { part = job(s->stop); });
        job = nullptr;
        std::lock_guard lock(s->mutex);
        s->running = false;
        // Once the queue is going the loop may be too: nothing more is posted to it.
        if (s->stopping) {
            s->abandoned = true;
            break;
        }
        loop.post([alive, part = std::move(part), &loop] {
            struct Done {
                Loop& l;
                ~Done() { l.asyncFinished(); }
            } done{loop};
            if (alive.lock() && part) part();
        });
    }
    {
        std::lock_guard lock(s->mutex);
        s->done = true;
    }
    s->exited.notify_all();
}

}  // namespace

BackgroundQueue::BackgroundQueue(Loop& loop)
    : loop_(loop),
      alive_(std::make_shared<const bool>(true)),
      shared_(std::make_shared<Shared>()) {}

BackgroundQueue::~BackgroundQueue() {
    Shared& s = *shared_;
    std::deque<StoppableJob> dropped;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.stop = true;
        dropped.swap(s.jobs);
    }
    s.wake.notify_all();
    std::size_t owed = dropped.size();
    dropped.clear();
    if (s.thread.joinable()) {
        bool finished = false;
        {
            std::unique_lock lock(s.mutex);
            finished = s.exited.wait_for(lock, kExitWait, [&] { return s.done; });
            // The job in progress, finished or not, hands nothing over now.
            if (s.running || s.abandoned) ++owed;
        }
        if (finished) {
            s.thread.join();
        } else {
            trace("background job still running at exit: left to finish on its own");
            s.thread.detach();
        }
    }
    for (std::size_t i = 0; i < owed; ++i) loop_.asyncFinished();
    alive_.reset();
}

void BackgroundQueue::run(Job job) {
    run(StoppableJob([job = std::move(job)](const std::atomic<bool>&) { return job(); }));
}

void BackgroundQueue::run(StoppableJob job) {
    Shared& s = *shared_;
    loop_.asyncStarted();
    {
        std::lock_guard lock(s.mutex);
        s.jobs.push_back(std::move(job));
        // The worker starts with the first job: a queue that is never used costs no thread.
        if (!s.started) {
            s.started = true;
            s.thread =
                std::thread(work, shared_, std::ref(loop_), std::weak_ptr<const bool>(alive_));
        }
    }
    s.wake.notify_one();
}

std::size_t BackgroundQueue::pending() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->jobs.size() + (shared_->running ? 1 : 0);
}

}  // namespace rt
