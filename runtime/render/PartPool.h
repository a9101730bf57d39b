#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

// Runs the parts of one job on the calling thread and on helper threads kept from one job
// to the next. The caller takes parts as well and then waits only for the parts a helper
// has already begun: a helper the system does not schedule in time holds nothing up, the
// caller runs its parts itself. Helpers start with the first job. One caller at a time.
class PartPool {
  public:
    explicit PartPool(int helpers) : helpers_(helpers) {}
    ~PartPool();
    PartPool(const PartPool&) = delete;
    PartPool& operator=(const PartPool&) = delete;

    // Runs part(0) .. part(parts - 1), each exactly once, and returns when all have run.
    void run(int parts, const std::function<void(int)>& part);

  private:
    void help();

    int helpers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable work_, finished_;
    const std::function<void(int)>* part_ = nullptr;
    int parts_ = 0, next_ = 0, done_ = 0;
    bool stop_ = false;
};

}  // namespace rt
