// Frames of the game on the title while the reference service is healthy, down or holding
// every answer: the loop never waits for the network, so a held answer costs a frame nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "BenchGame.h"
#include "PromoService.h"

namespace {

using promo_service::Fault;
using promo_service::PromoService;

enum Mode { Healthy, Down, Held };

void BM_TitleFramesAgainstTheService(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    PromoService::Options o;
    o.fixtures = std::filesystem::path(NEST_SOURCE_DIR) / "tools/promo-service/fixtures";
    o.fault = mode == Held ? Fault::Slow : Fault::None;
    o.slowMs = 120000;
    PromoService service(o);
    const auto caFile = std::filesystem::temp_directory_path() /
                        ("nestorine-net-bench-ca-" + std::to_string(::getpid()) + ".pem");
    std::ofstream(caFile) << service.caPem();
    std::map<std::string, nlohmann::json> settings;
    const nlohmann::json live = service.settings(caFile);
    for (const auto& [k, v] : live.items()) settings[k] = v;
    if (mode == Down) service.stop();
    bench::BenchGame game("net-fault", bench::BenchGame::Ads::Off, settings);
    // To the title; the registration and the policy are on their way.
    for (int i = 0; i < 152; ++i) game.frame();
    double worst = 0, total = 0;
    long frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.frame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
    }
    state.counters["held"] = service.holding();
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = frames ? total / frames : 0;
    service.release();
    std::filesystem::remove(caFile);
}

}  // namespace

BENCHMARK(BM_TitleFramesAgainstTheService)
    ->ArgName("healthy0_down1_held2")
    ->Arg(Healthy)
    ->Arg(Down)
    ->Arg(Held)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
