/*
 * Checks the leave dialog in a running game: the size it works out for itself and the way it
 * reacts to keys and to the app being deactivated. A recorder stands in for the host and notes the
 * sound calls, while listeners note the dialog's events by name.
 */
#include <gtest/gtest.h>

#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "shell/LeaveUi.h"
#include "tests/game/GameHarness.h"

namespace {
using shell::LeaveUi;

// The callbacks capture the recorder and hand out pointers to its flags, so it must outlive the
// dialog. The tests declare it first for that reason.
struct Recorder {
    std::vector<bool> sound;
    bool preloader = false, outside = false;
    shell::LeaveUiHost host(bool withFlags = true) {
        shell::LeaveUiHost h;
        h.activateSound = [this](bool on) { sound.push_back(on); };
        if (withFlags) {
            h.preloaderActive = [this] { return &preloader; };
            h.chartBoostInterstitial = [this] { return &outside; };
        }
        return h;
    }
};

TEST(LeaveUi, SizeKeepsTheDesignAspect) {
    GameHarness g(game::defaultComponents(), "leaveui-size", GameHarness::noAds());
    // A missing side follows from the 1152 by 694 design, with the fraction cut off: 500 * 1152 /
    // 694 = 829.97 gives 829, and 1000 * 694 / 1152 = 602.4 gives 602. Two given sides are taken
    // as they are, even in another aspect.
    struct Case {
        int w, h, wantW, wantH;
    } cases[] = {{0, 0, 1152, 694}, {0, 500, 829, 500}, {1000, 0, 1000, 602}, {600, 300, 600, 300}};
    for (const Case& c : cases) {
        Recorder r;
        auto ui = LeaveUi::create(g.app().platform(), g.app().stage(), r.host(), c.w, c.h);
        EXPECT_EQ(ui->uiWidth(), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(ui->uiHeight(), c.wantH) << c.w << "x" << c.h;
    }
}

TEST(LeaveUi, EventsNameEachFormAndAHostWithoutFlagsIgnoresDeactivation) {
    GameHarness g(game::defaultComponents(), "leaveui-events", GameHarness::noAds());
    rt::Platform& p = g.app().platform();
    Recorder r;
    auto ui = LeaveUi::create(p, g.app().stage(), r.host(false), 0, 500);
    std::vector<std::string> seen;
    for (const char* name : {LeaveUi::EVENT_LEAVE_OPEN, LeaveUi::EVENT_RESUME_OPEN,
                             LeaveUi::EVENT_RESUME_CLOSE, LeaveUi::EVENT_LEAVE_CLOSE})
        ui->addEventListener(
            name, rt::listener(&seen, name, [&seen, name](rt::Event&) { seen.push_back(name); }));
    p.app.deactivated();
    EXPECT_FALSE(ui->parent()) << "no flags on the host: nothing opens";
    p.app.keyPressed(rt::Key::Menu);
    ASSERT_TRUE(ui->parent());
    // Centred on the stage with its own size.
    EXPECT_DOUBLE_EQ(ui->x(), (1280 - 829) / 2.0);
    EXPECT_DOUBLE_EQ(ui->y(), (768 - 500) / 2.0);
    EXPECT_EQ(seen, std::vector<std::string>{"LEAVEUI_LEAVE_OPEN"});
    p.app.keyPressed(rt::Key::Search);
    EXPECT_TRUE(r.sound.empty()) << "Search does nothing";
    // With the dialog open, this key turns the sound off once and does not ask the app to exit.
    p.app.keyPressed(rt::Key::Other);
    EXPECT_EQ(r.sound, std::vector<bool>{false});
    EXPECT_FALSE(p.app.exitRequested());
}

}  // namespace
