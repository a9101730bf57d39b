// Frame cost (tick + render) of every screen at 1280 x 768, steady and in transitions,
// cold start to the first rendered frame, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "bench/BenchGame.h"
#include "game/GameRoot.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"

namespace {

struct Game : bench::BenchGame {
    Game() : BenchGame("bench") {}
    rt::Clip& clip(const std::string& name) { return *app->root()->need<rt::Clip>(name); }
};

// Each path assumes a newly started game and repeats the one before it with a further step, so a
// change to an early step has to be made in every path that contains it.
const char* kToTitle = "tick 152\nwait 1000";
const char* kToChoice = "tick 152\nwait 1000\nclick root.play_btn\ntick 20";
const char* kToDecoration =
    "tick 152\nwait 1000\nclick root.play_btn\ntick 20\nclick **.personSelect_mc3\ntick 40";
const char* kToShow =
    "tick 152\nwait 1000\nclick root.play_btn\ntick 20\nclick **.personSelect_mc3\ntick 40\n"
    "click root.show_btn\ntick 40";

// Linux gives ru_maxrss in kilobytes, so 204800 shows as 200 MB. It is the peak of the whole
// process and never falls: a benchmark that runs later also reports what earlier ones reached.
void reportMemory(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_MB"] = u.ru_maxrss / 1024.0;
}

// A screen where nothing moves: the loop runs and the renderer finds nothing to paint.
void steady(benchmark::State& state, const char* path) {
    Game g;
    g.run(path);
    // Paints what the path left pending, so that the first timed frame does not pay for arriving
    // on the screen.
    g.frame();
    for (auto _ : state) g.frame();
    reportMemory(state);
}

// The same screen repainted in full every frame (the cost when something on it changes).
void repaint(benchmark::State& state, const char* path) {
    Game g;
    g.run(path);
    g.frame();
    for (auto _ : state) {
        g.app->headless()->renderer().forceRepaint();
        g.frame();
    }
    reportMemory(state);
}

// A transition played over and over: every frame of it costs tick + render.
void transition(benchmark::State& state, const char* path, const char* clipName, int from,
                int frames) {
    Game g;
    g.run(path);
    rt::Clip& c = g.clip(clipName);
    int left = 0;
    for (auto _ : state) {
        // Counts down the frames left in this pass. With frames = 16 the clip is sent back before
        // iterations 0, 16, 32 and so on, with the clock paused so that only ticks and renders are
        // measured.
        if (left == 0) {
            state.PauseTiming();
            c.gotoAndPlay(from);
            left = frames;
            state.ResumeTiming();
        }
        g.frame();
        --left;
    }
    reportMemory(state);
}

void preloader(benchmark::State& state) {
    Game g;
    g.frame();
    for (auto _ : state) {
        // The root leaves frame 1 by itself once the preloader is done. Checking before each frame
        // puts it back off the clock, so every timed frame starts from frame 1.
        if (g.app->root()->currentFrame() != 1) {
            state.PauseTiming();
            g.app->root()->gotoAndStop(1);
            state.ResumeTiming();
        }
        g.frame();
    }
    reportMemory(state);
}

void titleSlideIn(benchmark::State& state) {
    Game g;
    g.run(kToTitle);
    int left = 0;
    for (auto _ : state) {
        // One slide is given 30 frames before it is started again, untimed, as in transition().
        if (left == 0) {
            state.PauseTiming();
            g.app->root()->initC();  // starts the panel's slide again
            left = 30;
            state.ResumeTiming();
        }
        g.frame();
        --left;
    }
    reportMemory(state);
}

void coldStart(benchmark::State& state) {
    for (auto _ : state) {
        // The game is built inside the loop, so an iteration covers construction, start(), the
        // first render and also the teardown at the closing brace. Rendering directly, not through
        // frame(), adds no extra tick.
        Game g;
        g.app->headless()->renderer().render(g.app->stage());
        benchmark::DoNotOptimize(g.app->headless()->renderer().pixels());
    }
    reportMemory(state);
}

}  // namespace

// The count is fixed because each iteration builds a whole game. Benchmarks run in the order
// registered by default, so its peak_MB is read before the other screens can raise the peak.
BENCHMARK(coldStart)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(preloader)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(steady, title, kToTitle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(steady, room_choice, kToChoice)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(steady, decoration, kToDecoration)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(steady, show, kToShow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaint, title, kToTitle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaint, room_choice, kToChoice)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaint, decoration, kToDecoration)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaint, show, kToShow)->Unit(benchmark::kMillisecond);
BENCHMARK(titleSlideIn)->Unit(benchmark::kMillisecond);
// The last two arguments are the clip frame to play from and the number of frames per pass: here
// from 2, restarted every 16.
BENCHMARK_CAPTURE(transition, room_choice_curtain, kToChoice, "aaa_mc", 2, 16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transition, decoration_burst, kToDecoration, "aaa_mc", 18, 12)
    ->Unit(benchmark::kMillisecond);
// Starts from the decoration screen, not the show, since the clip is looked up on the root as the
// path leaves it.
BENCHMARK_CAPTURE(transition, show_curtain, kToDecoration, "zc_mc", 2, 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transition, click_catcher_curtain, kToShow, "aa_mc", 2, 14)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
