// What the player sees answer a touch and what moves on each screen: all of it drawn by the
// renderer, none of it visible to what code reads of the scene.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/GameRoot.h"
#include "runtime/display/Stage.h"
#include "tests/game/GameHarness.h"

namespace {

std::vector<std::uint8_t> frame(GameHarness& g) {
    auto& r = g.app().headless()->renderer();
    r.render(g.app().stage());
    const std::uint8_t* p = r.pixels();
    return {p, p + static_cast<std::size_t>(r.stride()) * r.pixelHeight()};
}

// What `get` and the dump read of a node, as one text.
std::string readable(GameHarness& g, const std::string& path) {
    std::string s;
    for (const char* prop : {"x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "width",
                             "height", "numChildren", "filters", "bounds", "currentFrame"}) {
        std::ostringstream out;
        app::ScenarioRunner(g.app(), out).run(std::string("get ") + path + " " + prop);
        s += out.str();
    }
    return s;
}

TEST(PressFeedback, ShowsWhileDownAndLeavesNothingBehind) {
    GameHarness g(game::defaultComponents(), "press", GameHarness::noAds());
    g.toTitle();
    g.run("tick 40");
    const auto before = frame(g);
    const std::string props = readable(g, "root.music_mc");
    g.run("down root.music_mc\ntick 3");
    const auto down = frame(g);
    EXPECT_NE(down, before);
    EXPECT_EQ(readable(g, "root.music_mc"), props);
    // The toggle's own frame changes on the click; the look of the press is gone after it.
    g.run("up root.music_mc\ntick 10\nclick root.music_mc\nmove 20 300\ntick 10");
    EXPECT_EQ(frame(g), before);
    EXPECT_EQ(readable(g, "root.music_mc"), props);
}

}  // namespace
