// Dialogs are modal: a dim backdrop under each (the leave and resume dialog's own layer, the
// rating dialog's and the privacy panel's dim) takes every press and hover, and a shown test
// ad takes Back and Menu itself.
#include <gtest/gtest.h>

#include <functional>

#include "game/GameRoot.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "shell/AdMobAsV3.h"
#include "shell/ModalBackdrop.h"
#include "shell/PrivacyPolicy.h"
#include "tests/game/GameHarness.h"

namespace {

struct DialogCase {
    const char* name;
    std::function<void(GameHarness&)> open;
    const char* close;  // the dialog's own way out
};

class Backdrop : public ::testing::TestWithParam<DialogCase> {};

TEST_P(Backdrop, SwallowsEveryPressAndHoverUntilTheDialogGoes) {
    const DialogCase& c = GetParam();
    GameHarness g(game::defaultComponents(), "modal");
    g.toTitle();
    g.run("tick 40");
    rt::Stage& stage = g.app().stage();
    // Beside the dialogs' own areas: the language box's lower edge, the music toggle's right
    // side, a corner.
    const rt::Point langBox{100, 742}, music{1248, 70}, corner{10, 10};
    auto* lang = stage.hitTarget(langBox);
    ASSERT_TRUE(lang && g.root().contains(lang));
    auto picker =
        std::dynamic_pointer_cast<rt::Clip>(g.root().need<rt::Clip>("lang_box")->getChildAt(0));
    ASSERT_TRUE(picker);
    c.open(g);
    g.run("tick");
    for (rt::Point p : {langBox, music, corner})
        EXPECT_FALSE(g.root().contains(stage.hitTarget(p))) << p.x << "," << p.y;
    // Hovered or pressed, the language box below would open its list and the toggle would
    // turn the music off.
    g.run("move 100 742\ndown 100 742\nup 100 742\ntick 20\nclick 1248 70\ntick 20");
    EXPECT_EQ(picker->currentFrame(), 1) << "the picker stays closed";
    EXPECT_EQ(g.root().music_mc()->currentFrame(), 1);
    g.run(c.close);
    g.run("tick");
    EXPECT_EQ(stage.getChildByName(shell::ModalBackdrop::kName), nullptr) << "gone with it";
    g.run("move 100 742\ndown 100 742\nup 100 742\ntick 20");
    EXPECT_EQ(picker->currentFrame(), 2) << "the game takes presses again";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, Backdrop,
    ::testing::Values(DialogCase{"leave", [](GameHarness& g) { g.run("key back"); },
                                 "click stage.leaveui.leave_ui.leaveui_no"},
                      DialogCase{"resume", [](GameHarness& g) { g.run("deactivate\nactivate"); },
                                 "click stage.leaveui.resume_ui"},
                      DialogCase{"rating",
                                 [](GameHarness& g) { g.root().ratingPrompt->showRatingDialog(); },
                                 "click **.later_btn"},
                      DialogCase{"privacy",
                                 [](GameHarness& g) {
                                     shell::PrivacyPolicy::INS(g.app().platform(), g.app().stage())
                                         ->show(g.root());
                                 },
                                 "click **.btnClose"}),
    [](const auto& p) { return std::string(p.param.name); });

struct AdKeyCase {
    const char* name;
    const char* key;
    bool showScreen;  // the second network's ad of the show screen, else the one before play
};

class AdKeys : public ::testing::TestWithParam<AdKeyCase> {};

// A shown ad's activity takes Back and Menu: the ad closes as by its close button, and the
// game behind it neither opens the leave dialog nor exits.
TEST_P(AdKeys, CloseTheAdAndOpenNoDialog) {
    const AdKeyCase& c = GetParam();
    shell::AdMobAsV3::interstialShowedUp = 0;
    GameHarness g(game::defaultComponents(), "adkeys");
    rt::Stage& stage = g.app().stage();
    if (c.showScreen) {
        g.toRoomChoice();
        g.run("click root.元件576_65.personSelect_mc1\ntick 32\nclick root.show_btn\ntick 24");
    } else {
        g.toTitle();
        g.run("wait 3000\nclick root.play_btn\nwait 3100");
    }
    ASSERT_NE(stage.getChildByName("testAd"), nullptr);
    g.run(std::string("key ") + c.key + "\ntick");
    EXPECT_EQ(stage.getChildByName("testAd"), nullptr);
    EXPECT_EQ(g.root().leaveui->state()["visible"], false);
    EXPECT_FALSE(g.app().platform().app.exitRequested());
    if (c.showScreen) {
        EXPECT_FALSE(g.root().chartBoostInterstitial) << "closed, as the network tells";
    } else {
        EXPECT_EQ(g.root().currentFrame(), 3) << "the dismissal leads on to the room choice";
    }
    g.run("key back");
    EXPECT_EQ(g.root().leaveui->state()["visible"], true) << "without an ad, Back asks again";
    shell::AdMobAsV3::interstialShowedUp = 0;
}

INSTANTIATE_TEST_SUITE_P(Ads, AdKeys,
                         ::testing::Values(AdKeyCase{"backBeforePlay", "back", false},
                                           AdKeyCase{"menuBeforePlay", "menu", false},
                                           AdKeyCase{"backOnTheShowScreen", "back", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
