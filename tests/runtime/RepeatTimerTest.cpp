/*
 * Runs repeat timers against a clock set by hand, so each tick falls on a chosen millisecond and
 * no test waits for real time. A test sets the handlers, starts the timer and then moves time
 * forward in steps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/time/Clock.h"
#include "runtime/time/RepeatTimer.h"
#include "runtime/time/TimerManager.h"

namespace {

struct Timers {
    rt::Clock clock;
    rt::TimerManager timers{clock};
    // The clock is set first, so a handler that reads it while the due timers run sees the same
    // time.
    void to(double ms) {
        clock.set(ms);
        timers.runDue(ms);
    }
};

TEST(RepeatTimer, TicksItsCountThenCompletesOnce) {
    Timers t;
    rt::RepeatTimer timer(t.timers, 1000, 2);
    int ticks = 0, completions = 0;
    timer.onTick = [&] { ++ticks; };
    timer.onComplete = [&] { ++completions; };
    timer.start();
    t.to(999);
    EXPECT_EQ(ticks, 0);
    t.to(1000);
    t.to(2000);
    // Both repetitions are used up at 2000, so this late step must add neither a tick nor a
    // completion.
    t.to(5000);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer.running());
}

// A tick may add a repetition (the wait goes on) or drop the timer altogether.
TEST(RepeatTimer, TickHandlersMayExtendOrDestroyIt) {
    Timers t;
    rt::RepeatTimer timer(t.timers, 100, 1);
    int ticks = 0, completions = 0;
    timer.onTick = [&] {
        if (++ticks == 1) timer.setRepeatCount(timer.repeatCount() + 1);
    };
    timer.onComplete = [&] { ++completions; };
    timer.start();
    t.to(100);
    EXPECT_EQ(completions, 0);
    t.to(200);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(completions, 1);

    auto owned = std::make_unique<rt::RepeatTimer>(t.timers, 100, 1);
    // Destroys the timer, and this closure with it, in the middle of its own tick; completions
    // therefore stays at the first timer's 1.
    owned->onTick = [&] { owned.reset(); };
    owned->onComplete = [&] { ++completions; };
    owned->start();
    t.to(300);
    EXPECT_FALSE(owned);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.timers.count(), 0u);
}

TEST(RepeatTimer, WithoutACountItRunsUntilStopped) {
    Timers t;
    rt::RepeatTimer timer(t.timers, 10, 0);
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    timer.start();
    // 500 / 10 gives 50 steps with one tick in each.
    for (int ms = 10; ms <= 500; ms += 10) t.to(ms);
    EXPECT_EQ(ticks, 50);
    timer.stop();
    t.to(600);
    EXPECT_EQ(ticks, 50);
    EXPECT_EQ(timer.currentCount(), 50);
}

}  // namespace
