#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

namespace rt {

// What one decode may take. A hostile file can ask for more pixels, more scans or more
// time than any real picture needs; past a limit the decode fails like a malformed file.
struct DecodeLimits {
    using Clock = std::chrono::steady_clock;

    int maxSide = 8192;
    std::int64_t maxPixels = std::int64_t{8192} * 2048;
    // Real progressive files have about ten scans; each further one costs a pass over
    // every block, so a file of a million tiny scans would decode for hours.
    int maxScans = 100;
    Clock::time_point deadline = Clock::time_point::max();
    // Set from another thread to abandon the decode (the worker is going away).
    const std::atomic<bool>* stop = nullptr;

    // Far more than a real picture of the outside limits takes on a slow phone.
    static constexpr std::chrono::milliseconds kOutsideBudget{3000};

    // A picture from outside: at most `side` on either side and its square in pixels,
    // done within `budget` of now.
    static DecodeLimits outside(int side, const std::atomic<bool>* stop = nullptr,
                                std::chrono::milliseconds budget = kOutsideBudget) {
        DecodeLimits l;
        l.maxSide = side;
        l.maxPixels = std::int64_t{side} * side;
        l.deadline = Clock::now() + budget;
        l.stop = stop;
        return l;
    }

    bool fits(std::int64_t width, std::int64_t height) const {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
               width * height <= maxPixels;
    }
    // Checked between rows and scans.
    bool over() const {
        if (stop && stop->load(std::memory_order_relaxed)) return true;
        return deadline != Clock::time_point::max() && Clock::now() >= deadline;
    }
};

}  // namespace rt
