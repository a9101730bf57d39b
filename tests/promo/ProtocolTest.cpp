/*
 * Checks what the client sends to the service and how it takes the answers. Most tests build a
 * PromoWorld and call init, whose getAuth becomes request 0, then answer it and compare the
 * client's static state, its events and the recorded addresses. Rejected answers surface as
 * exceptions from answer(), and hold-offs are passed by ticking frames. The route tests call the
 * address builders directly and need no world.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PromoWorld.h"
#include "promo/Answers.h"
#include "promo/MoreGamesApp.h"
#include "promo/Routes.h"
#include "promo/View.h"
#include "promo/utils/Data.h"
#include "runtime/events/InputEvents.h"
#include "runtime/text/OutsideText.h"
#include "runtime/util/DebugLog.h"
#include "runtime/util/JsonDepth.h"

using namespace promo_test;
using promo::OrbiVanta;
namespace routes = promo::routes;

namespace {
const std::string kKey = "0123456789abcdef0123456789abcdef";
// Follows from the host PromoWorld passes to Path::configure; the two must change together.
const std::string kApi = "https://svc.test:8443/index.php?r=";

// Counts dispatches from its construction on. The listener captures this, so a counter must stay
// alive and in place for as long as its event can be dispatched.
struct EventCounter {
    explicit EventCounter(const char* name) {
        OrbiVanta::DISPACHER.addEventListener(
            name, rt::listener(this, name, [this](rt::Event&) { ++n; }));
    }
    int n = 0;
};
}  // namespace

TEST(Routes, EveryRouteOnTheWireAsTheServiceReadsIt) {
    const struct {
        std::string got, want;
    } cases[] = {
        {routes::getAuth("k1", true, "dev-1", true, "k1,k2"),
         "getAuth/index&key=k1&install=true&udid=dev-1&instantiate=true&installed_games=k1,k2"},
        {routes::viewMoreapps("k1", "k1"), "campaign/viewMoreapps&key=k1&installed_games=k1"},
        {routes::view("k1", "k1,k9"), "campaign/view&key=k1&installed_games=k1,k9"},
        {routes::moreappsClick(12, 345, 7, "dev-1"),
         "sendData/moreappsClick&id_campaign=12&game_id=345&master_id=7&device_id=dev-1"},
        {routes::moreappsImpression("1_2,3_4", 7, "dev-1"),
         "sendData/moreappsImpression&id_campaigns=1_2,3_4&master_id=7&device_id=dev-1"},
        {routes::impression(12, 7, "dev-1", 345),
         "sendData/impression&id_campaign=12&master_id=7&device_id=dev-1&game_id=345"},
        {routes::impressionV1("1_2,3_4", 7, "dev-1"),
         "sendData/impression/&id_campaigns=1_2,3_4&master_id7&device_id"
         "dev-1"},
        // Values the device supplies cannot add query parameters.
        {routes::getAuth("a&b=c", false, "x y/é", true, "k 1,a&b"),
         "getAuth/index&key=a%26b%3Dc&install=false&udid=x%20y%2F%C3%A9&instantiate=true&"
         "installed_games=k%201,a%26b"},
    };
    // Commas between installed games stay plain because they separate the list, while characters
    // inside a key are escaped: "k 1,a&b" becomes "k%201,a%26b". Text beyond ASCII is escaped byte
    // by byte, so é gives %C3%A9.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(routes::percentEncode("az-_.~\x01"), "az-_.%7E%01");
}

TEST(Auth, FirstRunRegistersTheBridgeIdentifierLaterRunsTheStoredOne) {
    // Both worlds use this folder, which makes the second a later start of the same installation.
    // The inner scope ends the first world before the second attaches the client again.
    const auto dir = freshDir("auth");
    {
        PromoWorld w(dir, "dev-first");
        OrbiVanta::init(kKey);
        ASSERT_EQ(w.transport->count("getAuth"), 1u);
        EXPECT_EQ(w.transport->requests[0].url, kApi + "getAuth/index&key=" + kKey +
                                                    "&install=true&udid=dev-first&instantiate=true"
                                                    "&installed_games=" +
                                                    kKey);
        EXPECT_EQ(promo::Data::load("UDID"), "dev-first");
        // -1 is the state while the answer is awaited. Other tests see it become 1 once an answer
        // has been read, even a rejected one, or 0 when the hold-off runs out without one.
        EXPECT_EQ(OrbiVanta::getAuthLoaded, -1);
    }
    // A different bridge identifier shows which source is used: the address must still carry the
    // stored dev-first.
    PromoWorld w(dir, "dev-other");
    OrbiVanta::init(kKey);
    const auto& url = w.transport->requests.at(w.transport->last("getAuth")).url;
    EXPECT_NE(url.find("&install=false&udid=dev-first&instantiate=true"), std::string::npos) << url;
}

TEST(Auth, BridgeFailureOnFirstRunSendsNothingButInitCarriesOn) {
    PromoWorld w(freshDir("bridge"), "!fail");
    int leave = 0;
    // Stands in for the game's own key listener, which should hear Back when no overlay is open.
    w.app.addEventListener(rt::events::KEY_DOWN,
                           rt::listener(&leave, "leave", [&](rt::Event&) { ++leave; }));
    OrbiVanta::init(kKey);
    EXPECT_EQ(w.transport->count("getAuth"), 0u);
    EXPECT_FALSE(promo::Data::load("UDID").has_value());
    // The later steps ran: Back is handled, and the list hold-off ends after 1.5 s.
    w.app.keyPressed(rt::Key::Back);
    EXPECT_FALSE(w.app.exitRequested());
    EXPECT_EQ(leave, 1);
    // 1600 ms is 48 frames at 30 a second, just past the 45 frames of the 1.5 s hold-off.
    w.waitMs(1600);
    EXPECT_EQ(OrbiVanta::moreGameListloaded, 0);
}

// Later starts send the stored identifier, so an empty one, once saved, would be used from then
// on.
TEST(Auth, EmptyIdentifierIsNeverStored) {
    PromoWorld w(freshDir("empty"), "");
    OrbiVanta::init(kKey);
    EXPECT_EQ(w.transport->count("getAuth"), 0u);
    EXPECT_FALSE(promo::Data::load("UDID").has_value());
}

TEST(Auth, InitTwiceReplacesSettingsAndStartsNothing) {
    PromoWorld w;
    OrbiVanta::init(kKey, 2, 0);
    // Set by hand so the second init has something to clear; it must replace the parameters as a
    // whole, not just the key.
    OrbiVanta::params.hasGeometry = true;
    const std::size_t sent = w.transport->requests.size();
    OrbiVanta::init("otherkey0000", 1, -1);
    EXPECT_EQ(OrbiVanta::params.key, "otherkey0000");
    EXPECT_FALSE(OrbiVanta::params.hasGeometry);
    EXPECT_EQ(OrbiVanta::bannerVersion, 1);
    EXPECT_EQ(OrbiVanta::bannerAlign, -1);
    EXPECT_EQ(w.transport->requests.size(), sent);
}

TEST(Auth, NetworkChangesWithinTheHoldOffSendOneRequest) {
    PromoWorld w;
    OrbiVanta::init(kKey);
    // Answered at once, so what holds back the next requests is the hold-off and not an
    // outstanding request.
    w.transport->answer(0, authAnswer());
    w.waitMs(2000);
    w.app.networkChanged();
    w.waitMs(2000);
    w.app.networkChanged();
    EXPECT_EQ(w.transport->count("getAuth"), 1u);
    w.waitMs(3000);  // 7 s after the first request
    w.app.networkChanged();
    EXPECT_EQ(w.transport->count("getAuth"), 2u);
    EXPECT_EQ(OrbiVanta::testEventText, "[NTWORK EVENT]:");
}

TEST(Auth, AnswerEnablesTheOverlayAndKeepsWhatItSays) {
    PromoWorld w;
    OrbiVanta::init(kKey, 2, 1);
    auto more = moreApps(3, 2);
    w.transport->answer(
        0, authAnswer(3, 2, {{"banner_version", 1}, {"banner_align", 0}, {"moreapps", more}}));
    EXPECT_EQ(OrbiVanta::getAuthLoaded, 1);
    EXPECT_EQ(OrbiVanta::master_id, 4242);
    EXPECT_TRUE(OrbiVanta::moreGamesEnable);
    // Every entry of the array, whatever total says; total limits what the overlay takes.
    EXPECT_EQ(OrbiVanta::moreGamesAppList, "10_100,11_101,12_102");
    EXPECT_EQ(OrbiVanta::moreGamesApp->viewList().size(), 2u);
    EXPECT_EQ(OrbiVanta::bannerVersion, 1);
    EXPECT_EQ(OrbiVanta::bannerAlign, 1);  // 0 leaves the alignment given to init
    EXPECT_EQ(OrbiVanta::moreGameListloaded, 1);
    // A second answer of overlapping requests is ignored.
    OrbiVanta::master_id = 1;
    w.transport->answer(0, authAnswer());
    // The marker 1 differs from the 4242 in the answer, so an answer that was taken in would show
    // here.
    EXPECT_EQ(OrbiVanta::master_id, 1);
}

TEST(Auth, AnswersOfTheWrongShapeAreRejectedWithTheFixedText) {
    // In order: no JSON at all, success false, success as a string, a total that is not a number,
    // banners as an array, and no moreapps.
    const std::string cases[] = {
        "not json",
        R"({"success":false,"master_id":77})",
        R"({"success":"true","master_id":77})",
        R"({"success":true,"master_id":77,"banners":{"total":1,"games":[]},"moreapps":{"total":"x","games":[]}})",
        R"({"success":true,"master_id":77,"banners":[],"moreapps":{"total":0,"games":[]}})",
        R"({"success":true,"master_id":77,"banners":{"total":1,"games":[]}})",
    };
    for (const auto& body : cases) {
        PromoWorld w;
        OrbiVanta::init(kKey);
        try {
            w.transport->answer(0, body);
            // Without this, a body that is wrongly accepted would throw nothing and could slip
            // past the check of the text.
            ADD_FAILURE() << "accepted: " << body;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), OrbiVanta::REJECT_AUTH) << body;
        }
        EXPECT_EQ(OrbiVanta::getAuthLoaded, 1) << body;
        EXPECT_FALSE(OrbiVanta::moreGamesEnable) << body;
        // The master id is taken over before the rest is checked, so 77 stays even when success is
        // false; only a body that cannot be parsed leaves 0.
        EXPECT_EQ(OrbiVanta::master_id, body == "not json" ? 0 : 77) << body;
    }
}

// Nesting is refused before a document is built or copied (a copy recurses per level).
TEST(Answers, EveryReaderRefusesNestingBeyondTheLimit) {
    const auto arrays = [](std::size_t levels) {
        return std::string(levels, '[') + std::string(levels, ']');
    };
    // Each reader: how to reach its request, and the text its rejections begin with.
    const struct {
        const char* reader;
        std::function<std::size_t(PromoWorld&)> request;
        const char* reject;
        std::string (*good)();  // an answer it takes
    } readers[] = {
        {"auth", [](PromoWorld&) { return std::size_t{0}; }, OrbiVanta::REJECT_AUTH,
         [] { return authAnswer(); }},
        {"list",
         [](PromoWorld& w) {
             auto holder = std::make_shared<rt::Container>();
             w.stage->addChild(holder);
             // The auth request stays unanswered because its answer would bring the list along.
             // After the wait, showing the overlay requests the list separately.
             w.waitMs(1600);
             OrbiVanta::showMoreGamesApp(*holder);
             return w.transport->last("viewMoreapps");
         },
         OrbiVanta::REJECT_LIST, [] { return moreApps(3).dump(); }},
        {"campaign",
         [](PromoWorld& w) {
             // The banner needs an accepted auth answer first. The 100 ms are three frames, after
             // which the campaign request is expected.
             w.transport->answer(0, authAnswer());
             auto holder = std::make_shared<rt::Container>();
             w.stage->addChild(holder);
             OrbiVanta::show("horizontal", 0, 0, 800, 270, *holder, 64, 12, 724, 248, 235);
             w.waitMs(100);
             return w.transport->last("campaign/view&");
         },
         OrbiVanta::REJECT_CAMPAIGN, [] { return bannerSet(3).dump(); }},
    };
    // The enclosing object counts as a level. With a limit of 64, 63 nested arrays inside it make
    // 64 and pass, while 64 arrays make 65 and are refused.
    const struct {
        const char* what;
        std::string body;  // whole answer, or the value the reader's answer gets as "deep"
        bool whole, refused;
    } bodies[] = {
        {"140 000 levels, success false", R"({"success":false,"x":)" + arrays(140'000) + "}", true,
         true},
        {"one level past the limit", arrays(rt::kMaxJsonDepth), false, true},
        {"at the limit", arrays(rt::kMaxJsonDepth - 1), false, false},
    };
    for (const auto& r : readers)
        for (const auto& b : bodies) {
            SCOPED_TRACE(std::string(r.reader) + ": " + b.what);
            PromoWorld w;
            OrbiVanta::init(kKey);
            const std::size_t i = r.request(w);
            // Cleared once the request is out, so only lines written while reading the answer are
            // searched below.
            rt::DebugLog::clear();
            // Position 1 is just behind the opening brace, so a good answer becomes
            // {"deep":[[...]],... and stays valid apart from its depth.
            const std::string body =
                b.whole ? b.body : r.good().insert(1, R"("deep":)" + b.body + ",");
            try {
                w.transport->answer(i, body);
                EXPECT_FALSE(b.refused) << "accepted";
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(b.refused) << e.what();
                // Only the beginning is compared, since a rejection may carry more text after it.
                EXPECT_TRUE(std::string(e.what()).starts_with(r.reject)) << e.what();
            }
            bool logged = false;
            for (const auto& l : rt::DebugLog::lines())
                logged |= l.find("nested deeper than 64 levels") != std::string::npos;
            // The log line tells the causes apart: the first body says success false and would be
            // rejected by the auth reader even without its nesting.
            EXPECT_EQ(logged, b.refused);
        }
}

// Titles of 300 000 characters or 30 000 marks froze a frame for seconds in the overlay.
TEST(Answers, NamesAndTitlesAreBoundedBeforeLayout) {
    std::string marks = "a";
    for (int i = 0; i < 30'000; ++i) marks += "\u0301";
    const std::string longText(300'000, 'x');
    const std::string bounded = std::string(promo::answers::kMaxNameCharacters, 'x') + "\u2026";
    const std::string boundedMarks = rt::boundOutsideText(marks, 1000);
    // The base letter takes one byte and each U+0301 two in UTF-8, so the size shows that exactly
    // kMaxMarksPerBase marks were kept.
    ASSERT_EQ(boundedMarks.size(), 1 + 2 * rt::kMaxMarksPerBase);
    // Both inputs go through both readers, so the bound must hold for the title of a listed game
    // and the name of a banner game alike. A text cut for length ends in an ellipsis; one cut for
    // marks does not.
    for (const auto& [text, want] : {std::pair{longText, bounded}, {marks, boundedMarks}}) {
        auto more = moreApps(1);
        more["games"][0]["title"] = text;
        EXPECT_EQ(promo::answers::moreApps(more).games.at(0).title, want);
        auto banners = bannerSet(1);
        banners["games"][0]["name"] = text;
        EXPECT_EQ(promo::answers::bannerSet(banners).games.at(0).name, want);
    }
}

TEST(Auth, TransportErrorChangesNothing) {
    PromoWorld w;
    OrbiVanta::init(kKey);
    w.transport->answer(0, "<html>boom</html>", false);
    EXPECT_EQ(OrbiVanta::getAuthLoaded, -1);
    // A failed transport does not end the wait early: the state stays -1 until the hold-off is
    // over and then returns to 0.
    w.waitMs(6100);
    EXPECT_EQ(OrbiVanta::getAuthLoaded, 0);
}

TEST(MoreApps, ListRequestWaitsOutTheHoldOffAndARejectedListEndsRequests) {
    PromoWorld w;
    OrbiVanta::init(kKey);
    auto holder = std::make_shared<rt::Container>();
    w.stage->addChild(holder);
    // Still inside the hold-off, so the call neither requests the list nor shows the overlay;
    // nothing is queued for later, and the test has to ask again after the wait.
    OrbiVanta::showMoreGamesApp(*holder);
    EXPECT_EQ(w.transport->count("viewMoreapps"), 0u);
    EXPECT_FALSE(OrbiVanta::moreGamesApp->view().visible());
    w.waitMs(1600);
    OrbiVanta::showMoreGamesApp(*holder);
    ASSERT_EQ(w.transport->count("viewMoreapps"), 1u);
    EXPECT_EQ(w.transport->requests[w.transport->last("viewMoreapps")].url,
              kApi + "campaign/viewMoreapps&key=" + kKey + "&installed_games=" + kKey);
    try {
        w.transport->answer(w.transport->last("viewMoreapps"), R"({"total":3})");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        // A rejected list puts the answer's body behind the fixed text, whereas a rejected auth
        // answer gives the fixed text alone.
        EXPECT_EQ(std::string(e.what()), std::string(OrbiVanta::REJECT_LIST) + R"({"total":3})");
    }
    // Waiting as long as before rules out the hold-off as the reason: after a rejected list, no
    // further request is sent.
    w.waitMs(1600);
    OrbiVanta::showMoreGamesApp(*holder);
    EXPECT_EQ(w.transport->count("viewMoreapps"), 1u);
}

TEST(MoreApps, EmptyListInTheAuthAnswerClosesTheOpenOverlay) {
    PromoWorld w;
    OrbiVanta::init(kKey);
    w.transport->answer(0, authAnswer(3));
    EventCounter dismissed(OrbiVanta::MOREAPPS_DISMISSED);
    OrbiVanta::showMoreGamesApp(*w.stage);
    ASSERT_TRUE(OrbiVanta::moreGamesApp->view().visible());
    EXPECT_EQ(w.transport->requests[w.transport->last("moreappsImpression")].url,
              kApi +
                  "sendData/moreappsImpression&id_campaigns=10_100,11_101,12_102&master_id=4242"
                  "&device_id=dev-0001");
    // Put back by hand, because in state 1 a second auth answer would be ignored.
    OrbiVanta::getAuthLoaded = 0;
    w.transport->answer(0, authAnswer(0));
    EXPECT_FALSE(OrbiVanta::moreGamesApp->view().visible());
    EXPECT_EQ(dismissed.n, 1);
    EXPECT_FALSE(OrbiVanta::moreGamesEnable);
    OrbiVanta::showMoreGamesApp(*w.stage);
    EXPECT_FALSE(OrbiVanta::moreGamesApp->view().visible());
}

TEST(Keys, BackClosesTheOverlayOrReachesTheLeaveDialog) {
    PromoWorld w;
    OrbiVanta::init(kKey);
    w.transport->answer(0, authAnswer(3));
    int leave = 0;
    w.app.addEventListener(rt::events::KEY_DOWN,
                           rt::listener(&leave, "leave", [&](rt::Event&) { ++leave; }));
    // The overlay is reopened for each key. While it is open it uses the key up, so the game's
    // listener must not hear it; only the Back pressed after the loop gets through.
    for (rt::Key key : {rt::Key::Back, rt::Key::Menu}) {
        OrbiVanta::showMoreGamesApp(*w.stage);
        w.app.keyPressed(key);
        EXPECT_FALSE(OrbiVanta::moreGamesApp->view().visible());
        EXPECT_EQ(leave, 0);
    }
    w.app.keyPressed(rt::Key::Back);
    EXPECT_EQ(leave, 1);
    EXPECT_FALSE(w.app.exitRequested());  // the default action of Back is always suppressed
}

TEST(Clicks, RowClickSendsEventOpensStoreAndReports) {
    PromoWorld w;
    OrbiVanta::init(kKey);
    w.transport->answer(0, authAnswer(3));
    EventCounter clicked(OrbiVanta::MOREAPPS_CLICKED);
    // Index 1 is the second game of the list, hence campaign 11, game 101 and the store address
    // ending in game1.
    OrbiVanta::moreAppSendClick(*OrbiVanta::moreGamesApp->getGameInfo(1));
    EXPECT_EQ(clicked.n, 1);
    ASSERT_EQ(w.links.opened().size(), 1u);
    EXPECT_EQ(w.links.opened()[0], "market://details?id=com.maker.game1");
    // The report is the last request sent, so back() finds it without a search.
    EXPECT_EQ(
        w.transport->requests.back().url,
        kApi +
            "sendData/moreappsClick&id_campaign=11&game_id=101&master_id=4242&device_id=dev-0001");
}

TEST(Clicks, UnsafeStoreLinksAreDroppedWhole) {
    // Covers schemes other than the store's and the web's, an empty link, one with a line break
    // inside and a market link with nothing behind the scheme.
    const std::string links[] = {"file:///etc/passwd",
                                 "intent://x#Intent;end",
                                 "javascript:alert(1)",
                                 "data:text/html,hi",
                                 "",
                                 "https://a.test/\nx",
                                 "market://",
                                 "ftp://a.test/"};
    for (const auto& link : links) {
        PromoWorld w;
        OrbiVanta::init(kKey);
        auto more = moreApps(1);
        more["games"][0]["market_url"] = link;
        w.transport->answer(0, authAnswer(1, 1, {{"moreapps", more}}));
        EventCounter clicked(OrbiVanta::MOREAPPS_CLICKED);
        // Counted after the auth answer, so the comparison below covers only what the click sends.
        // A refused link must suppress the event, the opening and the report together.
        const std::size_t sent = w.transport->requests.size();
        OrbiVanta::moreAppSendClick(*OrbiVanta::moreGamesApp->getGameInfo(0));
        EXPECT_EQ(clicked.n, 0) << link;
        EXPECT_TRUE(w.links.opened().empty()) << link;
        EXPECT_EQ(w.transport->requests.size(), sent) << link;
    }
}

TEST(Logging, DebugLogKeepsTheTextAndAnnouncesIt) {
    PromoWorld w;
    EventCounter logged(OrbiVanta::EXTERNAL_LOG);
    OrbiVanta::debugLog("hello");
    EXPECT_EQ(OrbiVanta::testEventText, "hello");
    EXPECT_EQ(logged.n, 1);
}

// A picture name goes on the path as the service gives it: only what a URL path cannot hold
// is escaped, escapes it already has stay, and a name that steps out of the uploads folder,
// however it spells the step, gives no address.
TEST(Routes, PictureNamesStayBelowTheUploadsFolder) {
    // The second argument gives pictures a host of their own, and their addresses use plain http.
    promo::Path::configure("svc.test:8443", "pics.test");
    const struct {
        const char* name;
        const char* path;  // after "http://pics.test/images/uploads/"; nullptr: no address
    } cases[] = {
        {"g1.png", "g1.png"},
        {"a%20b.png", "a%20b.png"},
        {"a b.png", "a%20b.png"},
        {"dir/sub/x.jpg", "dir/sub/x.jpg"},
        {"x.png?v=2#top", "x.png%3Fv=2%23top"},
        {"é.png", "%C3%A9.png"},
        {"100%.png", "100%25.png"},
        {"a%2.png", "a%252.png"},
        {"(1)+~'.png", "(1)+~'.png"},
        {"..", nullptr},
        {"../x.png", nullptr},
        {"a/../x.png", nullptr},
        {"%2e%2e/x.png", nullptr},
        {"..%2Fx.png", nullptr},
        {"a%5c..%5cx.png", nullptr},
        {"./x.png", nullptr},
        {"/x.png", nullptr},
        {"a//x.png", nullptr},
        {"", nullptr},
    };
    // A percent sign stays only when two hex digits follow: "a%20b.png" is unchanged, but
    // "a%2.png" becomes "a%252.png". Steps are recognised in escaped form too, so "%2e%2e/x.png"
    // counts as "../x.png" and gives an empty string.
    for (const auto& c : cases) {
        const std::string got = promo::Path::icon(c.name);
        EXPECT_EQ(got, c.path ? std::string("http://pics.test/images/uploads/") + c.path : "")
            << c.name;
    }
    // The hosts are static state and no world is involved here, so they are put back by hand for
    // the tests that follow.
    promo::Path::reset();
}
