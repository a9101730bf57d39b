#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "game/GameRoot.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/backend/headless/RecordingSound.h"
#include "runtime/display/Stage.h"
#include "tests/support/SourceAssets.h"
#include "tests/support/TempDir.h"

// The whole game, headless, on a fresh data directory; scenario lines drive it.
class GameHarness {
  public:
    using SettingsOverride = std::map<std::string, nlohmann::json>;
    // No simulated ad SDK: Play goes straight on.
    static SettingsOverride noAds() {
        return {{"ads.simulation", "unsupported"}, {"secondNetwork.simulation", "unsupported"}};
    }

    explicit GameHarness(game::Components components = game::defaultComponents(),
                         const std::string& name = "game", const SettingsOverride& settings = {},
                         const std::filesystem::path& assets = testsupport::sourceAssets())
        : dataDir_(name) {
        app::Options o;
        o.headless = true;
        o.dataDir = dataDir_.path();
        o.assetsDir = assets;
        o.freshData = true;
        app_ = std::make_unique<app::GameApp>(o, std::move(components));
        for (const auto& [key, value] : settings) app_->platform().settings.set(key, value);
        app_->start();
        runner_ = std::make_unique<app::ScenarioRunner>(*app_, out_);
    }

    // Runs scenario lines separated by newlines; throws on the first failing one.
    void run(const std::string& lines) {
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line))
            if (line.find_first_not_of(" \t") != std::string::npos)
                runner_->run(line.substr(line.find_first_not_of(" \t")));
    }
    // From start-up to the title screen with its set-up done.
    void toTitle() { run("tick 150\ntick 2"); }
    // Play, through the loading screen and a test interstitial if one shows.
    void toRoomChoice() {
        toTitle();
        run("click root.play_btn\ntick");
        auto& stage = app_->stage();
        for (int i = 0; i < 600; ++i) {
            const bool covered =
                stage.getChildByName("loadingAd") || stage.getChildByName("adTransition");
            if (root().currentFrame() == 3 && !covered) break;
            run(stage.getChildByName("testAd") ? "click **.closeAd" : "tick");
        }
        if (root().currentFrame() != 3)
            throw std::runtime_error("Play did not reach the room choice");
    }

    game::GameRoot& root() { return *app_->root(); }
    rt::RecordingSound& sound() { return *app_->recordingSound(); }
    int playing(const std::string& name) {
        int n = 0;
        for (const auto& p : sound().playbacks()) n += (p->sound == name && p->playing());
        return n;
    }
    int started(const std::string& name) {
        int n = 0;
        for (const auto& p : sound().playbacks()) n += p->sound == name;
        return n;
    }
    app::GameApp& app() { return *app_; }

  private:
    testsupport::TempDir dataDir_;  // first, so the app has closed its stores when it goes
    std::ostringstream out_;
    std::unique_ptr<app::GameApp> app_;
    std::unique_ptr<app::ScenarioRunner> runner_;
};
