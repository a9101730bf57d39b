/*
 * Drives the promotion banner end to end against a fake transport and a clock moved by hand, and
 * checks what is on the stage, in the request list and in the log. Each test starts a client
 * through Banner, which answers the registration and the pictures asked for by then, and then
 * calls show. A show takes effect after a short delay, so tests wait before they look at the
 * banner. Banner state such as back, bannerMc and icons is reached through OrbiVanta itself, not
 * through an instance, so each test builds its own world first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PromoWorld.h"
#include "game/Orbivanta.h"
#include "promo/construct/Frame1.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/util/DebugLog.h"

using namespace promo_test;
using promo::OrbiVanta;

namespace {
const std::string kKey = "0123456789abcdef0123456789abcdef";

// A started client with n banner entries and an empty holder on the stage; extra overrides fields
// of the registration answer. Nothing is shown until the test asks for it. w is declared before
// holder, so the holder is released first and the world last.
struct Banner {
    explicit Banner(int n, nlohmann::json extra = {}) {
        OrbiVanta::init(kKey);
        // The registration that init sends is request 0, so init has to come before this answer.
        // The answer brings the banner entries, and with them the picture requests looked up next.
        w.transport->answer(0, authAnswer(3, n, extra));
        // Covers the pictures asked for so far; those of a set that arrives later stay unanswered
        // unless the test answers them.
        for (std::size_t i : w.transport->find("/images/uploads/b"))
            w.transport->answer(i, pngOf(32, 32, 200, 100, 50));
        w.settle();
        holder = std::make_shared<rt::Container>();
        w.stage->addChild(holder);
    }
    void showHorizontal() {
        // After the type come x, y, width and height of the banner, its parent, then x, y, width
        // and height of the content area, and last the thumbnail size. The wait after it outlasts
        // the delay before the banner is built.
        OrbiVanta::show("horizontal", 0, 0, 800, 270, *holder, 64, 12, 724, 248, 235);
        w.waitMs(100);
    }
    // The game id of the thumbnail in the carousel's holder, or "" when none.
    std::string shown() {
        // Needs a built banner, so call it only after a show has taken effect.
        auto ico = OrbiVanta::bannerMc->need<rt::Clip>("icoCont");
        for (const auto& c : ico->children())
            if (auto f = std::dynamic_pointer_cast<promo::Frame1>(c)) return f->game_id();
        return "";
    }
    // The text up to "&id_campaign=" matches the carousel's report for a single entry, not the
    // strip's, which reads "impression/&id_campaigns=".
    std::size_t impressions() { return w.transport->count("sendData/impression&id_campaign="); }
    PromoWorld w;
    std::shared_ptr<rt::Container> holder;
};
}  // namespace

TEST(Carousel, FiveEntriesEachWithItsThumbnailThenWrap) {
    Banner b(5);
    b.showHorizontal();
    ASSERT_TRUE(OrbiVanta::back);
    EXPECT_EQ(OrbiVanta::back->parent(), b.holder.get());
    std::vector<std::string> seen{b.shown()};
    for (int k = 0; k < 5; ++k) {
        // The period is 5 s, so 5.1 s crosses one change each time. Five waits add up to 25.5 s:
        // past the fifth change at 25 s and short of the sixth at 30 s.
        b.w.waitMs(5100);
        seen.push_back(b.shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"200", "201", "202", "203", "204", "200"}));
    EXPECT_EQ(OrbiVanta::bannerMc->need<rt::TextField>("txt")->text(), "BANNER GAME 0");
    // Six showings but five reports: entry 0 coming round again is not reported a second time.
    EXPECT_EQ(b.impressions(), 5u);
    EXPECT_EQ(b.w.transport->requests[b.w.transport->find("sendData/impression&")[3]].url,
              "https://svc.test:8443/index.php?r=sendData/impression&id_campaign=23&master_id=4242"
              "&device_id=dev-0001&game_id=203");
}

TEST(Carousel, OneEntryIsReportedOncePerConstruction) {
    Banner b(1);
    b.showHorizontal();
    // Long enough for three periods, in which the only entry follows itself without a new report.
    b.w.waitMs(16000);
    EXPECT_EQ(b.shown(), "200");
    EXPECT_EQ(b.impressions(), 1u);
}

TEST(Carousel, ArrowShowsTheNextAtOnceAndPausesTheClock) {
    Banner b(5);
    b.showHorizontal();
    b.w.waitMs(2000);
    OrbiVanta::bannerMc->need("btnRight")->dispatchEvent(rt::events::MOUSE_DOWN);
    EXPECT_EQ(b.shown(), "201");
    b.w.waitMs(7800);  // 5 s of pause and 3 s left of the period
    EXPECT_EQ(b.shown(), "201");
    // The waits now add up to 8.2 s, just past the 8 s. A clock that began a full period after the
    // pause would change only at 10 s, so this also shows that the 2 s already run are kept.
    b.w.waitMs(400);
    EXPECT_EQ(b.shown(), "202");
    OrbiVanta::bannerMc->need("btnLeft")->dispatchEvent(rt::events::MOUSE_DOWN);
    EXPECT_EQ(b.shown(), "201");
}

TEST(Carousel, StandsStillWhileTheAppIsInTheBackground) {
    Banner b(5);
    b.showHorizontal();
    b.w.app.deactivated();
    // Two periods would fit in here. The single step after activation shows that the missed
    // changes are not made up for.
    b.w.waitMs(12000);
    EXPECT_EQ(b.shown(), "200");
    b.w.app.activated();
    b.w.waitMs(5100);
    EXPECT_EQ(b.shown(), "201");
}

TEST(Carousel, ShowTwiceWithin100MsBuildsOnceWithTheSecondGeometry) {
    Banner b(3);
    auto other = std::make_shared<rt::Container>();
    b.w.stage->addChild(other);
    OrbiVanta::show("horizontal", 0, 0, 800, 270, *b.holder, 64, 12, 724, 248, 235);
    b.w.waitMs(50);
    // Comes 50 ms after the first call, before anything is built, so its parent, position and size
    // replace the earlier ones.
    OrbiVanta::show("vertical", 5, 6, 270, 800, *other, 12, 64, 248, 724, 235);
    b.w.waitMs(200);
    ASSERT_TRUE(OrbiVanta::back);
    EXPECT_EQ(OrbiVanta::back->parent(), other.get());
    EXPECT_EQ(OrbiVanta::back->x(), 5);
    EXPECT_EQ(b.w.transport->count("campaign/view&"), 2u);
    // Vertical: scale from the content width; alignment 0 centres it.
    const double s = 248.0 / 290;
    EXPECT_DOUBLE_EQ(OrbiVanta::bannerMc->scaleX(), s);
    // Half of the 800 height less half of the scaled 240 height: s is about 0.855, so y is about
    // 400 - 102.6 = 297.4.
    EXPECT_DOUBLE_EQ(OrbiVanta::bannerMc->y(), 400 - 120 * s);
}

TEST(Carousel, VerticalBottomAlignment) {
    Banner b(2, {{"banner_align", 1}});
    OrbiVanta::show("vertical", 0, 0, 270, 800, *b.holder, 12, 64, 248, 724, 235);
    b.w.waitMs(100);
    const double s = 248.0 / 290;
    // The whole scaled height is taken off the bottom edge: 800 - 205.2 = 594.8. Across, the
    // banner stays at 135, half of the 270 width.
    EXPECT_DOUBLE_EQ(OrbiVanta::bannerMc->y(), 800 - 240 * s);
    EXPECT_DOUBLE_EQ(OrbiVanta::bannerMc->x(), 135);
}

TEST(Carousel, NextSetComesFromTheViewRouteAndShowsAtTheNextShow) {
    Banner b(2);
    b.showHorizontal();
    const std::size_t view = b.w.transport->last("campaign/view&");
    EXPECT_EQ(
        b.w.transport->requests[view].url,
        "https://svc.test:8443/index.php?r=campaign/view&key=" + kKey + "&installed_games=" + kKey);
    auto next = bannerSet(4);
    next["games"][0]["game_id"] = "999";
    b.w.transport->answer(view, next.dump());
    // A set without games throws out of answer(), and the good set received before it stays in
    // place, as the next show proves.
    EXPECT_THROW(b.w.transport->answer(view, R"({"total":2})"), std::runtime_error);
    b.showHorizontal();
    // The new set's pictures were never answered: a thumbnail stands in the banner, with its game
    // id, before its picture arrives.
    EXPECT_EQ(b.shown(), "999");
    // The result is false although the banner does come down, so the checks after it look at back
    // and at the holder instead.
    EXPECT_FALSE(OrbiVanta::hide());
    EXPECT_FALSE(OrbiVanta::back);
    EXPECT_EQ(b.holder->numChildren(), 0);
}

// With banner_version 1 the thumbnails stand side by side. Three of 235 take 705 of the 724 width,
// and the 19 left over make four equal gaps of 4.75. The step from one to the next is 235 + 4.75 =
// 239.75, and the height leaves (248 - 235) / 2 = 6.5 above.
TEST(Strip, ThreeThumbnailsAtEqualGapsAndOneReport) {
    Banner b(4, {{"banner_version", 1}});
    b.showHorizontal();
    ASSERT_TRUE(OrbiVanta::_thumbsContainer);
    std::vector<double> xs;
    for (const auto& c : OrbiVanta::_thumbsContainer->children())
        if (auto f = std::dynamic_pointer_cast<promo::Frame1>(c)) {
            xs.push_back(f->x());
            EXPECT_DOUBLE_EQ(f->y(), 6.5);
        }
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_DOUBLE_EQ(xs[0], 4.75);
    EXPECT_DOUBLE_EQ(xs[1], 4.75 + 239.75);
    EXPECT_DOUBLE_EQ(xs[2], 4.75 + 2 * 239.75);
    // The single report lists all four entries as campaign_game pairs, the one without a thumbnail
    // included.
    EXPECT_EQ(b.w.transport->requests[b.w.transport->last("sendData/impression/")].url,
              "https://svc.test:8443/index.php?r=sendData/impression/&id_campaigns=20_200,21_201,"
              "22_202,23_203&master_id4242&device_id"
              "dev-0001");
}

TEST(Strip, ThumbnailClickReportsAndOpensTheStore) {
    Banner b(3, {{"banner_version", 1}});
    b.showHorizontal();
    int clicked = 0;
    OrbiVanta::DISPACHER.addEventListener(
        OrbiVanta::BANNER_CLICKED, rt::listener(&clicked, "c", [&](rt::Event&) { ++clicked; }));
    // The second thumbnail belongs to campaign 21 and game 201, the ids the report has to carry.
    OrbiVanta::icons[1]->dispatchEvent(rt::events::MOUSE_UP);
    EXPECT_EQ(clicked, 1);
    // The report is taken as the newest request, so nothing else may be sent between the click and
    // this line.
    const auto& post = b.w.transport->requests.back();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, "https://svc.test:8443/index.php?r=sendData/click");
    EXPECT_EQ(post.fields, (promo::Transport::Fields{{"id_game", "201"},
                                                     {"device_id", "dev-0001"},
                                                     {"creative_id", "21"},
                                                     {"master_id", "4242"}}));
    EXPECT_EQ(b.w.links.opened(), (std::vector<std::string>{"https://store.test/app/1"}));
}

// Behind an adult check the whole click waits: no event, report or store page until it is
// passed, and none at all when it is not.
TEST(Strip, ThumbnailClickWaitsForTheAdultCheck) {
    for (const bool passed : {true, false}) {
        SCOPED_TRACE(passed ? "passed" : "failed");
        Banner b(3, {{"banner_version", 1}});
        b.showHorizontal();
        std::function<void()> pass;
        // This check only stores the continuation and counts as showing while it holds one, so the
        // test decides when, or whether, the click goes on.
        b.w.links.setLeaveCheck({.ask = [&](std::function<void()> p) { pass = std::move(p); },
                                 .showing = [&] { return static_cast<bool>(pass); }});
        int clicked = 0;
        OrbiVanta::DISPACHER.addEventListener(
            OrbiVanta::BANNER_CLICKED, rt::listener(&clicked, "c", [&](rt::Event&) { ++clicked; }));
        // Counted after the show, so the banner's own requests do not blur the comparison.
        const std::size_t requests = b.w.transport->requests.size();
        OrbiVanta::icons[1]->dispatchEvent(rt::events::MOUSE_UP);
        ASSERT_TRUE(pass) << "the check was asked";
        EXPECT_EQ(clicked, 0);
        EXPECT_EQ(b.w.transport->requests.size(), requests);
        EXPECT_TRUE(b.w.links.opened().empty());
        // A failed check has no call of its own: the continuation is just never run.
        if (passed) pass();
        EXPECT_EQ(clicked, passed ? 1 : 0);
        EXPECT_EQ(b.w.transport->requests.size(), requests + (passed ? 1 : 0));
        EXPECT_EQ(b.w.links.opened().size(), passed ? 1u : 0u);
        // The listener refers to this pass's counter, so it is removed before the counter goes out
        // of scope.
        OrbiVanta::DISPACHER.removeEventListener(OrbiVanta::BANNER_CLICKED,
                                                 rt::keyOf(&clicked, "c"));
        // The check's lambdas refer to pass, which is destroyed before b, so links must let go of
        // them first.
        b.w.links.setLeaveCheck({});
    }
}

TEST(Placeholder, PassesItsDrawnGeometryToShow) {
    // At scale 0.5 each measure is halved, and the thumbnail size comes out whole: 235 * 0.5 =
    // 117.5 is expected as 117.
    const struct {
        double scale;
        double w, h, cx, cy, cw, ch, ts;
    } cases[] = {{1, 800, 270, 64, 12, 724, 248, 235}, {0.5, 400, 135, 32, 6, 362, 124, 117}};
    for (const auto& c : cases) {
        Banner b(1);
        game::registerPromotionPlaceholder(b.w.library);
        auto ph = std::dynamic_pointer_cast<game::Orbivanta>(b.w.library.create("Orbivanta"));
        ASSERT_TRUE(ph);
        // Set before the placeholder is added, because adding it turns the scale into the sizes in
        // params and puts the scale back to 1.
        ph->setScaleX(c.scale), ph->setScaleY(c.scale);
        b.holder->setName("dialog");
        b.holder->addChild(ph);
        const auto& p = OrbiVanta::params;
        EXPECT_EQ(p.type, "horizontal");
        EXPECT_EQ(ph->scaleX(), 1);
        EXPECT_EQ((std::vector<double>{p.width, p.height, p.cont_x, p.cont_y, p.cont_width,
                                       p.cont_height, p.thumb_size}),
                  (std::vector<double>{c.w, c.h, c.cx, c.cy, c.cw, c.ch, c.ts}));
        EXPECT_FALSE(ph->need("orbivanta_btn")->visible());
        EXPECT_EQ(game::Orbivanta::getInstance(*b.holder), ph);
        b.w.waitMs(100);
        ASSERT_TRUE(OrbiVanta::back);
        b.holder->removeChild(ph.get());
        EXPECT_FALSE(OrbiVanta::back);
        // Only the first addition places the banner; its own show lays it out again.
        b.w.transport->answer(b.w.transport->last("campaign/view&"), bannerSet(2).dump());
        b.w.settle();
        b.holder->addChild(ph);
        b.w.waitMs(100);
        EXPECT_FALSE(OrbiVanta::back);
        ph->show();
        b.w.waitMs(100);
        EXPECT_TRUE(OrbiVanta::back);
        // Emptied here so that the line logged by setVisible is the only one compared.
        rt::DebugLog::clear();
        std::static_pointer_cast<rt::DisplayObject>(ph)->setVisible(false);
        EXPECT_FALSE(ph->visible());
        EXPECT_EQ(rt::DebugLog::lines(), std::vector<std::string>{"[orbivanta] set visible false"});
    }
}

// The carousel goes round every entry of the set; only the first `total` get thumbnails,
// and the others show their names alone.
TEST(Carousel, CyclesEveryEntryWithThumbnailsForTheFirstTotalOnly) {
    for (int total : {2, 0}) {
        SCOPED_TRACE("total " + std::to_string(total));
        auto set = bannerSet(4);
        set["total"] = total;
        Banner b(4, {{"banners", set}});
        // With a total of 2, b0 and b1 are asked for and b2 is not; with 0, none is.
        EXPECT_EQ(b.w.transport->count("/images/uploads/b0.png") +
                      b.w.transport->count("/images/uploads/b1.png") +
                      b.w.transport->count("/images/uploads/b2.png"),
                  static_cast<std::size_t>(total));
        b.showHorizontal();
        ASSERT_TRUE(OrbiVanta::back) << "a banner is built whatever the total";
        std::vector<std::string> names, thumbs;
        for (int k = 0; k < 4; ++k) {
            // Name and thumbnail are read before the wait, so pass k sees entry k.
            names.push_back(OrbiVanta::bannerMc->need<rt::TextField>("txt")->text());
            thumbs.push_back(b.shown());
            b.w.waitMs(5100);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"BANNER GAME 0", "BANNER GAME 1",
                                                   "BANNER GAME 2", "BANNER GAME 3"}));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(thumbs[k], k < total ? std::to_string(200 + k) : "") << k;
    }
}

// Sets that keep arriving before any show do not pile up thumbnails: a newer set takes over
// the waiting thumbnails of the pairs it lists, which are the ones the pick would show, and
// the rest go.
TEST(Carousel, WaitingThumbnailsDoNotGrowWithEverySetBeforeAShow) {
    Banner b(3);
    b.showHorizontal();
    const std::size_t view = b.w.transport->last("campaign/view&");
    const std::size_t pictures = b.w.transport->count("/images/uploads/b");
    b.w.transport->answer(view, bannerSet(4).dump());
    ASSERT_EQ(OrbiVanta::iconsNext.size(), 4u);
    const auto first = OrbiVanta::iconsNext[0];
    // Even passes bring two entries and odd ones four, so the last leaves four. Each of the five
    // odd passes asks again for two pictures, which gives the 5 * 2 below; the 4 is the first
    // set's own.
    for (int k = 0; k < 10; ++k) b.w.transport->answer(view, bannerSet(k % 2 ? 4 : 2).dump());
    EXPECT_EQ(OrbiVanta::iconsNext.size(), 4u);
    EXPECT_EQ(OrbiVanta::iconsNext[0], first);
    // Pairs 2 and 3 went with the sets of two and were asked for again.
    EXPECT_EQ(b.w.transport->count("/images/uploads/b"), pictures + 4 + 5 * 2);
    b.showHorizontal();
    // The show moves the waiting thumbnail itself into the banner instead of making another.
    EXPECT_TRUE(OrbiVanta::bannerMc->need<rt::Clip>("icoCont")->contains(first.get()));
}

// A rejected banner set carries the answer's text on one line, and a background with no
// picture name says so, as every failed picture does.
TEST(Carousel, RejectedSetsAndMissingBackgroundsAreReported) {
    // Cleared before the client is built, since the missing background is reported during
    // construction.
    rt::DebugLog::clear();
    Banner b(2, {{"image_h", ""}});
    const auto log = rt::DebugLog::lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Error: no usable picture address"), log.end());
    b.showHorizontal();
    const std::size_t view = b.w.transport->last("campaign/view&");
    try {
        // The answer holds a line break, an escape and a delete character, so quoting it unchanged
        // would break the log line.
        b.w.transport->answer(view, "{\"total\":2}\r\n\x1b[31mred\x7f");
        ADD_FAILURE() << "a set without games is rejected";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(OrbiVanta::REJECT_CAMPAIGN, 0), 0u);
        // Taking the bytes as unsigned keeps those from 0x80 up from turning negative and counting
        // as control characters.
        EXPECT_EQ(std::count_if(what.begin(), what.end(),
                                [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
                  0)
            << what;
    }
}
