#include <gtest/gtest.h>

#include <set>

#include "app/Monkey.h"
#include "runtime/util/Guard.h"
#include "tests/game/GameHarness.h"

namespace {

struct Played {
    std::vector<std::string> script;
    nlohmann::json state;
    std::string blocked;
};

nlohmann::json stateOf(GameHarness& g) {
    return {{"frame", g.root().currentFrame()}, {"fields", g.root().fieldsJson()}};
}

Played play(unsigned seed, long frames) {
    GameHarness g;
    std::ostringstream out;
    app::ScenarioRunner runner(g.app(), out);
    app::Monkey monkey(g.app(), runner, seed);
    monkey.run(frames);
    Played p{monkey.script(), stateOf(g), {}};
    p.blocked = monkey.reachPlay();
    return p;
}

}  // namespace

// A failing seed is only worth its number if it plays the same again and its script, run as
// scenario lines, lands where the seed did.
TEST(Monkey, ASeedIsAScriptThatReplaysToTheSameStateAndPlayStaysReachable) {
    const Played first = play(7, 600);
    EXPECT_EQ(play(7, 600).script, first.script);
    EXPECT_NE(play(8, 600).script, first.script);
    EXPECT_EQ(first.blocked, "");

    GameHarness g;
    std::ostringstream out;
    app::ScenarioRunner runner(g.app(), out);
    for (const std::string& line : first.script) rt::ignoreFailure([&] { runner.run(line); });
    EXPECT_EQ(stateOf(g), first.state);
}

// The memory baseline at frame 1000 means something only once every screen and every room
// has been made (both seeds reach only five screens by then in random play alone, and a
// Play's ad costs too many frames for eight rounds in a plain tour).
TEST(Monkey, TheTourVisitsEveryScreenAndRoomBeforeRandomPlay) {
    for (unsigned seed : {3u, 11u}) {
        GameHarness g;
        std::ostringstream out;
        app::ScenarioRunner runner(g.app(), out);
        app::Monkey monkey(g.app(), runner, seed);
        std::set<int> screens, rooms;
        long allBy = 0;
        monkey.run(app::Monkey::kTourFrames + 100, [&](long frame) {
            screens.insert(g.root().currentFrame());
            if (g.root().currentFrame() == 4) rooms.insert(g.root().personSelectFlag);
            if (!allBy && screens == std::set<int>{1, 2, 3, 4, 5, 7} && rooms.size() == 8)
                allBy = frame;
        });
        EXPECT_GT(allBy, 0) << "seed " << seed;
        EXPECT_LE(allBy, app::Monkey::kTourFrames) << "seed " << seed;
    }
}
