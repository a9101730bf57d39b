// A language change in a game that has been played for a while: every screen visit
// registers its label fields again, so the change must cost the same after 100 play loops
// as after one. And a first pick of a language in a fresh process (its fonts not found nor
// loaded yet, no glyph cached), with the frame that shows it presented.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "bench/SpawnSelf.h"
#include "localization/TranslateClass.h"
#include "runtime/backend/headless/HeadlessBackend.h"

namespace {

// Title -> room choice -> decoration -> show -> replay -> title.
constexpr const char* kPlayLoop =
    "click root.play_btn\ntick 16\nclick **.personSelect_mc7\ntick 36\nclick root.show_btn\n"
    "tick 22\nclick root.btn_mc.replay_btn\ntick 18";

struct PlayedGame {
    explicit PlayedGame(int loops, bool present = false) {
        app::Options o;
        o.headless = true;
        o.dataDir = std::filesystem::temp_directory_path() /
                    ("nestorine-langchange-" + std::to_string(::getpid()));
        o.assetsDir = std::filesystem::path(NEST_SOURCE_DIR) / "assets";
        o.settingsFile =
            std::filesystem::path(NEST_SOURCE_DIR) / "tests/scenarios/settings/no_ads.json";
        o.freshData = true;
        o.present = present;
        app = std::make_unique<app::GameApp>(o);
        app->start();
        runner = std::make_unique<app::ScenarioRunner>(*app, out);
        run("tick 150\ntick 2");
        for (int i = 0; i < loops; ++i) run(kPlayLoop);
        catalogue = loc::TranslateClass::instance.lock();
    }
    void run(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string l; std::getline(in, l);) runner->run(l);
    }
    std::shared_ptr<loc::LocLanguage> language(const std::string& icon) const {
        for (const auto& l : catalogue->languages())
            if (l->iconLabel == icon) return l;
        return nullptr;
    }
    std::ostringstream out;
    std::unique_ptr<app::GameApp> app;
    std::unique_ptr<app::ScenarioRunner> runner;
    std::shared_ptr<loc::TranslateClass> catalogue;
};

// Back and forth between two languages fitted before: what the change itself costs.
void changeAfterPlayLoops(benchmark::State& state) {
    PlayedGame game(static_cast<int>(state.range(0)));
    const auto de = game.language("de"), en = game.language("en_uk");
    game.catalogue->pick(de);
    game.catalogue->pick(en);
    bool flip = false;
    for (auto _ : state) game.catalogue->pick((flip = !flip) ? de : en);
    state.counters["registered"] = static_cast<double>(game.catalogue->keyedFields().size() +
                                                       game.catalogue->areaFields().size());
}

double clockMs(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Child: on the title of a fresh process, picks the language and presents the next frame;
// prints the wall and main-thread CPU ms of the pick and of pick and frame together.
int probeFirstPick(const std::string& icon) {
    PlayedGame game(0, true);
    const auto lang = game.language(icon);
    if (!lang) return 2;
    const double wall = clockMs(CLOCK_MONOTONIC), cpu = clockMs(CLOCK_THREAD_CPUTIME_ID);
    game.catalogue->pick(lang);
    const double pickWall = clockMs(CLOCK_MONOTONIC) - wall;
    game.app->frame();
    std::printf("%f %f %f\n", pickWall, clockMs(CLOCK_MONOTONIC) - wall,
                clockMs(CLOCK_THREAD_CPUTIME_ID) - cpu);
    std::fflush(stdout);
    std::_Exit(0);  // the figure is the pick, not the teardown
}

std::string probe(const std::string& icon) {
    return bench::spawnSelf({"--first-pick", icon});
}

// A first pick, cold: each run a fresh process; the best run's figures (a shared machine).
void firstPick(benchmark::State& state, const char* icon) {
    double best = 1e9, pick = 0, cpu = 0;
    for (auto _ : state) {
        std::istringstream in(probe(icon));
        double p = 0, w = 0, c = 0;
        if (!(in >> p >> w >> c)) {
            state.SkipWithError("probe failed");
            return;
        }
        state.SetIterationTime(w / 1000);
        if (w < best) best = w, pick = p, cpu = c;
    }
    state.counters["pick_and_frame_ms"] = best;
    state.counters["pick_ms"] = pick;
    state.counters["main_cpu_ms"] = cpu;
}

}  // namespace

BENCHMARK(changeAfterPlayLoops)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
#define FIRST_PICK(icon)                      \
    BENCHMARK_CAPTURE(firstPick, icon, #icon) \
        ->Iterations(3)                       \
        ->UseManualTime()                     \
        ->Unit(benchmark::kMillisecond)
FIRST_PICK(ja);
FIRST_PICK(ar);
FIRST_PICK(th);
FIRST_PICK(fr);
FIRST_PICK(hi);
FIRST_PICK(ko);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-pick") == 0) return probeFirstPick(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
