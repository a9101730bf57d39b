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
    // Still screens, so that only the press changes what is drawn (the tone stays).
    auto settings = GameHarness::noAds();
    settings["display.reduceMotion"] = true;
    GameHarness g(game::defaultComponents(), "press", settings);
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

namespace {

struct Screen {
    const char* name;
    const char* reach;  // scenario lines from the room choice
};

const Screen kScreens[] = {
    {"title", ""},
    {"roomChoice", "tick 30"},
    {"room", "tick 20\nclick **.personSelect_mc3\ntick 60"},
    {"show", "tick 20\nclick **.personSelect_mc3\ntick 60\nclick root.show_btn\ntick 40"},
};

GameHarness::SettingsOverride withMotion(bool reduce) {
    auto s = GameHarness::noAds();
    s["display.reduceMotion"] = reduce;
    return s;
}

TEST(ReduceMotion, TwoFramesSecondsApartAreTheSameOnlyWithIt) {
    for (const bool reduce : {false, true}) {
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(screen.name) + (reduce ? " reduced" : " moving"));
            GameHarness g(game::defaultComponents(), "motion", withMotion(reduce));
            if (std::string(screen.name) == "title")
                g.toTitle();
            else
                g.toRoomChoice();
            g.run(std::string(screen.reach) + "\nmove 5 760\nwait 3000");
            const auto first = frame(g);
            g.run("wait 2000");
            if (reduce)
                EXPECT_EQ(frame(g), first);
            else
                EXPECT_NE(frame(g), first);
        }
    }
}

TEST(MotionSounds, LandingAndCelebrationPlayOnlyWithTheMusicOn) {
    for (const bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        GameHarness g(game::defaultComponents(), "sounds", GameHarness::noAds());
        g.toTitle();
        if (!musicOn) g.run("click root.music_mc");
        g.toRoomChoice();
        g.run(
            "tick 20\nclick **.personSelect_mc3\ntick 60\nclick root.wp3.ctrl_mc9\ntick 40\n"
            "click root.wp_mc3.客厅按钮植物_599.p21\ntick 20\nclick root.show_btn\ntick 40");
        EXPECT_EQ(g.started("fxSparkle"), musicOn ? 1 : 0);
        EXPECT_EQ(g.started("fxCheer"), musicOn ? 1 : 0);
        // They stop with the rest of the sounds.
        g.root().activateSound(false);
        EXPECT_EQ(g.playing("fxCheer"), 0);
    }
}

}  // namespace
