/*
 * Drives the loop with computed times instead of a clock, so that timers, easing curves and tweens
 * can be checked frame by frame. The fixture advances a frame count and hands the matching time to
 * runDue; callbacks read that same count to record when they fired. The tween fixture adds a
 * target held weakly by the tween's callback, plus records of applied values and completions. The
 * last two tests leave this scheme and use real threads: they check how work from elsewhere
 * reaches the loop through runPosted, and that none arrives once its queue is gone.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/time/BackgroundQueue.h"
#include "runtime/time/Easing.h"
#include "runtime/time/Loop.h"

namespace {

// Loop time of headless frame n at 30 fps, computed the way the headless driver does.
double frameTime(long n) {
    // Multiplying before dividing keeps whole seconds exact: frame 30 is 1000 ms sharp, where
    // adding up 33.33 ms steps would gather rounding errors.
    return n * 1000.0 / 30;
}

class TimeTest : public ::testing::Test {
  protected:
    // Visits every frame up to n, none skipped. The count goes up before runDue, so a callback
    // sees the number of the frame that fires it.
    void runTo(long n) {
        while (frame < n) loop.runDue(frameTime(++frame));
    }
    rt::Loop loop{30};
    long frame = 0;
};

// ---- timers ----

class IntervalStart : public TimeTest, public ::testing::WithParamInterface<long> {};

// From frame 19, at 633.33 ms, the first period ends at 1633.33 ms, which is frame 49. Neither
// time is exact in binary, and a rounding error must not push the call to frame 50. The 100 frames
// hold three periods; the fourth would end at frame start + 120.
TEST_P(IntervalStart, FiresOnTheTickThatReachesEachPeriod) {
    const long start = GetParam();
    runTo(start);
    std::vector<long> fired;
    loop.timers().setInterval(1000, [&] { fired.push_back(frame); });
    runTo(start + 100);
    // 1000 ms is exactly 30 frames after the frame the interval was set on.
    EXPECT_EQ(fired, (std::vector<long>{start + 30, start + 60, start + 90}))
        << "set at frame " << start;
}

INSTANTIATE_TEST_SUITE_P(TimeTest, IntervalStart, ::testing::Values(0L, 1L, 16L, 19L));

TEST_F(TimeTest, IntervalFiresOnceAfterAStallThenKeepsItsPhase) {
    int fired = 0;
    loop.timers().setInterval(1000, [&] { ++fired; });
    loop.runDue(999.9);
    EXPECT_EQ(fired, 0);
    // The periods ending at 1000 to 5000 ms have all passed, yet they give one call. The next is
    // due at 6000 ms, counted from when the interval was set, not at 6500 ms, counted from the
    // late call.
    loop.runDue(5500);  // five periods late
    EXPECT_EQ(fired, 1);
    loop.runDue(5999);
    EXPECT_EQ(fired, 1);
    loop.runDue(6000);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimeTest, TimeoutFiresOnceAndIsGone) {
    int fired = 0;
    const rt::TimerId id = loop.timers().setTimeout(100, [&] { ++fired; });
    runTo(2);
    EXPECT_EQ(fired, 0);
    runTo(3);  // 100 ms
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(loop.timers().active(id));
    // Far past the due time, to show that a spent timeout does not come back.
    loop.runDue(100000);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(loop.timers().count(), 0u);
}

TEST_F(TimeTest, IntervalClearedInsideItsOwnCallback) {
    int fired = 0;
    // Declared ahead and captured by reference, because the callback needs the id that setInterval
    // has yet to return.
    rt::TimerId id = 0;
    id = loop.timers().setInterval(100, [&] {
        if (++fired == 2) loop.timers().clear(id);
    });
    // 30 frames are 1000 ms, room for ten periods, so the count stays at 2 because of the clear
    // and not for lack of time.
    runTo(30);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(loop.timers().active(id));
    EXPECT_EQ(loop.timers().count(), 0u);
}

// Both timeouts come due at 100 ms, frame 3, and the first one runs first. It clears the second,
// which must then not be called although it is already due. The timeout of 0 ms it adds waits for
// frame 4, so a callback that keeps adding such timers cannot trap a single run.
TEST_F(TimeTest, CallbacksChangingTimersTakeEffectFromTheNextRun) {
    std::vector<std::pair<const char*, long>> log;
    rt::TimerId victim = 0;
    loop.timers().setTimeout(100, [&] {
        log.emplace_back("first", frame);
        loop.timers().clear(victim);  // due in this same run
        loop.timers().setTimeout(0, [&] { log.emplace_back("added", frame); });
    });
    victim = loop.timers().setTimeout(100, [&] { log.emplace_back("victim", frame); });
    runTo(10);
    EXPECT_EQ(log, (std::vector<std::pair<const char*, long>>{{"first", 3}, {"added", 4}}));
}

// ---- easing ----

struct EaseCase {
    rt::Ease ease;
    double t, expected;
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

// For the elastic curve at t = 0.1 the sine's angle is 0.025 * 2pi / 0.3 = pi/6, so the value is
// 1/2 * 1/2 + 1 = 1.25.
TEST_P(EaseCurve, MatchesHandComputedValues) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(rt::applyEase(c.ease, c.t), c.expected, 1e-9) << "t=" << c.t;
}

// Elastic: 2^(-10t) sin((t - 0.075) 2pi / 0.3) + 1, whose sine lands on +-1/2 or -1 here.
// Exponential: 1 - 2^(-10t).
INSTANTIATE_TEST_SUITE_P(
    TimeTest, EaseCurve,
    ::testing::Values(
        EaseCase{rt::Ease::ElasticOut, 0.0, 0.0}, EaseCase{rt::Ease::ElasticOut, 0.1, 1.25},
        EaseCase{rt::Ease::ElasticOut, 0.25, 1 - 0.0883883476483184},
        EaseCase{rt::Ease::ElasticOut, 0.5, 1.015625},
        EaseCase{rt::Ease::ElasticOut, 0.9, 0.998046875}, EaseCase{rt::Ease::ElasticOut, 1.0, 1.0},
        EaseCase{rt::Ease::ExpoOut, 0.0, 0.0}, EaseCase{rt::Ease::ExpoOut, 0.1, 0.5},
        EaseCase{rt::Ease::ExpoOut, 0.25, 1 - 0.1767766952966369},
        EaseCase{rt::Ease::ExpoOut, 0.5, 0.96875}, EaseCase{rt::Ease::ExpoOut, 0.9, 0.998046875},
        EaseCase{rt::Ease::Linear, 0.3, 0.3}));

TEST(EasingTest, ExpoOutEndsExactlyAtOne) {
    EXPECT_EQ(rt::easeExpoOut(1.0), 1.0);  // the formula alone leaves 2^-10 short
    // The elastic formula misses as well: at t = 1 it gives 1 + 2^-11. Both comparisons are exact,
    // since a tween must end on its very end value.
    EXPECT_EQ(rt::easeElasticOut(1.0), 1.0);
}

// ---- tweens ----

struct Target {
    double value = 0;
};

class TweenTest : public TimeTest {
  protected:
    rt::TweenParams params(double from, double to, double durationMs,
                           rt::Ease ease = rt::Ease::Linear) {
        rt::TweenParams s;
        s.target = target;
        s.property = rt::TweenProperty::X;
        // The closure holds the target weakly, so it does not keep it alive by itself, and
        // `applies` goes up before the lock, so a call made after the target is gone is still
        // counted.
        s.apply = [this, w = std::weak_ptr<Target>(target)](double v) {
            ++applies;
            if (auto t = w.lock()) t->value = v;
        };
        s.from = from;
        s.to = to;
        s.durationMs = durationMs;
        s.ease = ease;
        s.onComplete = [this] { completions.push_back(frame); };
        return s;
    }
    std::shared_ptr<Target> target = std::make_shared<Target>();
    int applies = 0;
    std::vector<long> completions;
};

class TweenStart : public TweenTest, public ::testing::WithParamInterface<long> {};

TEST_P(TweenStart, ReachesTheEndValueExactlyAfterItsDuration) {
    const long start = GetParam();
    runTo(start);
    const rt::TweenId id = loop.tweens().start(params(-200, 328, 1000, rt::Ease::ElasticOut));
    runTo(start + 3);  // t = 0.1: the elastic overshoot, not clamped
    // The span is 528, so the overshoot reaches 460, well past the end value of 328.
    EXPECT_NEAR(target->value, -200 + 528 * 1.25, 1e-6);
    runTo(start + 30);
    EXPECT_EQ(target->value, 328) << "started at frame " << start;
    EXPECT_EQ(completions, (std::vector<long>{start + 30}));
    EXPECT_FALSE(loop.tweens().active(id));

    // The second half runs another 30 frames to show that a finished tween neither writes nor
    // completes again.
    const int appliesAtEnd = applies;
    runTo(start + 60);
    EXPECT_EQ(applies, appliesAtEnd);
    EXPECT_EQ(completions.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(TweenTest, TweenStart, ::testing::Values(0L, 1L, 16L));

TEST_F(TweenTest, EndsQuietlyWhenItsTargetIsGone) {
    loop.tweens().start(params(0, 100, 1000));
    runTo(15);
    EXPECT_NEAR(target->value, 50, 1e-9);
    const int before = applies;
    // Drops the fixture's own reference halfway through. The run then goes past the tween's end at
    // frame 30, so a late write or completion would show.
    target.reset();
    runTo(60);
    EXPECT_EQ(applies, before);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(loop.tweens().count(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartValue) {
    target->value = 1;
    auto s = params(1, 0, 2000);
    s.delayMs = 500;
    loop.tweens().start(std::move(s));
    // 500 ms are 15 frames, so frames 1 to 14 lie wholly within the delay.
    for (long n = 1; n < 15; ++n) {
        runTo(n);
        ASSERT_EQ(target->value, 1) << "frame " << n;
    }
    runTo(30);  // 500 ms into the fade
    EXPECT_NEAR(target->value, 0.75, 1e-9);
    // Delay and duration add up to 2500 ms, which is frame 75.
    runTo(75);
    EXPECT_EQ(target->value, 0);
    EXPECT_EQ(completions, (std::vector<long>{75}));
}

TEST_F(TweenTest, NewTweenOnSameTargetAndPropertyReplacesTheOld) {
    const rt::TweenId first = loop.tweens().start(params(0, 100, 1000));
    Target other;
    auto side = params(0, 10, 1000);
    side.property = rt::TweenProperty::Y;
    side.apply = [&](double v) { other.value = v; };
    // Without this its end at frame 30 would be recorded in `completions` and blur the check that
    // the replaced tween never completed.
    side.onComplete = nullptr;
    const rt::TweenId sideId = loop.tweens().start(std::move(side));
    runTo(15);

    const rt::TweenId second = loop.tweens().start(params(500, 600, 1000));
    EXPECT_FALSE(loop.tweens().active(first));
    EXPECT_TRUE(loop.tweens().active(sideId));  // other property keeps going
    // The second tween started at frame 15, so it is halfway at frame 30 and ends at 45, while the
    // one on Y, started at frame 0, is just finishing.
    runTo(30);
    EXPECT_NEAR(target->value, 550, 1e-9);
    EXPECT_EQ(other.value, 10);
    runTo(45);
    EXPECT_EQ(target->value, 600);
    EXPECT_EQ(completions, (std::vector<long>{45}));  // only the second one completed
    EXPECT_FALSE(loop.tweens().active(second));
}

}  // namespace

TEST(LoopPosted, AWaiterWakesWhenAWorkerPostsAndGivesUpWhenNothingComes) {
    rt::Loop loop;
    EXPECT_FALSE(loop.waitPosted(5));
    bool ran = false;
    std::thread worker([&] { loop.post([&] { ran = true; }); });
    // The limit is far above the time a post takes: the waiter must not sit it out.
    EXPECT_TRUE(loop.waitPosted(60'000));
    // Joined before `ran` is read, so the false below shows that posting did not run the work on
    // the worker's thread.
    worker.join();
    EXPECT_FALSE(ran);  // posted work runs on the loop thread only
    loop.runPosted();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(loop.waitPosted(0));
}

// The queue going away stops a job that watches for it; one that does not is left to end
// on its own, and either way no result reaches the loop and nothing stays counted.
TEST(BackgroundQueueExit, AJobInProgressHoldsTheExitNoLongerThanItsBound) {
    using Clock = std::chrono::steady_clock;
    rt::Loop loop;
    bool partRan = false;
    std::promise<void> started, release;
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    auto queue = std::make_unique<rt::BackgroundQueue>(loop);
    queue->run([&, stopped](const std::atomic<bool>& stop) -> rt::BackgroundQueue::LoopPart {
        started.set_value();
        while (!stop) std::this_thread::yield();
        *stopped = true;
        return [&] { partRan = true; };
    });
    // Queued behind the first job, which is still spinning, so both are counted as pending.
    queue->run([] { return rt::BackgroundQueue::LoopPart(); });
    started.get_future().wait();
    EXPECT_EQ(queue->pending(), 2u);
    // Must raise the stop flag and wait for the job to see it: `stopped` is checked straight
    // after.
    queue.reset();
    EXPECT_TRUE(*stopped);

    queue = std::make_unique<rt::BackgroundQueue>(loop);
    std::promise<void> busy;
    // The job ignores the stop request and waits on its own copy of the shared future, with 20
    // seconds as a last resort. The exit below is allowed 5, so passing shows that the queue did
    // not wait for the job to end.
    queue->run([&, gate = release.get_future().share()]() -> rt::BackgroundQueue::LoopPart {
        busy.set_value();
        gate.wait_for(std::chrono::seconds(20));
        return [&] { partRan = true; };
    });
    busy.get_future().wait();
    const auto t0 = Clock::now();
    queue.reset();
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5));
    release.set_value();
    loop.runPosted();
    EXPECT_EQ(loop.pendingAsync(), 0);
    // Gives the released job time to end; its result must still not turn up on the loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    loop.runPosted();
    EXPECT_FALSE(partRan);
}
