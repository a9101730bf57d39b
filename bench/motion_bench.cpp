// What the screens' motion costs a frame once a screen rests: tick, ambience and render on
// the loop thread, with display.reduceMotion off (motion) and on (the screen as still as it
// was before it moved), at 1x and 2x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/BenchGame.h"

namespace {

const char* const kReach[] = {
    "tick 150\ntick 40",
    "tick 150\ntick 40\nclick root.play_btn\ntick 20\nclick **.personSelect_mc3\ntick 60",
    "tick 150\ntick 40\nclick root.play_btn\ntick 20\nclick **.personSelect_mc3\ntick 60\n"
    "click root.show_btn\ntick 120",
};
const char* const kNames[] = {"title", "room", "show"};

void restingFrame(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    const bool still = state.range(1) != 0;
    const int scale = static_cast<int>(state.range(2));
    bench::BenchGame g("motion", bench::BenchGame::Ads::Off, {{"display.reduceMotion", still}},
                       scale);
    g.run(kReach[screen]);
    g.run("move 5 760");
    for (int i = 0; i < 60; ++i) g.frame();  // what the screen makes once is made
    // 300 frames: ten seconds, more than one loop of every screen's motion.
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        g.frame();
        worst = std::max(
            worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count());
    }
    state.counters["worst_ms"] = worst;
    state.SetLabel(std::string(kNames[screen]) + (still ? " still" : " moving"));
}

}  // namespace

BENCHMARK(restingFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_MAIN();
