// Cost of one pointer event (hit testing and dispatch) on the game's screens, over a
// grid of points that crosses buttons, drawings and empty stage.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "bench/BenchGame.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"

namespace {

struct Game : bench::BenchGame {
    explicit Game(const char* path) : BenchGame("hitbench") { run(path); }
};

const char* kToTitle = "tick 152\nwait 1000";
const char* kToChoice = "tick 152\nwait 1000\nclick root.play_btn\ntick 20";
const char* kToDecoration =
    "tick 152\nwait 1000\nclick root.play_btn\ntick 20\nclick **.personSelect_mc3\ntick 40";

// Moves only, so no click changes the screen under the benchmark.
void pointerMove(benchmark::State& state, const char* path) {
    Game g(path);
    rt::Stage& s = g.app->stage();
    int i = 0;
    for (auto _ : state) {
        const int cell = i++ % 192;
        s.pointerMove(20 + (cell % 16) * 80.0, 20 + (cell / 16) * 64.0);
    }
    state.SetItemsProcessed(state.iterations());
}

// The hit test alone, as every pointer event needs it at least once.
void hitTarget(benchmark::State& state, const char* path) {
    Game g(path);
    rt::Stage& s = g.app->stage();
    int i = 0;
    for (auto _ : state) {
        const int cell = i++ % 192;
        benchmark::DoNotOptimize(s.hitTarget({20 + (cell % 16) * 80.0, 20 + (cell / 16) * 64.0}));
    }
}

}  // namespace

BENCHMARK_CAPTURE(pointerMove, title, kToTitle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pointerMove, room_choice, kToChoice)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pointerMove, decoration, kToDecoration)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hitTarget, room_choice, kToChoice)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hitTarget, decoration, kToDecoration)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
