/*
 * Plays the game headless and checks the root's frames, fields and recorded sounds on the way from
 * the preloader (frame 1) over the title (2), the room choice (3) and the chosen room (4) to the
 * show screen (5). Each test builds its own GameHarness, so no state passes between tests.
 * Scenario lines supply time and input and throw when an expect fails; the gtest checks then read
 * the C++ objects directly. Tests that steer ads hand in fakes through withAds and keep a pointer
 * to them, to read their counters and send the outcome events.
 */
#include <gtest/gtest.h>

#include "game/GameRoot.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "tests/game/GameHarness.h"

namespace {

// An ad manager that is supported and whose interstitial ends when the test says so.
class FakeAds : public game::AdManager {
  public:
    bool isSupported() const override { return true; }
    void destroyAd() override { ++destroyed; }
    void setVisibility(bool v) override { visible = v; }
    // Counts only the calls with withScreen true, since the bool adds 1 or 0. It sends no event,
    // so the game goes on waiting until the test dispatches an outcome itself.
    void showInterstitialAd(bool withScreen) override { asked += withScreen; }
    bool adsAllowed() const override { return allowed; }
    nlohmann::json state() const override { return {{"showAds", allowed}}; }
    bool allowed = true;
    int destroyed = 0, asked = 0;
    bool visible = true;
};

// Reports the conditions as met and the version as not yet rated, so neither answer holds the
// dialog back; the counters show how often the game asked.
class FakeRating : public game::RatingPromptApi {
  public:
    void enableInlineStoreView() override { inlineView = true; }
    bool areRatingConditionsMet() override { return true; }
    bool didRateCurrentVersion() override { return false; }
    void showRatingDialog() override { ++shown; }
    void incrementEventCounter() override { ++counted; }
    nlohmann::json counters() const override { return {{"events", counted}}; }
    bool inlineView = false;
    int shown = 0, counted = 0;
};

game::Components withAds(std::shared_ptr<FakeAds> ads,
                         std::shared_ptr<FakeRating> rating = nullptr) {
    game::Components c = game::defaultComponents();
    // The lambda holds its own shared pointer and returns the same object on each call, so the
    // game and the test look at one FakeAds.
    c.makeAdManager = [ads](rt::Stage&, rt::Platform&, const game::AdManagerConfig&) {
        return ads;
    };
    // Without a rating fake the default factory stays in place.
    if (rating)
        c.makeRatingPrompt = [rating](game::GameRoot&, const std::optional<std::string>&) {
            return rating;
        };
    return c;
}

TEST(Preloader, PercentPerTickThenTitleOneTimerTickLater) {
    GameHarness g;
    // One tick is one part in 120: 1/120 gives scaleX 0.00833333 and 0.83%, shown cut down to 0%.
    // After 119 ticks it is 99.17%, shown as 99%.
    g.run("tick\nexpect root.Loader_txt text 0%\nexpect root.loadbar.bar scaleX 0.00833333");
    g.run("tick 118\nexpect root.Loader_txt text 99%");
    g.run(
        "tick\nexpect root.Loader_txt text 100%\nexpect root currentFrame 1\nexpect field "
        "preloaderActive true");
    // The bar is full at tick 120, and 29 ticks later the preloader still stands. The 30th brings
    // the title, 150 ticks in all, the number toTitle() counts on.
    g.run("tick 29\nexpect root currentFrame 1");
    g.run(
        "tick\nexpect root currentFrame 2\nexpect field preloaderActive false\nexpect field "
        "intervalWaitLoadGame true");
}

TEST(Title, SecondEntryCountsAgainResetsStateAndKeepsTheMusic) {
    auto ads = std::make_shared<FakeAds>();
    auto rating = std::make_shared<FakeRating>();
    GameHarness g(withAds(ads, rating));
    g.toTitle();
    EXPECT_EQ(g.root().countPlay, 1);
    EXPECT_EQ(rating->shown, 1);
    EXPECT_EQ(rating->counted, 1);
    EXPECT_EQ(g.playing("bg_sound"), 1);

    // Puts the per-game state out of order, so that the checks below can tell a reset from values
    // that were never touched.
    g.root().personArray[2][1] = 5;
    g.root().zjArr.push_back(std::make_shared<rt::Clip>());
    g.root().gotoAndStop(2);  // leave and come back to the title
    g.root().gotoAndStop("start");
    EXPECT_EQ(g.root().currentFrame(), 2);
    EXPECT_EQ(g.root().countPlay, 1);  // gotoAndStop to the same frame is no new entry
    // Passing through frame 3 makes the return a real entry: countPlay goes from 1 to 2 and the
    // slot arrays and zjArr are reset.
    g.root().gotoAndStop(3);
    g.root().gotoAndStop(2);
    EXPECT_EQ(g.root().countPlay, 2);
    EXPECT_EQ(rating->shown, 2);
    EXPECT_EQ(g.root().personArray, game::GameRoot::initialSlotArrays());
    EXPECT_TRUE(g.root().zjArr.empty());
    // started() also counts playbacks that have ended, so 1 here shows that the music ran on and
    // was not stopped and begun again.
    EXPECT_EQ(g.started("bg_sound"), 1);
    EXPECT_EQ(g.playing("bg_sound"), 1);
}

TEST(Music, ToggleShowsFramesAndSetsVolume) {
    GameHarness g;
    g.toTitle();
    g.run(
        "click root.music_mc\nexpect root.music_mc currentFrame 2\nexpect sound bg_sound "
        "volume=0\nexpect field sf false");
    g.run(
        "click root.music_mc\nexpect root.music_mc currentFrame 1\nexpect sound bg_sound "
        "volume=1\nexpect field sf true");
}

TEST(Music, ActivateSoundRespectsTheToggleAndStopsClicksToo) {
    GameHarness g;
    g.toRoomChoice();
    g.run("click root.元件576_65.personSelect_mc3\ntick 2");
    ASSERT_EQ(g.root().currentFrame(), 4);
    g.root().playClick();
    EXPECT_EQ(g.playing("btnSound"), 1);
    g.root().activateSound(false);
    EXPECT_EQ(g.playing("btnSound"), 0);
    EXPECT_EQ(g.playing("bg_sound"), 0);

    g.run("click root.music_mc");  // toggle off
    g.root().activateSound(true);
    // The call before stopped the music, and with the toggle off activation must not bring it
    // back.
    EXPECT_EQ(g.playing("bg_sound"), 0);
    g.root().playClick();
    EXPECT_EQ(g.playing("btnSound"), 0) << "no click sound while the music toggle is off";

    g.run("click root.music_mc");  // toggle on again: volume back, music restarts on activation
    g.root().activateSound(true);
    EXPECT_EQ(g.playing("bg_sound"), 1);
}

TEST(Music, ActivateSoundDoesNothingOnThePreloader) {
    GameHarness g;
    g.root().activateSound(true);
    g.root().activateSound(false);
    // No tick has run, so the root is still on frame 1; neither call may reach the sound recorder
    // there.
    EXPECT_TRUE(g.sound().calls().empty());
}

TEST(RoomChoice, OnePressDisarmsItsGroup) {
    GameHarness g;
    g.toRoomChoice();
    ASSERT_EQ(g.root().currentFrame(), 3);
    // Both groups are fetched while the room choice is on screen, because the click moves the root
    // to frame 4 and the buttons are examined after that.
    auto group = g.root().need<rt::Clip>("元件576_65");
    auto other = g.root().need<rt::Clip>("元件575_38");
    g.run("click root.元件576_65.personSelect_mc2");
    EXPECT_EQ(g.root().personSelectFlag, 2);
    EXPECT_EQ(g.root().currentFrame(), 4);
    EXPECT_EQ(g.root().need<rt::Clip>("aaa_mc")->currentFrame(), 18);
    for (int n : {1, 3, 4}) {
        auto b = group->need("personSelect_mc" + std::to_string(n));
        EXPECT_FALSE(b->hasEventListener(rt::events::MOUSE_DOWN)) << n;
        // Sending the event straight to the button skips the pointer's hit test, so a handler
        // still attached would run and change personSelectFlag from 2.
        rt::MouseEvent down(rt::events::MOUSE_DOWN, 0, 0);
        b->dispatchEvent(down);
    }
    EXPECT_EQ(g.root().personSelectFlag, 2);
    EXPECT_EQ(g.root().currentFrame(), 4);
    EXPECT_TRUE(other->need("personSelect_mc5")->hasEventListener(rt::events::MOUSE_DOWN));
}

TEST(RoomChoice, TagsHandCursorAndGlow) {
    GameHarness g;
    g.toRoomChoice();
    auto btn = g.root().need<rt::Clip>("元件575_38")->need<rt::Clip>("personSelect_mc7");
    EXPECT_EQ(btn->tag("n"), 7);
    EXPECT_TRUE(btn->buttonMode());
    const rt::Rect b = btn->stageBounds();
    // Aims at the middle of the button's stage bounds, worked out from the layout, so the test
    // holds if the button is moved.
    g.run("move " + std::to_string(b.x + b.w / 2) + " " + std::to_string(b.y + b.h / 2));
    ASSERT_EQ(btn->filters().size(), 1u);
    EXPECT_EQ(btn->filters()[0].color, 0xFFFF00u);
    EXPECT_EQ(btn->filters()[0].blurX, 15);
    g.run("move 2 760");
    EXPECT_TRUE(btn->filters().empty());
}

TEST(Play, WithoutAdsGoesStraightOnAndTheMusicKeepsPlaying) {
    GameHarness g(game::defaultComponents(), "game", GameHarness::noAds());
    g.toTitle();
    // There is no tick between the click and the expect lines: with ads unsupported, frame 3 is
    // reached within the click itself.
    g.run(
        "click root.play_btn\nexpect root currentFrame 3\nexpect sound bg_sound playing\nexpect "
        "field preloaderActive false");
}

TEST(Play, WithAdsWaitsForTheInterstitialEitherWay) {
    // A dismissed ad and one that failed to load must both let the player through, so each outcome
    // gets a new game and a new fake.
    for (const char* outcome : {game::AdManager::SCREEN_DISMISSED, game::AdManager::FAILED_LOAD}) {
        auto ads = std::make_shared<FakeAds>();
        GameHarness g(withAds(ads));
        g.toTitle();
        g.run("click root.play_btn");
        EXPECT_EQ(g.root().currentFrame(), 2) << outcome;
        EXPECT_EQ(ads->asked, 1);
        EXPECT_TRUE(g.root().preloaderActive);
        EXPECT_EQ(g.playing("bg_sound"), 0);
        ads->dispatchEvent(outcome);
        EXPECT_EQ(g.root().currentFrame(), 3) << outcome;
        EXPECT_FALSE(g.root().preloaderActive);
        EXPECT_EQ(g.playing("bg_sound"), 1);
        // Either outcome must remove both listeners; one left behind could start the move to the
        // room choice again on a later ad event.
        EXPECT_FALSE(ads->hasEventListener(game::AdManager::SCREEN_DISMISSED));
        EXPECT_FALSE(ads->hasEventListener(game::AdManager::FAILED_LOAD));
    }
}

TEST(StartUp, ComponentsAreMadeOnceAndTheRatingPromptOnlyWithAds) {
    auto ads = std::make_shared<FakeAds>();
    auto rating = std::make_shared<FakeRating>();
    int made = 0;
    auto c = withAds(ads, rating);
    // Copied before the factory is replaced, so the counting wrapper calls the first factory and
    // not itself.
    auto inner = c.makeAdManager;
    c.makeAdManager = [&made, inner](rt::Stage& s, rt::Platform& p,
                                     const game::AdManagerConfig& config) {
        ++made;
        return inner(s, p, config);
    };
    GameHarness g(c);
    g.root().gotoAndStop(2);
    g.root().gotoAndStop(1);  // frame 1 again: the guards hold, the banner goes
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ads->destroyed, 1);
    EXPECT_TRUE(g.root().ratingPrompt);
    EXPECT_EQ(g.root().initOrbivanta, 1);

    GameHarness plain(game::defaultComponents(), "game", GameHarness::noAds());
    EXPECT_FALSE(plain.root().ratingPrompt);
}

TEST(Random, RangesAreInclusive) {
    GameHarness g;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int v = g.root().randRange(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    // All values lie in 2 to 6, so five different ones mean that both ends were drawn. With even
    // draws, 400 rounds miss a value with a chance of about 5 * 0.8^400, which is next to nothing.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(g.root().randomNumber(4, 4), 4);
    const int bit = g.root().randomNumber();
    EXPECT_TRUE(bit == 0 || bit == 1);
}

TEST(ScreenFlow, ShowAndReplayLeadBackToTheTitle) {
    // The show screen's interstitial would cover the buttons; ad flows have their own tests.
    GameHarness g(game::defaultComponents(), "game", GameHarness::noAds());
    g.toRoomChoice();
    g.run("click root.元件575_38.personSelect_mc6\ntick 32");
    EXPECT_TRUE(g.root().save_mc()->need("person_mc6")->visible());
    EXPECT_FALSE(g.root().save_mc()->need("person_mc1")->visible());
    // The change to the show screen takes 21 ticks: after 20 the root is still on frame 4, and the
    // next tick brings frame 5.
    g.run(
        "click root.show_btn\ntick 20\nexpect root currentFrame 4\ntick\nexpect root currentFrame "
        "5");
    g.run("tick\nclick root.btn_mc.replay_btn\nexpect root currentLabel nullFrame1\ntick 16");
    // The way back takes 17 ticks from the replay click: 16 leave the root on frame 7, one more
    // enters the title.
    g.run(
        "expect root currentFrame 7\ntick\nexpect root currentFrame 2\nexpect root currentLabel "
        "start");
    // The first count came from toTitle(), the second from this return.
    EXPECT_EQ(g.root().countPlay, 2);
}

TEST(ScreenFlow, ClickCatcherLeadsBackToTheRoomChoice) {
    // The show screen's interstitial would cover the buttons; ad flows have their own tests.
    GameHarness g(game::defaultComponents(), "game", GameHarness::noAds());
    g.toRoomChoice();
    // 23 ticks are two more than the 21 the change to frame 5 needs.
    g.run("click root.元件576_65.personSelect_mc1\ntick 32\nclick root.show_btn\ntick 23");
    ASSERT_EQ(g.root().currentFrame(), 5);
    g.run(
        "click root.click_mc2\ntick 15\nexpect root currentFrame 3\nexpect root currentLabel aaa");
}

}  // namespace
