#include <gtest/gtest.h>

#include "game/GameRoot.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/sdk/InterstitialNetworkSdk.h"
#include "runtime/util/DebugLog.h"
#include "shell/AdMobAsV3.h"
#include "tests/game/GameHarness.h"

namespace {
using shell::AdMobAsV3;

// The game with the simulated SDKs set as a case needs, and the ad manager's events as the
// root scene receives them.
struct AdGame {
    explicit AdGame(GameHarness::SettingsOverride s)
        : g(game::defaultComponents(), "ads", std::move(s)) {
        AdMobAsV3::interstialShowedUp = 0;
        if (g.root().adMob)
            for (const char* e : {AdMobAsV3::FAILED_LOAD, AdMobAsV3::SCREEN_DISMISSED,
                                  AdMobAsV3::TIMER_ENDED, AdMobAsV3::SCREEN_PRESENTED})
                g.root().adMob->addEventListener(
                    e, rt::listener(this, e, [this, e](rt::Event&) { events.push_back(e); }));
    }
    ~AdGame() { AdMobAsV3::interstialShowedUp = 0; }
    rt::Stage& stage() { return g.app().stage(); }
    bool has(const char* name) { return stage().getChildByName(name) != nullptr; }
    // Ticks until the room choice, closing a test ad when one shows; the frames it took.
    int playToRoomChoice() {
        g.run("click root.play_btn");
        int frames = 0;
        for (; frames < 900 && g.root().currentFrame() != 3; ++frames)
            g.run(has("testAd") ? "click **.closeAd" : "tick");
        return frames;
    }
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    static bool logged(const std::string& line) {
        const auto lines = rt::DebugLog::lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    GameHarness g;
    std::vector<std::string> events;
};

struct SdkCase {
    const char* name;
    const char* ads;
    const char* network;
    bool interstitialShows;
};

class PlayInEverySdkSetting : public ::testing::TestWithParam<SdkCase> {};

TEST_P(PlayInEverySdkSetting, ReachesTheRoomChoiceWithTheMusicBack) {
    const SdkCase c = GetParam();
    AdGame a({{"ads.simulation", c.ads}, {"secondNetwork.simulation", c.network}});
    a.g.toTitle();
    a.g.run("wait 3000");  // past the first 7000 ms of the process
    const int frames = a.playToRoomChoice();
    ASSERT_EQ(a.g.root().currentFrame(), 3) << c.name;
    EXPECT_FALSE(a.g.root().preloaderActive);
    EXPECT_EQ(a.g.playing("bg_sound"), 1);
    EXPECT_EQ(a.count(AdMobAsV3::SCREEN_PRESENTED), c.interstitialShows ? 1 : 0);
    if (std::string(c.ads) == "unsupported") {
        EXPECT_EQ(frames, 0) << "no loading screen at all";
    }
    a.g.run("wait 2500");
    EXPECT_FALSE(a.has("loadingAd") || a.has("adTransition"));
    // One outcome reached the root scene, which no longer listens.
    game::GameRoot& root = a.g.root();
    EXPECT_FALSE(root.adMob && root.adMob->hasListener(AdMobAsV3::SCREEN_DISMISSED, &root,
                                                       &game::GameRoot::goTwoEvt));
}

INSTANTIATE_TEST_SUITE_P(
    Ads, PlayInEverySdkSetting,
    ::testing::Values(SdkCase{"supported", "ok", "ok", true},
                      SdkCase{"failing", "fail", "fail", false},
                      SdkCase{"unsupported", "unsupported", "unsupported", false},
                      SdkCase{"only the second network", "unsupported", "ok", false}),
    [](const ::testing::TestParamInfo<SdkCase>& p) {
        std::string n = p.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(AdFlow, PlaySoonAfterAnActivationSkipsTheAdAndGoesOn) {
    AdGame a({});
    a.g.toTitle();
    // The return from the background waits behind the resume form.
    a.g.run("wait 6000\ndeactivate\nactivate\nclick stage.leaveui.resume_ui");
    a.g.run("wait 3900\nclick root.play_btn\ntick");
    EXPECT_TRUE(a.has("loadingAd"));
    a.g.run("wait 2900");
    EXPECT_EQ(a.g.root().currentFrame(), 2);
    a.g.run("wait 200");
    EXPECT_EQ(a.events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
    EXPECT_EQ(a.g.root().currentFrame(), 3);
    EXPECT_FALSE(a.has("testAd"));
    a.g.run("wait 2600");
    EXPECT_FALSE(a.has("loadingAd")) << "the loading screen fades out after 0.5 + 2 s";
}

TEST(AdFlow, LeavingDuringTheLoadingScreenStopsTheBar) {
    AdGame a({});
    a.g.toTitle();
    a.g.run("wait 4000\nclick root.play_btn\ntick 30\ndeactivate\ntick 1");
    ASSERT_TRUE(a.g.root().adMob->state()["loadingMc"].get<bool>());
    a.g.run("expect **.loadingAd.loadbar.bar scaleX 0.333333\ntick 90");
    a.g.run("expect **.loadingAd.loadbar.bar scaleX 0.333333\nactivate\ntick 59");
    EXPECT_EQ(a.g.root().currentFrame(), 2);
    a.g.run("tick");
    // Back less than 7000 ms ago: no interstitial, the game goes on.
    EXPECT_EQ(a.events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
    EXPECT_EQ(a.g.root().currentFrame(), 3);
}

TEST(AdFlow, LoadErrorDuringTheLoadingScreenRemovesItAtOnce) {
    // The first preload fails 6 s after start, while the loading screen runs.
    AdGame a({{"ads.simulation", "fail"}, {"ads.latencyMs", 6000}});
    a.g.toTitle();
    a.g.run("click root.play_btn\ntick");
    ASSERT_TRUE(a.has("loadingAd"));
    a.g.run("wait 1000");
    EXPECT_FALSE(a.has("loadingAd"));
    EXPECT_EQ(a.g.root().currentFrame(), 3);
    a.g.run("wait 4000");
    EXPECT_EQ(a.events, std::vector<std::string>{AdMobAsV3::FAILED_LOAD}) << "nothing more later";
}

TEST(AdFlow, TheNinthPlayAfterEightInterstitialsOnlyWaits) {
    AdGame a({{"ads.autoCloseMs", 100}, {"secondNetwork.simulation", "unsupported"}});
    a.g.toTitle();
    a.g.run("wait 3000");
    for (int round = 1; round <= 8; ++round) {
        a.playToRoomChoice();
        ASSERT_EQ(a.g.root().currentFrame(), 3) << round;
        a.g.run("wait 2500");
        a.g.root().gotoAndStop(2);  // back on the title
        a.g.run("tick 2\nwait 1500");
    }
    EXPECT_EQ(a.count(AdMobAsV3::SCREEN_PRESENTED), 8);
    EXPECT_EQ(AdMobAsV3::interstialShowedUp, 8);
    const auto lines = rt::DebugLog::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[AdMob] reached Maximum Interstitial Limit"),
              lines.end());
    a.events.clear();
    a.g.run("click root.play_btn\nwait 2950");
    EXPECT_EQ(a.g.root().currentFrame(), 2);
    a.g.run("wait 100");
    EXPECT_EQ(a.events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
    EXPECT_EQ(a.g.root().currentFrame(), 3);
}

// The count is the process's, as on a device; a later app in the same process (a test, a
// monkey replay) must not start near the limit.
TEST(AdFlow, AnAppMadeAfterAnotherCountsOnlyItsOwnInterstitials) {
    {
        GameHarness first;
        first.toTitle();
        first.run("wait 3000");
        first.toRoomChoice();
        ASSERT_EQ(first.root().fieldsJson()["adMob"]["interstialShowedUp"], 1);
    }
    GameHarness second;
    EXPECT_EQ(second.root().fieldsJson()["adMob"]["interstialShowedUp"], 0);
}

TEST(AdFlow, ASecondPlayPressAsksForNoSecondAd) {
    AdGame a({});
    a.g.toTitle();
    a.g.run("click root.play_btn\ntick");
    a.g.root().playGame(*std::make_unique<rt::Event>("mouseDown"));
    int screens = 0;
    for (const auto& kid : a.stage().children()) screens += kid->name() == "loadingAd";
    EXPECT_EQ(screens, 1);
}

TEST(AdFlow, PlayWhileAdsMayNotShowGoesOnAtOnce) {
    AdGame a({});
    a.g.toTitle();
    a.g.app().appEvents().exit();  // exiting: the manager shows nothing any more
    EXPECT_EQ(a.g.playing("bg_sound"), 0) << "exiting stops the music";
    a.g.run("click root.play_btn");
    EXPECT_EQ(a.g.root().currentFrame(), 3);
}

TEST(AdFlow, MusicToggledOnAfterAnAdStoppedItPlaysAgain) {
    AdGame a({{"ads.autoCloseMs", 100}});
    a.g.toTitle();
    a.g.run("click root.music_mc");  // off
    a.playToRoomChoice();
    EXPECT_EQ(a.g.playing("bg_sound"), 0);
    a.g.run("wait 2500\nclick root.music_mc");
    EXPECT_EQ(a.g.playing("bg_sound"), 1);
}

// The show screen before the network reported itself initialised: no ad, but the flag
// is set and the banner hidden.
TEST(AdFlow, ShowScreenBeforeTheNetworkIsReady) {
    AdGame a({{"ads.latencyMs", 60000}});
    a.g.toRoomChoice();
    rt::DebugLog::clear();
    a.g.run("click root.元件576_65.personSelect_mc1\ntick 32\nclick root.show_btn\ntick 24");
    ASSERT_EQ(a.g.root().currentFrame(), 5);
    EXPECT_TRUE(a.g.root().chartBoostInterstitial);
    EXPECT_FALSE(a.g.root().chartBoost);
    EXPECT_FALSE(a.has("testAd"));
    EXPECT_FALSE(a.g.root().adMob->state()["adIsVisible"].get<bool>());
    EXPECT_TRUE(AdGame::logged("showing chartboost"));
}

TEST(AdFlow, ShowScreenInterstitialClosesAndClearsTheFlag) {
    AdGame a({});
    rt::DebugLog::clear();
    a.g.toRoomChoice();
    EXPECT_TRUE(AdGame::logged("Chartboost initialized"));
    a.g.run("click root.元件576_65.personSelect_mc1\ntick 32\nclick root.show_btn\ntick 24");
    ASSERT_EQ(a.g.root().currentFrame(), 5);
    EXPECT_TRUE(a.g.root().chartBoost);
    ASSERT_TRUE(a.has("testAd"));
    EXPECT_TRUE(a.g.root().chartBoostInterstitial);
    a.g.run("click **.closeAd");
    EXPECT_FALSE(a.g.root().chartBoostInterstitial);
    EXPECT_TRUE(AdGame::logged("[ChartBoost] closed interstitial"));
}

// A tap in the show screen's ad stops the music; the return to the app brings it back.
TEST(AdFlow, ShowScreenAdTapPausesTheMusicUntilTheReturn) {
    AdGame a({});
    a.g.toRoomChoice();
    a.g.run("click root.元件576_65.personSelect_mc1\ntick 32\nclick root.show_btn\ntick 24");
    ASSERT_TRUE(a.has("testAd"));
    a.g.run("click **.testAd");
    EXPECT_EQ(a.g.playing("bg_sound"), 0);
    EXPECT_TRUE(a.g.root().chartboostSoundOff);
    // The dismissal runs no handler; the deactivation on the way out uses the flag up and
    // brings no resume form.
    EXPECT_FALSE(a.g.root().chartBoostInterstitial);
    EXPECT_FALSE(a.g.root().leaveui->resumeOn());
    a.g.run("wait 2100");
    EXPECT_EQ(a.g.playing("bg_sound"), 1);
    EXPECT_FALSE(a.g.root().chartboostSoundOff);
}

// A tap on the interstitial leaves the app and comes back; the close then goes on.
TEST(AdFlow, InterstitialTapLeavesAndReturnsThenTheCloseGoesOn) {
    AdGame a({});
    a.g.toTitle();
    a.g.run("wait 3000\nclick root.play_btn\nwait 3100");
    ASSERT_TRUE(a.has("testAd"));
    const size_t before = rt::DebugLog::lines().size();
    a.g.run("click **.testAd");
    EXPECT_FALSE(a.g.root().adMob->adsAllowed()) << "the player is at the advertiser";
    EXPECT_TRUE(a.g.root().preloaderActive);
    // The app is away before the ad says the player left, so its preload finds the ads
    // held back and asks nothing of the SDK.
    const auto lines = rt::DebugLog::lines();
    const auto from = lines.begin() + static_cast<std::ptrdiff_t>(before);
    const auto away = std::find(from, lines.end(), "[AdMob] onDeactivate AdMob");
    const auto left = std::find(from, lines.end(), "[AdMob] Leave Application.");
    ASSERT_NE(left, lines.end());
    EXPECT_LT(away, left);
    a.g.run("wait 2100");
    EXPECT_TRUE(a.g.root().adMob->adsAllowed());
    const auto back = rt::DebugLog::lines();
    EXPECT_EQ(std::count(back.begin() + static_cast<std::ptrdiff_t>(before), back.end(),
                         "[AdMob] Interstitial Received"),
              0);
    EXPECT_EQ(a.g.root().currentFrame(), 2);
    a.g.run("click **.closeAd");
    EXPECT_EQ(a.g.root().currentFrame(), 3);
    EXPECT_EQ(a.g.playing("bg_sound"), 1);
}

TEST(AdFlow, ShowScreenWithAFailingNetworkClearsTheFlag) {
    AdGame a(GameHarness::SettingsOverride{{"secondNetwork.simulation", "fail"}});
    a.g.toRoomChoice();
    a.g.run("click root.元件576_65.personSelect_mc1\ntick 32\nclick root.show_btn\ntick 24");
    ASSERT_EQ(a.g.root().currentFrame(), 5);
    EXPECT_TRUE(a.g.root().chartBoost);
    EXPECT_FALSE(a.has("testAd"));
    EXPECT_FALSE(a.g.root().chartBoostInterstitial);
}

// The more-apps page: its close clears the flag and caches the page again; a tap stops the
// music, and the dismissal the network reports before the app leaves turns it back on.
TEST(AdFlow, MoreAppsPageCloseCachesItAgain) {
    AdGame a({});
    a.g.toTitle();
    auto& network = *a.g.root().interstitialNetwork;
    ASSERT_TRUE(a.g.root().chartBoost);
    network.showMoreApps("Default");
    a.g.root().chartBoostInterstitial = true;
    network.closeShowing();
    EXPECT_FALSE(a.g.root().chartBoostInterstitial);
    EXPECT_EQ(network.moreAppsCacheRequests(), 2) << "dismissed and closed each ask";

    network.showMoreApps("Default");
    rt::DebugLog::clear();
    network.clickShowing();
    const auto lines = rt::DebugLog::lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "[ChartBoost] app listing clicked on more apps"),
        lines.end());
    EXPECT_EQ(network.moreAppsCacheRequests(), 3) << "the tap dismisses the page";
    EXPECT_FALSE(a.g.root().chartboostSoundOff) << "the dismissal turned the music back on";
    // Nothing set the flag for this page, so leaving the app brought the resume form,
    // silent until its tap.
    EXPECT_TRUE(a.g.root().leaveui->resumeOn());
    EXPECT_EQ(a.g.playing("bg_sound"), 0);
    a.g.run("wait 2100\nclick stage.leaveui.resume_ui");
    EXPECT_EQ(a.g.playing("bg_sound"), 1);
}

}  // namespace

// The request configuration reaches both SDKs from the settings: every request's log line,
// the dump and the test ad's small print name it.
TEST(AdFlow, ChildDirectedRequestsAsTheSettingsSay) {
    struct Case {
        GameHarness::SettingsOverride settings;
        bool childDirected;
        const char* rating;
    };
    const Case cases[] = {
        {{}, true, "G"},
        {{{"ads.childDirected", false}, {"ads.maxContentRating", "PG"}}, false, "PG"},
        {{{"ads.maxContentRating", "XXX"}}, true, "G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        rt::DebugLog::clear();
        AdGame a(c.settings);
        a.g.toTitle();
        const std::string tail = std::string(" childDirected=") +
                                 (c.childDirected ? "true" : "false") +
                                 " maxContentRating=" + c.rating;
        const auto state = a.g.root().adMob->state();
        EXPECT_EQ(state["childDirected"], c.childDirected);
        EXPECT_EQ(state["maxContentRating"], c.rating);
        int requests = 0, network = 0;
        for (const auto& line : rt::DebugLog::lines()) {
            if (line.rfind("[ad sdk] request ", 0) != 0) continue;
            ++requests;
            network += line.find("second network") != std::string::npos;
            EXPECT_EQ(line.substr(line.size() - std::min(line.size(), tail.size())), tail) << line;
        }
        EXPECT_GE(requests, 2) << "the preload and the network's first cache";
        EXPECT_GE(network, 1);
        a.g.run("wait 3000\nclick root.play_btn\nwait 3100");
        ASSERT_TRUE(a.has("testAd"));
        auto print = std::dynamic_pointer_cast<rt::TextField>(
            std::static_pointer_cast<rt::Container>(a.stage().getChildByName("testAd"))
                ->getChildByName("adSmallPrint"));
        ASSERT_TRUE(print);
        EXPECT_NE(print->text().find(std::string("Max content rating: ") + c.rating),
                  std::string::npos);
        EXPECT_NE(print->text().find(c.childDirected ? "treatment: yes" : "treatment: no"),
                  std::string::npos);
    }
}
