/*
 * Checks the banner side of the ad manager: the choice of units, the backing and strip around a
 * banner, taps, load errors, time in the background and the delayed destroy. Each test creates a
 * manager on the fixture's stage, lets simulated loads finish by waiting, and compares log lines,
 * recorded events and the manager's own state. The last tests cover the timer, which the destroy
 * delay shares with the wait for an interstitial, and so what happens when one meets the other.
 */
#include <cmath>

#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/sdk/AdSdk.h"
#include "runtime/time/RepeatTimer.h"
#include "tests/shell/AdFixture.h"

namespace {
using shell::AdMobAsV3;

TEST_F(AdFixture, TestModeIgnoresTheGivenUnitsOnEitherPlatform) {
    auto android = make(true, true, "ar");
    EXPECT_EQ(android->interstitialId(), AdMobAsV3::TEST_INTERSTITIAL_ANDROID);
    EXPECT_EQ(android->bannerId(), AdMobAsV3::TEST_BANNER_ANDROID);
    EXPECT_EQ(android->rewardId(), AdMobAsV3::TEST_REWARD_ANDROID);
    // The platform follows the device's manufacturer text at the time a manager is made. The
    // change holds for the rest of the test, so the third manager also picks iOS units: "ii" and
    // "ib" instead of "ai" and "ab".
    platform().device.manufacturer = "Maker iOS";
    auto ios = make(true);
    EXPECT_EQ(ios->interstitialId(), AdMobAsV3::TEST_INTERSTITIAL_IOS);
    EXPECT_EQ(ios->bannerId(), AdMobAsV3::TEST_BANNER_IOS);
    EXPECT_EQ(ios->rewardId(), AdMobAsV3::TEST_REWARD_IOS);
    auto given = make(false, true, "ar");
    EXPECT_EQ(given->interstitialId(), "ii");
    EXPECT_EQ(given->bannerId(), "ib");
    EXPECT_EQ(given->rewardId(), "") << "the iOS rewarded unit was not given";
    EXPECT_TRUE(AdMobAsV3::isInit());
}

TEST_F(AdFixture, UnsupportedSdkMakesNoHandlesAndVisibilityOnlyLogs) {
    settings().set("ads.simulation", "unsupported");
    auto m = make();
    EXPECT_FALSE(m->isSupported());
    EXPECT_TRUE(logged("AdMob is not supported on this platform."));
    EXPECT_FALSE(m->interstitial || m->adView);
    m->setVisibility(true);
    EXPECT_TRUE(logged("cant change visibility - do you have an ad loaded?"));
    // With true a show normally puts up a loading screen at once. Here it ends in a single failure
    // event and no screen.
    m->showInterstitialAd(true);
    EXPECT_EQ(count(AdMobAsV3::FAILED_LOAD), 1);
    EXPECT_FALSE(m->loadingMc);
}

// A 50-pixel banner on a screen as high as the stage: 66 units of backing, an 8-unit strip.
TEST_F(AdFixture, BannerBackingAndStripGeometry) {
    struct Case {
        bool top;
        int screenPx;
        double backingY, backingH, stripY, stripH;
    };
    // Sizes scale by stage height over screen height. At 768 pixels that is 1: the backing starts
    // at 768 - 66 = 702 and the strip at 702 - 8 = 694. At 384 pixels it is 2: the backing is 132
    // high and starts at 636, the strip is 16 high and starts at 620. At the top, the strip begins
    // where the backing ends.
    const Case cases[] = {
        {false, 768, 702, 66, 694, 8},
        {true, 768, 0, 66, 66, 8},
        {false, 384, 768 - 132, 132, 768 - 132 - 16, 16},
        {false, 0, 702, 66, 694, 8},  // a screen without a height counts as 1:1
    };
    for (const Case& c : cases) {
        platform().device.screenHeightPx = c.screenPx;
        auto m = make();
        c.top ? m->showAdTop() : m->showAdBottom();
        EXPECT_EQ(m->bannerPosition(), c.top ? "top" : "bottom");
        // The simulated load takes 100 ms. The strip is made only once the banner has arrived, so
        // the checks have to wait for it.
        wait(150);
        ASSERT_TRUE(m->secondBanner()) << c.screenPx;
        // The simulated network's banner is 50 pixels high below 1200-pixel screens.
        EXPECT_DOUBLE_EQ(m->subBanner()->y(), c.backingY) << c.screenPx;
        EXPECT_DOUBLE_EQ(m->subBanner()->rect().h, c.backingH);
        EXPECT_DOUBLE_EQ(m->secondBanner()->y(), c.stripY);
        EXPECT_DOUBLE_EQ(m->secondBanner()->rect().h, c.stripH);
        EXPECT_EQ(m->secondBanner()->fillColor(), 0xF4DE28u);
        EXPECT_TRUE(onStage(m->subBanner()) && onStage(m->secondBanner()));
        m->destroyAd();
        EXPECT_FALSE(onStage(m->subBanner()) || onStage(m->secondBanner()));
        EXPECT_EQ(m->bannerPosition(), "");
    }
}

TEST_F(AdFixture, BannerTapLeavesTheAppAndHidesTheBanner) {
    auto m = make();
    m->showAdTop();
    EXPECT_TRUE(logged("->display ad top..."));
    wait(150);
    EXPECT_TRUE(logged("Banner Received"));
    EXPECT_TRUE(logged("Banner Dimensions: 1280 x 50"));
    // The click has its whole effect before it returns: no time passes between it and the checks
    // on the log, the event and the hidden banner.
    m->adView->click();
    EXPECT_TRUE(logged("Banner Opened"));
    EXPECT_TRUE(logged("Banner Leave Application."));
    EXPECT_EQ(count(AdMobAsV3::LEAVE_APPLICATION), 1);
    EXPECT_FALSE(m->adView->visible());
    EXPECT_FALSE(m->showAds) << "the player is away";
    m->refreshAd();
    EXPECT_TRUE(logged("Refreshing banner ad."));
}

TEST_F(AdFixture, BannerLoadErrorOnlyLogs) {
    settings().set("ads.simulation", "fail");
    auto m = make();
    m->showAdBottom();
    wait(150);
    EXPECT_TRUE(logged("Error receiving banner ad, error code: 3"));
    EXPECT_FALSE(m->secondBanner());
    // The position is set when the show is asked for, not when the banner arrives, so it survives
    // the failed load.
    EXPECT_EQ(m->bannerPosition(), "bottom");
}

TEST_F(AdFixture, NoBannerUnitWarnsAndShowsNothing) {
    // Built directly because make() passes banner units. With no adView made, showAdTop stops at
    // the warning and records no position.
    auto m = std::make_unique<AdMobAsV3>(platform(), stage(), "", "ai");
    EXPECT_FALSE(m->adView);
    m->showAdTop();
    EXPECT_TRUE(logged("[WARNING] no banner Id set in constructor!"));
    EXPECT_EQ(m->bannerPosition(), "");
}

TEST_F(AdFixture, WhileAwayBannersAreNotShown) {
    auto m = make();
    g.run("deactivate");
    EXPECT_FALSE(m->showAds);
    EXPECT_TRUE(m->deactivateMode);
    m->showAdBottom();
    EXPECT_EQ(m->bannerPosition(), "");
    g.run("tick\nactivate");
    EXPECT_TRUE(m->showAds);
    EXPECT_FALSE(m->deactivateMode);
    // The activation time is kept in whole milliseconds, also between two frames' times.
    const double now = g.app().loop().clock().now();
    // Guards the checks below: if the clock stood on a whole millisecond, the comparison would
    // hold without any fraction having been cut off. A time such as 33.4 must be kept as 33.
    ASSERT_NE(now, std::floor(now));
    EXPECT_TRUE(m->state()["timerLastActivate"].is_number_integer());
    EXPECT_EQ(m->state()["timerLastActivate"], static_cast<int>(now));
}

TEST_F(AdFixture, VisibilityBeforeAnyBannerPutsTheEmptyBackingUp) {
    auto m = make();
    m->setVisibility(true);
    EXPECT_TRUE(onStage(m->subBanner()));
    EXPECT_FALSE(m->secondBanner()) << "no strip was ever made: the step ends there";
    EXPECT_TRUE(m->adIsVisible);
    // The toggle goes by adIsVisible, which the call above set although no banner had been loaded,
    // so it now hides the backing.
    m->toggleAdVisibility();
    EXPECT_FALSE(m->adIsVisible);
    EXPECT_FALSE(onStage(m->subBanner()));
}

TEST_F(AdFixture, DestroyDelayStartsAtOneSecond) {
    auto m = make();
    // One millisecond under the limit: the destroy event goes out at once and no timer is made.
    m->timerHandlerEndDestroyBannerStart(999);
    EXPECT_EQ(count(AdMobAsV3::DESTROY_BANNER), 1);
    EXPECT_TRUE(
        logged("failed starting timerHandlerEndDestroyBannerStart function because the "
               "delay is below 1 second"));
    EXPECT_FALSE(m->timer);

    // Drops the destroy event of the refused call, which would spoil the checks for an empty list
    // below.
    events.clear();
    m->timerHandlerEndDestroyBannerStart(1000);
    EXPECT_TRUE(logged("start, timerHandlerEndDestroyBannerStart function"));
    EXPECT_TRUE(events.empty());
    // 900 and then 1100 ms in total lie on either side of the 1000 ms delay.
    wait(900);
    EXPECT_TRUE(events.empty());
    wait(200);
    // The one-shot timer's tick and completion both end the delay.
    EXPECT_EQ(count(AdMobAsV3::TIMER_ENDED), 2);
    EXPECT_EQ(count(AdMobAsV3::DESTROY_BANNER), 2);
}

TEST_F(AdFixture, ActivationDuringTheDestroyDelayKeepsTheBanner) {
    auto m = make();
    m->timerHandlerEndDestroyBannerStart(3000);
    wait(500);
    g.run("deactivate\nactivate");
    // The activation ends the delay with the events of a failed interstitial wait, and without the
    // destroy event.
    EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
    // 4500 ms in all, well past the 3000 ms delay: a timer still running would have fired by now.
    wait(4000);
    EXPECT_EQ(count(AdMobAsV3::DESTROY_BANNER), 0);
}

// A destroy delay started over a pending-interstitial wait ends that wait as an
// activation would, instead of leaving it running unseen.
TEST_F(AdFixture, DestroyDelayEndsAPendingWaitFirst) {
    // A load this slow cannot finish during the test, so the wait started below is still pending
    // when the destroy delay takes over the timer.
    settings().set("ads.latencyMs", 60000);
    auto m = make(false, false);
    m->loadInterstitialAd(false, 0, false);
    ASSERT_TRUE(m->timer && m->timer->running());
    m->timerHandlerEndDestroyBannerStart(2000);
    EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
    wait(2100);
    EXPECT_EQ(count(AdMobAsV3::DESTROY_BANNER), 2);
    // The wait ticks once a second, so in the 2100 ms above an old timer left running would have
    // logged this line.
    EXPECT_FALSE(logged("timer interstitial not ready")) << "the old wait no longer ticks";
}

}  // namespace
