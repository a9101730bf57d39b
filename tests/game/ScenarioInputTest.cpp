// Scenario scripts are typed by people: malformed numbers, absurd counts and unreadable
// files fail the run with a message instead of running for hours or nothing at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/game/GameHarness.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(ScenarioInput, MalformedOrAbsurdNumbersAreRefusedWithTheReason) {
    GameHarness game({}, "scenario-numbers");
    // Each row holds a script line and a fragment that must occur in the refusal. Rows that only
    // say "out of range" leave the bounds open. 2147483647 still fits a 32-bit int and
    // 99999999999999999999 overflows 64 bits, yet both must be reported as a range error.
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"tick -5", "tick: '-5' is out of range 0 to 2592000"},
        {"tick 1.9", "tick: '1.9' is not a whole number"},
        {"tick 5abc", "tick: '5abc' is not a whole number"},
        {"tick 2147483647", "out of range"},
        {"tick 99999999999999999999", "out of range"},
        {"wait 1e12", "wait: '1e12' is out of range"},
        {"wait inf", "wait: 'inf' is out of range"},
        {"wait nan", "wait: 'nan' is not a number"},
        {"wait -1", "out of range"},
        {"wait 10ms", "wait: '10ms' is not a number"},
        {"move 1e300 5", "move x: '1e300' is out of range"},
        {"down 5 y", "down y: 'y' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            game.run(c.line);
            // Reached only when the line was accepted. The failure is recorded and the loop goes
            // on, so one bad row does not hide the others.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Zero is a valid count and a valid wait. Fractions are refused for tick but allowed for wait
    // and move.
    EXPECT_NO_THROW(game.run("tick 0\ntick 2\nwait 0\nwait 66.5\nmove 10 20.5"));
}

TEST(ScenarioInput, AScriptThatCannotBeReadFailsTheRunAndAnErrorNamesItsLine) {
    GameHarness game({}, "scenario-files");
    const testsupport::TempDir tmp("scripts");
    const fs::path& dir = tmp.path();
    fs::create_directories(dir / "folder.txt");
    // Opening a pipe that has no writer would normally block, so the runner has to turn it down by
    // its file type.
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0644), 0);
    std::ofstream(dir / "bad.txt") << "# numbers\ntick 2\ntick 5abc\ntick 1\n";
    std::ofstream(dir / "good.txt") << "tick 2 # comment\n\nwait 100\n";
    std::ostringstream out, err;
    // The stream buffer is swapped back before the first expectation, so failures print normally
    // and std::cerr never outlives its borrowed buffer.
    auto* saved = std::cerr.rdbuf(err.rdbuf());
    app::ScenarioRunner runner(game.app(), out);
    const int folder = runner.runFile(dir / "folder.txt");
    const int fifo = runner.runFile(dir / "fifo.txt");
    const int missing = runner.runFile(dir / "missing.txt");
    const int bad = runner.runFile(dir / "bad.txt");
    const int good = runner.runFile(dir / "good.txt");
    std::cerr.rdbuf(saved);
    fs::remove_all(dir);
    EXPECT_EQ(folder, 1);
    EXPECT_EQ(fifo, 1);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(good, 0) << err.str();
    // The comment line counts too: "tick 5abc" is the third line of the file.
    EXPECT_NE(err.str().find("bad.txt:3: tick 5abc"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("folder.txt\": not a regular file"), std::string::npos) << err.str();
}

}  // namespace
