// Scenario scripts on the headless game. Scripts that only run long (many frames) or that
// write files or wait on the network are left out: the scenario tests cover those.
#include <iostream>
#include <sstream>

#include "FuzzSupport.h"
#include "app/GameApp.h"
#include "app/NumberArgs.h"
#include "app/ScenarioRunner.h"

namespace {

constexpr double kMaxFrames = 30, kMaxWaitMs = 1000;

// The runner's own reading of a line: '#' starts a comment, words split on single spaces.
bool quick(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in2(line);
        std::vector<std::string> words;
        for (std::string w; std::getline(in2, w, ' ');)
            if (!w.empty()) words.push_back(w);
        if (words.empty()) continue;
        const std::string& cmd = words[0];
        const std::string arg = words.size() > 1 ? words[1] : "";
        if (cmd == "screenshot" || cmd == "dump" || cmd == "net") return false;
        const double limit = cmd == "tick" ? kMaxFrames : cmd == "wait" ? kMaxWaitMs : -1;
        if (limit < 0 || arg.empty()) continue;
        char* end = nullptr;
        const double v = std::strtod(arg.c_str(), &end);
        if (!(v <= limit)) return false;
    }
    return true;
}

std::unique_ptr<app::GameApp> makeGame() {
    app::Options o;
    o.headless = true;
    o.dataDir = fuzz::scratch() / "game";
    o.freshData = true;
    o.assetsDir = std::filesystem::path(NEST_SOURCE_DIR) / "assets";
    o.settingsFile =
        std::filesystem::path(NEST_SOURCE_DIR) / "tests/scenarios/settings/no_ads.json";
    auto game = std::make_unique<app::GameApp>(o);
    game->start();
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(fuzz::text(data, size));
    if (!quick(script)) return 0;
    // One game for all inputs, as a tester's session; a new one once a script left it.
    static std::unique_ptr<app::GameApp> game;
    if (!game || game->appEvents().exitRequested()) {
        game.reset();
        game = makeGame();
    }
    const auto file = fuzz::scratch() / "script.txt";
    fuzz::writeFile(file, script);
    std::ostringstream err;
    auto* saved = std::cerr.rdbuf(err.rdbuf());
    std::ostringstream out;
    app::ScenarioRunner runner(*game, out);
    const int code = runner.runFile(file);
    std::cerr.rdbuf(saved);
    FUZZ_CHECK(code == 0 || code == 1);
    return 0;
}
