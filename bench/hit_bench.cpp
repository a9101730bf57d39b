// Cost of one pointer event (hit testing and dispatch) on the game's screens, over a
// grid of points that crosses buttons, drawings and empty stage.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"

namespace {

struct Game {
    explicit Game(const char* path) {
        app::Options o;
        o.headless = true;
        o.dataDir = std::filesystem::temp_directory_path() /
                    ("nestorine-hitbench-" + std::to_string(::getpid()));
        o.assetsDir = std::filesystem::path(NEST_SOURCE_DIR) / "assets";
        o.freshData = true;
        o.settingsFile =
            std::filesystem::path(NEST_SOURCE_DIR) / "bench/no_ads.json";  // screens, not ads
        app = std::make_unique<app::GameApp>(o);
        // Frames of the screens themselves: no simulated ad stands between them.
        for (const char* sdk : {"ads.simulation", "secondNetwork.simulation"})
            app->platform().settings.set(sdk, "unsupported");
        app->start();
        runner = std::make_unique<app::ScenarioRunner>(*app, out);
        std::istringstream in(path);
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) runner->run(l);
    }
    std::ostringstream out;
    std::unique_ptr<app::GameApp> app;
    std::unique_ptr<app::ScenarioRunner> runner;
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
