// The game as benchmarks drive it: headless, on a fresh data folder of its own, moved along
// by scenario lines.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "runtime/app/Platform.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace bench {

// Builds and starts a game, then steps it by script lines through run or by painted frames through
// frame.
struct BenchGame {
    enum class Ads { Off, On };

    explicit BenchGame(const std::string& name, Ads ads = Ads::Off,
                       const std::map<std::string, nlohmann::json>& settings = {}, int scale = 1) {
        app::Options o;
        o.headless = true;
        // The process id keeps benchmarks running at the same time out of each other's folder.
        o.dataDir = std::filesystem::temp_directory_path() /
                    ("nestorine-" + name + "-" + std::to_string(::getpid()));
        o.assetsDir = std::filesystem::path(NEST_SOURCE_DIR) / "assets";
        o.freshData = true;
        o.scale = scale;
        app = std::make_unique<app::GameApp>(o);
        // Frames of the screens themselves: no simulated ad stands between them.
        if (ads == Ads::Off)
            for (const char* sdk : {"ads.simulation", "secondNetwork.simulation"})
                app->platform().settings.set(sdk, "unsupported");
        // Applied after the ad settings, so a caller's value for the same key wins, and before
        // start(), so the game starts with them.
        for (const auto& [key, value] : settings) app->platform().settings.set(key, value);
        app->start();
        runner = std::make_unique<app::ScenarioRunner>(*app, out);
    }
    void run(const std::string& lines) {
        std::istringstream in(lines);
        // Empty lines are skipped because the runner needs a command word.
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) runner->run(l);
    }
    rt::Renderer& renderer() { return app->headless()->renderer(); }
    // The present option stays off here, so the painting is done explicitly.
    void frame() {
        app->frame();
        renderer().render(app->stage());
    }

    // The runner keeps references to out and app, so it must stay declared last and be destroyed
    // first.
    std::ostringstream out;
    std::unique_ptr<app::GameApp> app;
    std::unique_ptr<app::ScenarioRunner> runner;
};

}  // namespace bench
