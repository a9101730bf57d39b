// The plan of what a renderer can rasterise ahead, in the order it matters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/library/Library.h"
#include "runtime/library/ReachableDrawings.h"
#include "runtime/render/Drawing.h"

namespace fs = std::filesystem;

namespace {

// Copies of the plan's fields, so a test can read them after the library that made the plan is
// gone.
struct Planned {
    std::string id;
    bool animated, inBetween;
};

class ReachableDrawings : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("nest-reach-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "symbols");
        fs::create_directories(dir / "art");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Takes the symbols as JSON and plans from the symbol "Root". Each planned item is loaded to
    // learn its id, so the drawings it names have to be written with art() first.
    std::vector<Planned> plan(const std::string& symbols) {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the library reads it.
        std::ofstream(dir / "symbols" / "scene.json") << symbols;
        rt::Library lib(dir);
        lib.loadSymbols();
        std::vector<Planned> out;
        for (rt::PlanItem& a : rt::reachableDrawings(lib, "Root")) {
            const std::string id = a.load()->id();
            out.push_back({id, a.animated, a.inBetween});
        }
        return out;
    }
    void art(const std::string& id) {
        std::ofstream(dir / "art" / (id + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    }
    fs::path dir;
};

TEST_F(ReachableDrawings, AFrameShowsWhatItAlwaysShowsBeforeWhatItsClipsShowOnSomeFrames) {
    for (const char* id : {"title", "choice_a", "choice_b", "base", "later"}) art(id);
    // Frame 2 holds a slot showing one of two choices by its frame, then a room whose base
    // always shows; frame 3 comes after all of frame 2.
    const auto items = plan(R"({
      "Root": {"frames": 3, "children": [
        {"art": "title", "frames": 1},
        {"clip": "Slot", "name": "slot", "frames": 2},
        {"clip": "Room", "name": "room", "frames": 2},
        {"art": "later", "frames": 3}]},
      "Slot": {"frames": 3, "children": [{"art": "choice_a", "frames": 1},
                                         {"art": "choice_b", "frames": 2}]},
      "Room": {"children": [{"art": "base"}]}})");
    std::vector<std::string> ids;
    for (const Planned& p : items) ids.push_back(p.id);
    // Slot is listed before Room, yet base comes before both choices: Room shows it on every
    // frame, while the choices take turns. Frame order still comes first, so title leads and later
    // ends the list.
    EXPECT_EQ(ids, (std::vector<std::string>{"title", "base", "choice_a", "choice_b", "later"}));
}

TEST_F(ReachableDrawings, OnlyAChangingScaleMakesADrawingAnimated) {
    for (const char* id : {"slider", "grower"}) art(id);
    const auto items = plan(R"({
      "Root": {"frames": 4, "children": [
        {"art": "slider", "frames": [1, 4], "keys": [{"f": 1, "x": 0}, {"f": 4, "x": 300}]},
        {"art": "grower", "frames": [1, 4], "keys": [{"f": 1, "scale": 0.5}, {"f": 4, "scale": 1}]}
      ]}})");
    int sliders = 0, growersBetween = 0;
    for (const Planned& p : items) {
        if (p.id == "slider") {
            ++sliders;  // every frame of the move, each drawn from the still raster
            EXPECT_FALSE(p.animated);
            EXPECT_FALSE(p.inBetween);
        } else {
            EXPECT_TRUE(p.animated);
            // Adds 1 for each item flagged as lying between keys.
            growersBetween += p.inBetween;
        }
    }
    // The slider moves over frames 1 to 4 and is planned once for each.
    EXPECT_EQ(sliders, 4);
    // The grower has keys on frames 1 and 4, so only frames 2 and 3 count as in between, though
    // all its items are animated.
    EXPECT_EQ(growersBetween, 2);
}

}  // namespace
