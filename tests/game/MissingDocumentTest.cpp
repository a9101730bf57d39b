// A translation document missing from the installation costs that language its own words,
// never the game: the log names the file, the language shows English, play goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "runtime/util/DebugLog.h"

namespace fs = std::filesystem;

namespace {

// Builds an asset folder of links to the real one, leaves out the German document, and plays from
// the preloader into a room with German chosen.
TEST(MissingDocument, TheLanguageShowsEnglishAndTheGamePlaysThrough) {
    const fs::path real = fs::path(NEST_SOURCE_DIR) / "assets";
    // The process id keeps test processes running side by side out of each other's folder.
    // Clearing it first matters because create_symlink fails on a name that already exists.
    const fs::path dir = fs::temp_directory_path() / ("nest-nodoc-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The shipped assets, but for one document.
    const fs::path assets = dir / "assets";
    // documents has to be a real folder: a link to the whole of it would bring the left-out file
    // back.
    fs::create_directories(assets / "documents");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "documents")
            fs::create_symlink(e.path(), assets / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "documents"))
        if (e.path().filename() != "TranslateClass_DE.txt")
            fs::create_symlink(e.path(), assets / "documents" / e.path().filename());

    // The log is shared by the process, so older lines must go before the search at the end.
    rt::DebugLog::clear();
    app::Options o;
    o.headless = true;
    o.dataDir = dir / "data";
    o.assetsDir = assets;
    o.settingsFile = fs::path(NEST_SOURCE_DIR) / "tests/scenarios/settings/no_ads.json";
    {
        // The inner block ends the runner and then the game before their data folder is deleted.
        app::GameApp game(o);
        game.start();
        std::ostringstream out;
        app::ScenarioRunner runner(game, out);
        for (const char* line :
             {"tick 152", "wait 1000", "expect root.play_btn.txt text PLAY", "move 120 715",
              "tick 2", "click **.lang_de", "expect root.play_btn.txt text PLAY", "tick",
              "click root.play_btn", "tick 16", "click **.personSelect_mc7", "tick 36",
              "expect root currentFrame 4"})
            ASSERT_NO_THROW(runner.run(line)) << line;
    }
    // Both texts must stand in one line, so a message that names the file but not the fallback is
    // not enough.
    bool named = false;
    for (const auto& l : rt::DebugLog::lines())
        named = named || (l.find("TranslateClass_DE.txt") != std::string::npos &&
                          l.find("de shows the en_us texts") != std::string::npos);
    EXPECT_TRUE(named) << "a log line names the missing document";
    // Removes the links themselves, not the assets they point to.
    fs::remove_all(dir);
}

}  // namespace
