#pragma once

namespace rt {

// Loop time in milliseconds since start. The SDL backend feeds it wall time, the
// headless backend one frame per tick; nothing else reads a system clock.
class Clock {
  public:
    double now() const { return nowMs_; }
    void set(double ms) { nowMs_ = ms; }
    void advance(double ms) { nowMs_ += ms; }

  private:
    double nowMs_ = 0;
};

}  // namespace rt
