// A language change in a game that has been played for a while: every screen visit
// registers its label fields again, so the change must cost the same after 100 play loops
// as after one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "localization/TranslateClass.h"

namespace {

// Title -> room choice -> decoration -> show -> replay -> title.
constexpr const char* kPlayLoop =
    "click root.play_btn\ntick 16\nclick **.personSelect_mc7\ntick 36\nclick root.show_btn\n"
    "tick 22\nclick root.btn_mc.replay_btn\ntick 18";

struct PlayedGame {
    explicit PlayedGame(int loops) {
        app::Options o;
        o.headless = true;
        o.dataDir = std::filesystem::temp_directory_path() /
                    ("nestorine-langchange-" + std::to_string(::getpid()));
        o.assetsDir = std::filesystem::path(NEST_SOURCE_DIR) / "assets";
        o.settingsFile =
            std::filesystem::path(NEST_SOURCE_DIR) / "tests/scenarios/settings/no_ads.json";
        o.freshData = true;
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

}  // namespace

BENCHMARK(changeAfterPlayLoops)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
