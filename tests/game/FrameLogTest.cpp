// The frame log is read by outside measurement: its layout is a contract.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "tests/support/SourceAssets.h"
#include "tests/support/TempDir.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error, so a missing log shows up as a
// wrong line count in the caller.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// std::stod throws on text that does not start with a number, so this takes data rows only; the
// caller skips the two header lines.
std::vector<double> fields(const std::string& line) {
    std::vector<double> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) out.push_back(std::stod(f));
    return out;
}

TEST(FrameLog, OneLinePerFrameAndPresentPaintsWhatAWindowWould) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "presented" : "not presented");
        testsupport::TempDir dir("framelog");
        app::Options o;
        o.headless = true;
        o.dataDir = dir / "data";
        o.assetsDir = testsupport::sourceAssets();
        o.freshData = true;
        o.scale = 2;
        o.present = present;
        o.frameLog = dir / "frames.csv";
        {
            // The inner block ends the runner and the game before the log is read back, so the
            // rows are checked only after the app has gone.
            app::GameApp game(o);
            game.start();
            std::ostringstream out;
            app::ScenarioRunner runner(game, out);
            runner.run("tick 10");
            runner.run("move 640 384");
            runner.run("tick 2");
        }
        const auto lines = linesOf(dir / "frames.csv");
        // Two header lines, then 10 + 2 ticks; the move between them adds no row. Being an ASSERT,
        // it also guards the indexing below.
        ASSERT_EQ(lines.size(), 2u + 12u);
        EXPECT_EQ(lines[0], "# compositor cpu");
        EXPECT_EQ(lines[1], "frame,wall_ms,main_cpu_ms,process_cpu_ms,rasters,damaged_px,rss_mb");
        for (std::size_t i = 2; i < lines.size(); ++i) {
            const auto f = fields(lines[i]);
            ASSERT_EQ(f.size(), 7u) << lines[i];
            // Frames count from 1: the first data row is lines[2], so i = 2 expects 1.
            EXPECT_EQ(f[0], double(i - 1));
            EXPECT_GT(f[1], 0);
            // The slack is 0.5 ms: 3.4 against 3.0 passes, 3.6 does not.
            EXPECT_LE(f[2], f[3] + 0.5) << "main-thread CPU is part of process CPU";
            EXPECT_GT(f[6], 10) << "resident MB";
            if (!present) {
                EXPECT_EQ(f[5], 0) << "nothing is painted unless presented";
            }
        }
        if (present) {
            // The first frame paints the whole 2x screen and rasterises what it shows.
            const auto first = fields(lines[2]);
            // At scale 2 the 1280 x 768 stage is 2560 x 1536, or 3,932,160 pixels.
            EXPECT_EQ(first[5], 2560.0 * 1536.0);
            EXPECT_GT(first[4], 0);
        }
    }
}

// The log's parent folder is never created, and the constructor itself has to throw, before any
// start().
TEST(FrameLog, AnUnwritableFileIsRefusedAtStart) {
    testsupport::TempDir dir("framelog-bad");
    app::Options o;
    o.headless = true;
    o.dataDir = dir / "data";
    o.assetsDir = testsupport::sourceAssets();
    o.frameLog = dir / "no-such-folder" / "frames.csv";
    EXPECT_THROW(app::GameApp game(o), std::runtime_error);
}

}  // namespace
