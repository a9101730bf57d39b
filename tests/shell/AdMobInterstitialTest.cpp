/*
 * Checks the full-screen ads: when an interstitial may be shown, the loading screen and cover
 * around it, the limit on shows, the wait for an ad that is not loaded yet, and the rewarded
 * video. The tests set the simulated SDK's delays first and then wait in steps chosen around them.
 * Order matters in the results too, so several checks compare the whole list of recorded events.
 */
#include "runtime/display/Clip.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/sdk/AdSdk.h"
#include "runtime/time/RepeatTimer.h"
#include "tests/shell/AdFixture.h"

namespace {
using shell::AdMobAsV3;

TEST_F(AdFixture, ShowCheckNeedsStrictlyMoreThanSevenSecondsSinceActivation) {
    auto m = make(false, true);
    wait(200);  // preloaded
    ASSERT_TRUE(m->interstitial->isLoaded());
    // Puts the last activation exactly 7000 ms back. No time passes before the show calls, so the
    // two of them differ by the single millisecond taken off below.
    m->timerLastActivate =
        static_cast<int>(g.app().loop().clock().now()) - AdMobAsV3::ACTIVATE_TIME_DELAY;
    m->showInterstitialAd(false);
    EXPECT_EQ(count(AdMobAsV3::FAILED_LOAD), 1) << "exactly 7000 ms is too soon";
    EXPECT_TRUE(logged("interstitial not ready or loadinterstitial was set autodisplay to true"));
    // Now 7001 ms. The refused show did not use up the loaded ad, so this one can present it.
    m->timerLastActivate -= 1;
    m->showInterstitialAd(false);
    EXPECT_EQ(count(AdMobAsV3::SCREEN_PRESENTED), 1);
    EXPECT_EQ(AdMobAsV3::interstialShowedUp, 1);
}

TEST_F(AdFixture, OpenedCoversTheLoadingScreenButLeavesItsBackground) {
    auto m = make();
    // Long enough for the preload to finish and for the seven-second delay after activation to be
    // over.
    wait(7100);
    m->showInterstitialAd(true);
    ASSERT_TRUE(m->loadingMc);
    EXPECT_EQ(m->loadingMc->name(), "loadingAd");
    wait(3100);
    ASSERT_EQ(count(AdMobAsV3::SCREEN_PRESENTED), 1);
    for (const auto& kid : m->loadingMc->children()) {
        // The children are told apart by type: clips and text fields must be hidden under the
        // cover, while whatever else there is, the background, stays visible.
        const bool barOrText =
            dynamic_cast<rt::Clip*>(kid.get()) || dynamic_cast<rt::TextField*>(kid.get());
        EXPECT_EQ(kid->visible(), !barOrText) << kid->name();
    }
    // The cover lies over the loading screen; the test ad over both.
    const int cover = stage().getChildIndex(m->transitionRec().get());
    EXPECT_GT(cover, stage().getChildIndex(m->loadingMc.get()));
    EXPECT_GT(stage().getChildIndex(stage().getChildByName("testAd").get()), cover);

    m->interstitial->close();
    EXPECT_EQ(count(AdMobAsV3::SCREEN_DISMISSED), 1);
    EXPECT_TRUE(logged("preloading next interstitial"));
    // Closing the ad does not have to clear the screen at once; the loading screen and the cover
    // must be gone by the end of this wait.
    wait(2200);
    EXPECT_FALSE(m->loadingMc);
    EXPECT_FALSE(onStage(m->transitionRec()));
}

TEST_F(AdFixture, EachShowHasItsOwnLoadingScreen) {
    // Holds the show method as a member pointer, so that the same checks run against the three of
    // them.
    struct Case {
        void (AdMobAsV3::*show)(bool);
        const char* screen;
    };
    for (const Case& c : {Case{&AdMobAsV3::showInterstitialAd, "LoadingMc"},
                          Case{&AdMobAsV3::showInterstitialAd2, "LoadingMc2"},
                          Case{&AdMobAsV3::showInterstitialAd3, "LoadingMc3"}}) {
        // There is no wait after this: the ad is still loading, and the screen must come up all
        // the same.
        auto m = make();
        ((*m).*c.show)(true);
        ASSERT_TRUE(m->loadingMc) << c.screen;
        EXPECT_EQ(m->loadingMc->className(), c.screen);
        EXPECT_EQ(m->loadingMc->need<rt::TextField>("loading_txt")->text(), "LOADING");
        EXPECT_EQ(m->loadingMc->need<rt::TextField>("wait_txt")->text(), "please wait...");
        EXPECT_DOUBLE_EQ(m->loadingMc->width(), 1280);
        EXPECT_DOUBLE_EQ(m->loadingMc->height(), 768);
        // The ad is not played to its end here, so the test takes the screen down itself before
        // the next case.
        stage().removeChild(m->loadingMc.get());
    }
}

TEST_F(AdFixture, LoadsStopAtTheLimitOfEight) {
    auto m = make(false, false);
    // Reaching the limit is enough to be refused: a counter equal to the maximum gives a failure
    // event and no load.
    AdMobAsV3::interstialShowedUp = AdMobAsV3::interstialShowedUpMax;
    m->loadInterstitialAd(false, 0, true);
    EXPECT_TRUE(logged("reached Maximum Interstitial Limit"));
    EXPECT_EQ(count(AdMobAsV3::FAILED_LOAD), 1);
    AdMobAsV3::interstialShowedUp = 0;
    m->loadInterstitialAd(true);  // auto-display counts the accepted load
    EXPECT_EQ(AdMobAsV3::interstialShowedUp, 1);
}

// Nothing loaded: the wait ticks once a second without limit until the ad is ready; time
// in the background does not turn an endless wait into one that ends.
TEST_F(AdFixture, PendingWaitWithoutLimitShowsOnceReady) {
    // The ad is ready 9000 ms after the load. The waits below add up to 1100 + 2100 + 6000 = 9200
    // ms, so only the last one reaches that point.
    settings().set("ads.latencyMs", 9000);
    auto m = make(false, false);
    m->loadInterstitialAd(false, 0, false);
    g.run("deactivate");
    wait(1100);
    EXPECT_TRUE(logged("timer is extended"));
    EXPECT_TRUE(m->timer->running());
    // A count of 0 means endless. Extending the timer in the background must leave it at 0, since
    // adding to it would give the wait an end.
    EXPECT_EQ(m->timer->repeatCount(), 0);
    m->deactivateMode = false;  // back without an activation notice: the wait goes on
    m->showAds = true;
    wait(2100);
    EXPECT_TRUE(logged("timer interstitial not ready"));
    EXPECT_EQ(count(AdMobAsV3::FAILED_LOAD), 0);
    wait(6000);
    EXPECT_TRUE(logged("timer interstitial stopped"));
    EXPECT_EQ(count(AdMobAsV3::SCREEN_PRESENTED), 1);
}

TEST_F(AdFixture, PendingWaitWithALimitEndsWithItsEvents) {
    settings().set("ads.latencyMs", 60000);
    auto m = make(false, false);
    // The 2 limits the wait to two one-second ticks, which the 2100 ms below cover, while the ad
    // itself would take a minute.
    m->loadInterstitialAd(false, 2, false);
    wait(2100);
    EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
    EXPECT_TRUE(logged("Timer interstitial ended"));
}

TEST_F(AdFixture, RewardedVideo) {
    auto none = make();
    none->showRewardAd();
    EXPECT_EQ(count(AdMobAsV3::FAILED_LOAD), 1);
    EXPECT_TRUE(logged("The rewarded video is not yet preloaded!"));

    // Both managers record into the same list, so the first one's failure has to go before the
    // sequence is compared.
    events.clear();
    // The simulated ad closes itself after 500 ms, within the 600 ms wait after the show. The
    // reward must come before the close.
    settings().set("ads.autoCloseMs", 500);
    auto m = make(false, true, "ar");
    wait(2100);
    m->showRewardAd();
    EXPECT_TRUE(logged("Show Reward Ad"));
    wait(600);
    EXPECT_EQ(events,
              (std::vector<std::string>{AdMobAsV3::REWARDED_OPENED, AdMobAsV3::REWARDED_REWARDED,
                                        AdMobAsV3::REWARDED_CLOSED}));
    EXPECT_TRUE(m->didReceiveReward());
    EXPECT_TRUE(logged("Preloading next reward"));
}

}  // namespace
