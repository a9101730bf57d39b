// Frame cost (tick + render, repainted in full) while the loading screen before an
// interstitial runs and while a test interstitial is up. Goal: under 4 ms a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "bench/BenchGame.h"
#include "runtime/app/Platform.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"
#include "shell/AdMobAsV3.h"

namespace {

// The load count is process-wide: each game starts from none, before its first preload.
struct FreshAdCount {
    FreshAdCount() { shell::AdMobAsV3::interstialShowedUp = 0; }
};

struct Game : FreshAdCount, bench::BenchGame {
    Game() : BenchGame("adbench", Ads::On) {
        run("tick 152\nwait 3000\nclick root.play_btn\ntick 2");
    }
    void frame(bool repaint) {
        if (repaint) renderer().forceRepaint();
        BenchGame::frame();
    }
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
