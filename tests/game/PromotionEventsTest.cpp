#include <gtest/gtest.h>

#include "promo/OrbiVanta.h"
#include "tests/game/GameHarness.h"

namespace {

void promotionEvent(const char* name) {
    promo::OrbiVanta::DISPACHER.dispatchEvent(name);
}

// A game tapped in the more-games overlay, the store, and back: no resume form, the music
// plays again and both flags are clear.
TEST(PromotionEvents, StoreVisitFromTheOverlayBringsNoResumeForm) {
    for (const char* tap : {promo::OrbiVanta::MOREAPPS_CLICKED, promo::OrbiVanta::BANNER_CLICKED}) {
        GameHarness g(game::defaultComponents(), "promo-tap", GameHarness::noAds());
        g.toTitle();
        promotionEvent(tap);
        EXPECT_EQ(g.playing("bg_sound"), 0) << tap;
        EXPECT_TRUE(g.root().OrbiVantaOutClick);
        g.run("deactivate");
        EXPECT_FALSE(g.root().leaveui->resumeOn()) << tap;
        EXPECT_FALSE(g.root().chartBoostInterstitial) << "the deactivation used the flag up";
        g.run("activate");
        EXPECT_EQ(g.playing("bg_sound"), 1) << tap;
        EXPECT_FALSE(g.root().OrbiVantaOutClick);
        // The activation handler ran once: a later return changes nothing.
        g.run("key other\ndeactivate\nactivate");
        EXPECT_TRUE(g.root().leaveui->resumeOn()) << "the next deactivation brings the form";
        EXPECT_EQ(g.playing("bg_sound"), 0);
    }
}

// A promotion tap inside the resume form: the form stays, the music waits for its tap.
TEST(PromotionEvents, TapInsideTheResumeFormLeavesTheMusicOffUntilTheResume) {
    GameHarness g(game::defaultComponents(), "promo-resume", GameHarness::noAds());
    g.toTitle();
    g.run("deactivate\nactivate");
    ASSERT_TRUE(g.root().leaveui->resumeOn());
    promotionEvent(promo::OrbiVanta::BANNER_CLICKED);
    g.run("deactivate");
    EXPECT_TRUE(g.root().leaveui->resumeOn());
    EXPECT_FALSE(g.root().chartBoostInterstitial);
    g.run("activate");
    EXPECT_EQ(g.playing("bg_sound"), 0) << "behind the resume form";
    EXPECT_FALSE(g.root().OrbiVantaOutClick);
    g.run("click stage.leaveui.resume_ui");
    EXPECT_EQ(g.playing("bg_sound"), 1);
}

// Closing the overlay instead turns the music back on and shows the ad banner again.
TEST(PromotionEvents, DismissedOverlayTurnsTheMusicBackOn) {
    GameHarness g(game::defaultComponents(), "promo-dismiss", GameHarness::noAds());
    g.toTitle();
    promotionEvent(promo::OrbiVanta::MOREAPPS_CLICKED);
    promotionEvent(promo::OrbiVanta::MOREAPPS_DISMISSED);
    EXPECT_EQ(g.playing("bg_sound"), 1);
    EXPECT_FALSE(g.root().OrbiVantaOutClick);
    promotionEvent(promo::OrbiVanta::MOREAPPS_DISMISSED);
    EXPECT_EQ(g.started("bg_sound"), 2) << "without a tap before, the music is left alone";
}

}  // namespace
