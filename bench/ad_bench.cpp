// Frame cost (tick + render, repainted in full) while the loading screen before an
// interstitial runs and while a test interstitial is up. Goal: under 4 ms a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "runtime/app/Platform.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"
#include "shell/AdMobAsV3.h"

namespace {

struct Game {
    Game() {
        shell::AdMobAsV3::interstialShowedUp = 0;  // process-wide: each run is a fresh game
        app::Options o;
        o.headless = true;
        o.dataDir = std::filesystem::temp_directory_path() /
                    ("nestorine-adbench-" + std::to_string(::getpid()));
        o.assetsDir = std::filesystem::path(NEST_SOURCE_DIR) / "assets";
        o.freshData = true;
        app = std::make_unique<app::GameApp>(o);
        app->start();
        runner = std::make_unique<app::ScenarioRunner>(*app, out);
        run("tick 152\nwait 3000\nclick root.play_btn\ntick 2");
    }
    void run(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) runner->run(l);
    }
    void frame(bool repaint) {
        if (repaint) app->headless()->renderer().forceRepaint();
        app->frame();
        app->headless()->renderer().render(app->stage());
    }
    std::ostringstream out;
    std::unique_ptr<app::GameApp> app;
    std::unique_ptr<app::ScenarioRunner> runner;
};

// The bar growing, frame by frame, over most of its three seconds.
void BM_LoadingScreen(benchmark::State& state) {
    Game g;
    for (auto _ : state) g.frame(false);
    if (!g.app->stage().getChildByName("loadingAd")) state.SkipWithError("loading screen gone");
}
BENCHMARK(BM_LoadingScreen)->Iterations(80)->Unit(benchmark::kMillisecond);

// The worst case: the whole stage repainted every frame, with the bar held (app away).
void BM_LoadingScreenRepaint(benchmark::State& state) {
    Game g;
    g.app->platform().app.deactivated();
    for (auto _ : state) g.frame(true);
    if (!g.app->stage().getChildByName("loadingAd")) state.SkipWithError("loading screen gone");
}
BENCHMARK(BM_LoadingScreenRepaint)->Unit(benchmark::kMillisecond);

void BM_TestInterstitial(benchmark::State& state) {
    Game g;
    g.run("wait 3100");
    if (!g.app->stage().getChildByName("testAd")) state.SkipWithError("no test interstitial");
    for (auto _ : state) g.frame(state.range(0) != 0);
}
BENCHMARK(BM_TestInterstitial)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"repaint"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
