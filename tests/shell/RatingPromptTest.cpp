/*
 * Checks the rating prompt both inside a whole headless game, where the root scene builds it, and
 * as a second prompt or bare service built straight on that game's platform and stage. Each case
 * sets a factory, setting, content file name or hook, lets the prompt be built, then reads its
 * texts, counters, dialog, debug log or opened links. Settings and hooks go in before the object
 * under test is made. The current prompt, the market hook, the market's state and the debug log
 * are static, so they outlive a single game and several tests reset them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/GameRoot.h"
#include "localization/TranslateClass.h"
#include "promo/Market.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/sdk/RatingSdk.h"
#include "runtime/util/DebugLog.h"
#include "shell/RatingPrompt.h"
#include "tests/game/GameHarness.h"

namespace {
using shell::RatingPrompt;

// Matches a whole line, prefix included, so a partial message does not count. The search covers
// the log as it stands, so a test that must see only its own lines clears the log first.
bool logged(const std::string& line) {
    const auto lines = rt::DebugLog::lines();
    return std::find(lines.begin(), lines.end(), "[RatingPrompt] " + line) != lines.end();
}

TEST(RatingPrompt, TextsComeFromTheCatalogueElseTheEnglishDefaults) {
    {
        GameHarness g(game::defaultComponents(), "rating", GameHarness::noAds());
        RatingPrompt translated(g.app().platform(), g.app().stage());
        // A text missing from the catalogue would make the expected value empty, so the check then
        // fails unless the prompt's message is empty too.
        EXPECT_EQ(translated.Message, g.root().LOC->getTxt("IDS_TR_RATE_AND_COMMENT").value_or(""));
        EXPECT_EQ(translated.sdk()->defaults().title, "RATE US") << "the service gets the defaults";
    }

    game::Components none = game::defaultComponents();
    // With no catalogue factory there is nothing to translate from, which leaves the prompt its
    // built-in English texts.
    none.makeCatalogue = nullptr;
    GameHarness bare(none, "rating-bare", GameHarness::noAds());
    RatingPrompt english(bare.app().platform(), bare.app().stage());
    EXPECT_EQ(english.Title, "RATE US");
    EXPECT_EQ(english.Message, "Rate and/or Comment this game if you like it!");
    EXPECT_EQ(english.LabelRate, "Rate Now");
    EXPECT_EQ(english.AskMeLater, "Not Now");
    EXPECT_EQ(english.NeverAskAgain, "Don't ask again");
}

TEST(RatingPrompt, OnlyTheAmazonStoreKindChangesTheStore) {
    GameHarness g(game::defaultComponents(), "rating", GameHarness::noAds());
    for (const char* kind : {"amazon", "playstore", "samsung", "appstore"}) {
        // The lambda copies the pointer, and the string literal it points to lives for the whole
        // program, so the hook stays valid after this pass of the loop.
        RatingPrompt::currentMarket = [kind] { return std::string(kind); };
        RatingPrompt p(g.app().platform(), g.app().stage());
        EXPECT_EQ(p.sdk()->amazonStore(), std::string(kind) == "amazon") << kind;
    }
    // The hook is static: left in place it would go on answering "appstore", the last kind of the
    // loop, in later tests.
    RatingPrompt::currentMarket = nullptr;
}

// The root scene's prompt learns the build's store kind from the content file name.
TEST(RatingPrompt, TheRootScenesPromptUsesTheBuildsStoreKind) {
    for (const auto& [file, amazon] :
         {std::pair{"NestorineAmazon.bin", true}, std::pair{"Nestorine.bin", false}}) {
        // Forget what the previous pass worked out, so the second file name is judged afresh.
        promo::Market::reset();
        game::Components c = game::defaultComponents();
        // The old factory is copied into the lambda before the assignment replaces it; calling
        // c.makeCatalogue from inside would not reach the original. The factory serves as the hook
        // because it is handed the platform while the game is still being built.
        c.makeCatalogue = [make = c.makeCatalogue, file = std::string(file)](rt::Platform& p) {
            p.device.mainContentFile = file;  // before anything asks for the store kind
            return make(p);
        };
        GameHarness g(c, "rating-market");
        ASSERT_TRUE(RatingPrompt::ins && RatingPrompt::ins->sdk()) << file;
        EXPECT_EQ(RatingPrompt::ins->sdk()->amazonStore(), amazon) << file;
    }
    promo::Market::reset();
    RatingPrompt::currentMarket = nullptr;
}

TEST(RatingPrompt, WithoutTheServiceItStaysInert) {
    GameHarness g(game::defaultComponents(), "rating", GameHarness::noAds());
    // The harness has already built its game, so this setting is meant for the prompt made below.
    g.app().platform().settings.set("rating.simulation", "off");
    // Cleared so that the later check proves something: the game's own prompt may be registered
    // here, and a prompt without the service must not take the place.
    RatingPrompt::ins = nullptr;
    RatingPrompt p(g.app().platform(), g.app().stage());
    EXPECT_FALSE(p.sdk());
    EXPECT_EQ(RatingPrompt::ins, nullptr);
    EXPECT_FALSE(p.areRatingConditionsMet());
    EXPECT_FALSE(p.didRateCurrentVersion());
    p.showRatingDialog();
    EXPECT_FALSE(g.app().stage().getChildByName("ratingDialog"));
}

// The store identifier the root scene gives: the empty one with the inline view on iOS,
// none elsewhere.
TEST(RatingPrompt, StoreIdentifierByPlatform) {
    for (const char* maker : {"Linux", "Maker iOS"}) {
        game::Components c = game::defaultComponents();
        // Two levels keep three outcomes apart: outer empty means the factory was never called,
        // inner empty means it was called with no identifier, and an inner empty string is the iOS
        // case. It is declared before the harness because the factory writes to it by reference.
        std::optional<std::optional<std::string>> given;
        auto make = c.makeRatingPrompt;
        c.makeRatingPrompt = [&given, make](game::GameRoot& r,
                                            const std::optional<std::string>& id) {
            given = id;
            return make(r, id);
        };
        GameHarness g(c, "rating-store");
        const bool ios = std::string(maker) != "Linux";
        if (ios) {
            // The platform is read on frame 1: enter it again as that device.
            g.app().platform().device.manufacturer = maker;
            // Drop the prompt built for the first device, then leave frame 1 and come back so that
            // the scene builds another. The factory runs again and overwrites the recorded
            // identifier.
            g.root().ratingPrompt.reset();
            g.root().gotoAndStop(2);
            g.root().gotoAndStop(1);
        }
        ASSERT_TRUE(given.has_value()) << maker;
        EXPECT_EQ(given->has_value(), ios) << maker;
        if (ios) {
            EXPECT_EQ(**given, "");
        }
        ASSERT_TRUE(RatingPrompt::ins);
        EXPECT_EQ(RatingPrompt::ins->sdk()->inlineStoreView(), ios) << maker;
    }
}

// Launches count at creation and on every activation, events on every title screen; the
// question comes before the count. The second launch meets the conditions.
TEST(RatingPrompt, TitleScreenAsksWhenTheConditionsAreMetThenCounts) {
    // The check below that no dialog was logged would be spoiled by lines from earlier tests.
    rt::DebugLog::clear();
    GameHarness g(game::defaultComponents(), "rating-title");
    g.toTitle();
    EXPECT_EQ(g.root().ratingPrompt->counters()["launches"], 1);
    EXPECT_EQ(g.root().ratingPrompt->counters()["events"], 1);
    EXPECT_FALSE(g.app().stage().getChildByName("ratingDialog"));
    EXPECT_FALSE(logged("Showing dialog..."));

    // One trip to the background and back counts as an activation, taking launches from 1 to 2
    // while events stay at 1.
    g.run("deactivate\nactivate");
    EXPECT_EQ(g.root().ratingPrompt->counters()["launches"], 2);
    // Frame 2 is the title screen; it has to be left for it to be entered again. The question is
    // asked with events still at 1, and the count then becomes 2.
    g.root().gotoAndStop(3);
    g.root().gotoAndStop(2);
    EXPECT_TRUE(logged("Showing dialog..."));
    EXPECT_TRUE(logged("Prompt is showing"));
    EXPECT_EQ(g.root().ratingPrompt->counters()["events"], 2);
    ASSERT_TRUE(g.app().stage().getChildByName("ratingDialog"));
    g.run("click **.later_btn");
    EXPECT_TRUE(logged("user declined to rate."));
    EXPECT_FALSE(g.app().stage().getChildByName("ratingDialog"));
    EXPECT_FALSE(g.root().ratingPrompt->areRatingConditionsMet()) << "later: one more launch";

    // The third launch lifts the wait that "later" imposed, so the next title screen shows the
    // dialog again.
    g.run("deactivate\nactivate");
    g.root().gotoAndStop(3);
    g.root().gotoAndStop(2);
    g.run("click **.rate_btn");
    EXPECT_TRUE(logged("User did rate!"));
    EXPECT_TRUE(g.root().ratingPrompt->didRateCurrentVersion());
}

TEST(RatingPrompt, OfflineServiceReportsThePromptCouldNotShow) {
    GameHarness g(game::defaultComponents(), "rating", GameHarness::noAds());
    g.app().platform().settings.set("rating.simulation", "offline");
    // Cleared after the game has started, so the line found below can only come from what follows.
    rt::DebugLog::clear();
    RatingPrompt p(g.app().platform(), g.app().stage());
    p.showRatingDialog();
    EXPECT_TRUE(logged("Prompt could not be shown (internet connection?)"));
    EXPECT_FALSE(g.app().stage().getChildByName("ratingDialog"));
}

}  // namespace

namespace {

TEST(RatingPrompt, DiagnosticPanelDrivesTheService) {
    GameHarness g(game::defaultComponents(), "rating-panel", GameHarness::noAds());
    shell::RatingPrompt p(g.app().platform(), g.app().stage());
    p.createUI();
    ASSERT_TRUE(p.panel());
    // The click paths are looked up on the stage, so the panel must be on it before the script
    // runs.
    g.app().stage().addChild(p.panel());
    // Measured instead of assumed, so the test holds whatever count the service starts with.
    const int before = p.sdk()->events();
    g.run("click **.event_btn");
    EXPECT_EQ(p.sdk()->events(), before + 1);
    g.run("click **.reset_btn\nexpect **.status_txt text rated no, conditions not met");
    EXPECT_EQ(p.sdk()->launches(), 0);
}

}  // namespace

namespace {

// Rate now with no store identifier opens the app's own page in the store the build is
// for; the empty identifier of iOS opens nothing, a given one its Play page.
TEST(RatingPrompt, RatingPageFollowsTheStoreKindAndPackage) {
    struct Case {
        const char* file;
        bool amazonFlag;
        // No value, an empty string and a given identifier are three different cases: the app's
        // own page, nothing at all, and that identifier's page.
        std::optional<std::string> storeId;
        const char* url;  // nullptr: nothing opens
    };
    const Case cases[] = {
        {"Nestorine.bin", false, std::nullopt, "market://details?id=com.example.nestorine"},
        {"NestorineSamsung.bin", false, std::nullopt,
         "samsungapps://ProductDetail/com.example.nestorine"},
        {"NestorineAmazon.bin", false, std::nullopt, "amzn://apps/android?p=com.example.nestorine"},
        {"Nestorine.bin", true, std::nullopt, "amzn://apps/android?p=com.example.nestorine"},
        {"Nestorine.bin", false, std::string(), nullptr},
        {"Nestorine.bin", false, std::string("org.given"), "market://details?id=org.given"},
    };
    GameHarness g(game::defaultComponents(), "rating-page", GameHarness::noAds());
    rt::Platform& platform = g.app().platform();
    for (const Case& c : cases) {
        platform.device.mainContentFile = c.file;
        rt::sdk::RatingSdk sdk(platform, c.storeId, {}, {});
        if (c.amazonFlag) sdk.useAmazonStore();
        // One platform serves all the cases and its list of opened links keeps growing, so each
        // case is judged by growth: one more entry, or none where url is null.
        const size_t before = platform.links.opened().size();
        sdk.openRatingPage();
        const auto& opened = platform.links.opened();
        if (!c.url) {
            EXPECT_EQ(opened.size(), before) << c.file;
            continue;
        }
        // This must stop the test on a mismatch, because back() on an empty list is undefined.
        ASSERT_EQ(opened.size(), before + 1) << c.url;
        EXPECT_EQ(opened.back(), c.url);
    }
}

// The main content file's name comes from the settings, so a build can be made for any
// store kind.
TEST(RatingPrompt, MainContentFileComesFromTheSettings) {
    testsupport::TempDir dir("content-file");
    { std::ofstream(dir / "settings.json") << R"({"app.mainContentFile": "NestorineAmazon.bin"})"; }
    app::Options o;
    o.headless = true;
    o.dataDir = dir / "data";
    o.assetsDir = testsupport::sourceAssets();
    o.settingsFile = dir / "settings.json";
    // The settings file is complete by now, as the temporary stream that wrote it closes at the
    // end of its statement. The app is built directly from options here, so the file name comes
    // from the settings and not from a test's assignment.
    app::GameApp game(o);
    EXPECT_EQ(game.platform().device.mainContentFile, "NestorineAmazon.bin");
    EXPECT_EQ(promo::Market::kindFor(game.platform().device), "amazon");
}

}  // namespace
