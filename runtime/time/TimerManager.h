#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

class Clock;
using TimerId = std::uint64_t;

// Timeouts and intervals on the loop's clock. An interval fires at most once per
// runDue even after a stall; timers added while timers run start at the next call.
class TimerManager {
  public:
    explicit TimerManager(const Clock& clock) : clock_(clock) {}

    TimerId setTimeout(double delayMs, std::function<void()> fn);
    TimerId setInterval(double periodMs, std::function<void()> fn);
    void clear(TimerId id);
    bool active(TimerId id) const;
    std::size_t count() const { return timers_.size(); }
    void runDue(double nowMs);

  private:
    struct Entry {
        TimerId id;
        double dueMs;
        double periodMs;  // 0 for a timeout
        std::function<void()> fn;
    };
    TimerId add(double delayMs, bool repeat, std::function<void()> fn);

    const Clock& clock_;
    std::vector<Entry> timers_;
    TimerId nextId_ = 1;
};

}  // namespace rt
