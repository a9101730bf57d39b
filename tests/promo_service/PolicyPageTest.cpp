#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "LiveService.h"
#include "runtime/storage/LengthPrefixedFile.h"
#include "runtime/util/DebugLog.h"
#include "shell/PrivacyPolicy.h"
#include "tests/game/GameHarness.h"

namespace {

// The game's own panel, pointed at the reference service by its default address (https on
// the promotion host), shows the service's page as a policy, not the offline message.
TEST(PolicyPage, TheServicePageShowsInThePanelAndIsCached) {
    LiveService live("policy-page");
    GameHarness g(game::defaultComponents(), "policy-page", live.settings);

    auto panel = shell::PrivacyPolicy::existing();
    ASSERT_TRUE(panel);
    for (int i = 0; i < 500 && !panel->state()["policy"].get<bool>(); ++i) {
        g.run("tick");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto st = panel->state();
    ASSERT_TRUE(st["policy"].get<bool>()) << st["text"];
    const std::string text = st["text"];
    EXPECT_NE(text.find("How long we keep it"), std::string::npos);
    EXPECT_EQ(text.find("<a"), std::string::npos) << "markup does not reach the text";
    const auto cached = rt::LengthPrefixedFile::read(panel->cachePath());
    ASSERT_TRUE(cached);
    EXPECT_GE(cached->size(), shell::PrivacyPolicy::MIN_TEXT_LEN);
    EXPECT_LE(cached->size(), rt::LengthPrefixedFile::maxBytes);
    bool served = false;
    for (const auto& r : live.service.requests())
        served |= r.scheme == "https" && r.path == "/privacypolicy-apps.html";
    EXPECT_TRUE(served);
}

// The whole game against the reference service: the scenario script from cold start to a
// saved picture and back to the title, and not one error in the debug log.
TEST(WholeGame, ColdStartToSavedPictureAndBackAgainstTheServiceLogsNoError) {
    LiveService live("whole-game");
    rt::DebugLog::clear();
    GameHarness g(game::defaultComponents(), "whole-game", live.settings);
    std::ifstream script(std::filesystem::path(NEST_SOURCE_DIR) / "tests/scenarios/whole_game.txt");
    std::string line;
    while (std::getline(script, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("dump ", 0) == 0) continue;
        if (line.rfind("tick", 0) == 0) g.run("net");
        g.run(line);
    }
    EXPECT_EQ(g.root().currentFrame(), 2);
    for (const auto& l : rt::DebugLog::lines()) EXPECT_EQ(l.find("[error"), std::string::npos) << l;
    bool asked = false;
    for (const auto& r : live.service.requests()) asked |= r.path == "/index.php";
    EXPECT_TRUE(asked) << "the promotion client spoke to the service";
}

}  // namespace
