#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "PromoWorld.h"
#include "promo/GameInfo.h"
#include "promo/MoreGamesApp.h"
#include "promo/View.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"
#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/FileCalls.h"
#include "runtime/storage/LengthPrefixedFile.h"
#include "runtime/util/DebugLog.h"

using namespace promo_test;
using promo::GameInfo;
using promo::OrbiVanta;
using promo::View;

namespace {
const std::string kKey = "0123456789abcdef0123456789abcdef";

// A started client whose list holds n games, the overlay open.
struct Overlay {
    explicit Overlay(int n, std::filesystem::path dir = freshDir("ov")) : w(std::move(dir)) {
        OrbiVanta::init(kKey);
        w.transport->answer(0, authAnswer(n));
        OrbiVanta::showMoreGamesApp(*w.stage);
    }
    View& view() { return OrbiVanta::moreGamesApp->view(); }
    // Drags the list by dy stage units in one tick per step, then lets it settle.
    void drag(double dy, int steps) {
        w.stage->pointerMove(640, 600);
        w.stage->pointerDown(640, 600);
        w.tick();
        for (int i = 1; i <= steps; ++i) {
            w.stage->pointerMove(640, 600 + dy * i / steps);
            w.tick();
        }
        w.stage->pointerUp(640, 600 + dy);
        w.tick(60);
    }
    void scrollToEnd() {
        for (int k = 0; k < 30; ++k) drag(-400, 4);
    }
    // Lets the list and its entries arrive and answers every icon with the same picture.
    void loadIcons(const std::string& png) {
        w.settle();
        w.tick(60);
        for (std::size_t i : w.transport->find("/images/uploads/g")) w.transport->answer(i, png);
        w.settle();
    }
    PromoWorld w;
};
}  // namespace

TEST(Overlay, SevenEntriesScrollBy53SixDoNotScroll) {
    {
        Overlay o(7);
        EXPECT_EQ(o.view().offset(), 384);
        o.scrollToEnd();
        EXPECT_EQ(o.view().offset(), 331);
        EXPECT_EQ(o.view().firstPooled(), 0);
        o.drag(900, 4);
        EXPECT_EQ(o.view().offset(), 384);
    }
    Overlay o(6);
    o.scrollToEnd();
    EXPECT_EQ(o.view().offset(), 384);
    o.w.tick();
    EXPECT_FALSE(o.view().skin()->need("btnUp")->visible());
    EXPECT_FALSE(o.view().skin()->need("btnDown")->visible());
}

TEST(Overlay, TwentyEntriesEndAtMinus1333WithTheLastPooledRowHidden) {
    Overlay o(20);
    o.w.tick();
    EXPECT_FALSE(o.view().skin()->need("btnUp")->visible());
    EXPECT_TRUE(o.view().skin()->need("btnDown")->visible());
    o.scrollToEnd();
    EXPECT_EQ(o.view().offset(), -1333);
    std::vector<int> inx;
    for (const auto& r : o.view().rows()) inx.push_back(r.inx);
    EXPECT_EQ(inx, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_FALSE(o.view().rows().back().mc->visible());
    EXPECT_EQ(o.view().rows()[9].mc->need<rt::TextField>("txtTitle")->text(), "Game 19");
    EXPECT_TRUE(o.view().skin()->need("btnUp")->visible());
    EXPECT_FALSE(o.view().skin()->need("btnDown")->visible());
    // The arrow brings it back to the top.
    o.w.stage->pointerDown(1196 * 1.0, 230 * 0.8);
    o.w.tick(200);
    o.w.stage->pointerUp(1196, 230 * 0.8);
    o.w.tick(60);
    EXPECT_EQ(o.view().offset(), 384);
    EXPECT_EQ(o.view().firstPooled(), 0);
}

TEST(Overlay, AScrollIsNotAClick) {
    Overlay o(20);
    // Row 1 stands at 116 + 128 in design units, 0.8 of that on the stage.
    const double rowY = (116 + 128 + 60) * 0.8;
    o.w.stage->pointerMove(640, rowY);
    o.w.stage->pointerDown(640, rowY);
    o.w.tick();
    o.w.stage->pointerMove(640, rowY - 10);
    o.w.tick();
    o.w.stage->pointerUp(640, rowY - 10);
    EXPECT_TRUE(o.w.links.opened().empty());
    o.w.tick(30);
    // A press and release in place is a click on that row.
    const double y2 = (o.view().offset() - 268 + 2 * 128 + 60) * 0.8;
    o.w.stage->pointerMove(640, y2);
    o.w.stage->pointerDown(640, y2);
    o.w.tick();
    o.w.stage->pointerUp(640, y2);
    ASSERT_EQ(o.w.links.opened().size(), 1u);
}

TEST(Overlay, CloseButtonDismissesOnce) {
    Overlay o(3);
    int dismissed = 0;
    OrbiVanta::DISPACHER.addEventListener(
        OrbiVanta::MOREAPPS_DISMISSED,
        rt::listener(&dismissed, "d", [&](rt::Event&) { ++dismissed; }));
    o.w.stage->pointerMove(1196, 56 * 0.8);
    o.w.stage->pointerDown(1196, 56 * 0.8);
    o.w.stage->pointerUp(1196, 56 * 0.8);
    EXPECT_FALSE(o.view().visible());
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(OrbiVanta::moreGamesApp->hide());
    EXPECT_EQ(dismissed, 1);
}

// The overlay's impression goes out when the overlay opens, and not for a node off the
// stage, where it cannot open.
TEST(Overlay, OnlyAnOpenedOverlayReportsItsImpression) {
    Overlay o(3);
    const auto impressions = [&] { return o.w.transport->count("sendData/moreappsImpression"); };
    EXPECT_TRUE(o.view().visible());
    EXPECT_EQ(impressions(), 1u);
    o.view().setVisible(false);
    rt::Container offStage;
    OrbiVanta::showMoreGamesApp(offStage);
    EXPECT_FALSE(o.view().visible());
    EXPECT_EQ(impressions(), 1u);
}

namespace {
// The parts of a screen that a session changes: scroll, pool order and each row's state.
std::vector<std::string> screenState(const View& v) {
    std::vector<std::string> out{std::to_string(v.offset()), std::to_string(v.shiftY()),
                                 std::to_string(v.firstPooled()), std::to_string(v.visible())};
    for (const char* arrow : {"btnUp", "btnDown"})
        out.push_back(std::to_string(v.skin()->need(arrow)->visible()));
    for (const auto& r : v.rows()) {
        auto ico = r.mc->need<rt::Clip>("ico");
        out.push_back(std::to_string(r.inx) + " y" + std::to_string(r.mc->y()) + " shown" +
                      std::to_string(r.mc->visible()) + " entry" + std::to_string(r.gl != nullptr) +
                      " icon" + std::to_string(ico->getChildByName("icon_img") != nullptr) +
                      " skeleton" + std::to_string(ico->need("skeleton")->visible()) + " spinner" +
                      std::to_string(r.mc->need<rt::Clip>("loadingCircle")->currentFrame()) + " " +
                      r.mc->need<rt::TextField>("txtTitle")->text());
    }
    return out;
}
}  // namespace

TEST(Overlay, ASignedOutClientStartsAgainOnItsScreenRewoundAsBuilt) {
    Overlay o(20);
    o.loadIcons(pngOf(8, 8, 200, 40, 40));
    o.scrollToEnd();
    int dismissed = 0;
    OrbiVanta::DISPACHER.addEventListener(
        OrbiVanta::MOREAPPS_DISMISSED,
        rt::listener(&dismissed, "d", [&](rt::Event&) { ++dismissed; }));
    const View* screen = &o.view();
    ASSERT_GT(screen->firstPooled(), 0);

    OrbiVanta::signOut();
    EXPECT_FALSE(OrbiVanta::inited);
    EXPECT_FALSE(OrbiVanta::moreGamesApp);
    EXPECT_TRUE(OrbiVanta::attached());
    View built(o.w.library, nullptr);
    built.redraw({});
    EXPECT_EQ(screenState(*screen), screenState(built));

    OrbiVanta::init(kKey);
    ASSERT_EQ(&o.view(), screen);

    // The new session registers again and shows its list, with what the device cached,
    // from the top.
    EXPECT_EQ(o.w.transport->count("getAuth"), 2u);
    o.w.transport->answer(o.w.transport->last("getAuth"), authAnswer(2));
    OrbiVanta::showMoreGamesApp(*o.w.stage);
    ASSERT_TRUE(o.view().visible());
    EXPECT_EQ(o.view().offset(), 384);
    const auto& rows = o.view().rows();
    const std::size_t listed = OrbiVanta::moreGamesApp->viewList().size();
    ASSERT_GE(listed, 2u);
    EXPECT_EQ(rows[0].mc->need<rt::TextField>("txtTitle")->text(), "Game 0");
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].mc->visible(), i < listed) << "row " << i;
    // The app's own listeners outlive the session.
    EXPECT_TRUE(OrbiVanta::moreGamesApp->hide());
    EXPECT_EQ(dismissed, 1);
}

TEST(Merge, OnlyANewerIconOrFeaturedChangeReplacesAnEntry) {
    Overlay o(3);
    auto list = moreApps(3);
    list["games"][0]["title"] = "Renamed";
    list["games"][1]["icon_last_update"] = "1700000001";
    list["games"][2]["icon_last_update"] = "1699999999";
    OrbiVanta::moreGamesApp->newGamesListFromServer(promo::answers::moreApps(list));
    EXPECT_EQ(OrbiVanta::moreGamesApp->getGameInfo(0)->title, "Game 0");
    EXPECT_EQ(OrbiVanta::moreGamesApp->getGameInfo(1)->icon_last_update, "1700000001");
    EXPECT_EQ(OrbiVanta::moreGamesApp->getGameInfo(2)->icon_last_update, "1700000000");
}

TEST(Merge, IsNewVersionComparesDigitByDigit) {
    const struct {
        const char *newer, *older;
        bool want;
    } cases[] = {{"1700000001", "1700000000", true},
                 {"1700000000", "1700000001", false},
                 {"17000000", "17000000", false},
                 {"170000001", "17000000", true},
                 {"170000000", "17000000", false},
                 {"2", "10", true},
                 {"1x5", "105", false},
                 {"", "5", false}};
    for (const auto& c : cases)
        EXPECT_EQ(GameInfo::isNewVersion(c.newer, c.older), c.want) << c.newer << " vs " << c.older;
}

TEST(Icons, DownloadsAreStaggeredAndBackedOffThenCachedAsPng) {
    Overlay o(3);
    o.w.settle();  // no cached icons: every entry queues a download
    EXPECT_EQ(OrbiVanta::moreGamesApp->queued(), 3u);
    auto icons = [&] { return o.w.transport->count("/images/uploads/g"); };
    o.w.tick(29);
    EXPECT_EQ(icons(), 0u);
    o.w.tick(1);
    EXPECT_EQ(icons(), 1u);
    o.w.tick(15);
    EXPECT_EQ(icons(), 2u);
    o.w.tick(15);
    EXPECT_EQ(icons(), 4u);  // the third's first try and the first's second
    // Attempts of one entry come 30, then 60 ticks apart; a newer one supersedes the last.
    EXPECT_EQ(o.w.transport->count("/g0.png"), 2u);
    o.w.tick(59);
    EXPECT_EQ(o.w.transport->count("/g0.png"), 2u);
    o.w.tick(1);
    EXPECT_EQ(o.w.transport->count("/g0.png"), 3u);
    // The superseded downloads were stopped; their answers, should they come, count for nothing.
    const auto tries = o.w.transport->find("/g0.png");
    EXPECT_TRUE(o.w.transport->requests[tries[0]].cancelled);
    EXPECT_TRUE(o.w.transport->requests[tries[1]].cancelled);
    EXPECT_FALSE(o.w.transport->requests[tries[2]].cancelled);
    o.w.transport->answer(o.w.transport->find("/g0.png")[0], pngOf(4, 4, 0, 255, 0));
    o.w.settle();
    EXPECT_FALSE(OrbiVanta::moreGamesApp->getGameInfo(0)->icon_bmp);
    o.w.transport->answer(o.w.transport->last("/g0.png"), pngOf(300, 300, 255, 0, 0));
    o.w.settle();
    auto g0 = OrbiVanta::moreGamesApp->getGameInfo(0);
    ASSERT_TRUE(g0->icon_bmp);
    EXPECT_LE(g0->icon_bmp->width(), promo::MoreGamesApp::kIconMaxSide);
    const auto dir = OrbiVanta::moreGamesApp->entryDir(*g0);
    const auto png = rt::AtomicFile::read(dir / "ico.ibm");
    ASSERT_TRUE(png);
    EXPECT_EQ(
        rt::ImageCodec::sniff({reinterpret_cast<const std::uint8_t*>(png->data()), png->size()}),
        rt::ImageFormat::Png);
    const auto info = nlohmann::json::parse(*rt::LengthPrefixedFile::read(dir / "info.jsn"));
    EXPECT_EQ(info["icon_loaded"], true);
    EXPECT_TRUE(info["icon_bmp"].is_null());
    // The row shows the picture instead of the spinner.
    const auto& row = o.view().rows()[0];
    EXPECT_FALSE(row.mc->need<rt::Clip>("loadingCircle")->visible());
}

// A busy decoder does not turn into more downloads: while an answer waits to be decoded
// the entry's next attempts hold off, and a picture that fails to decode is tried again.
TEST(Icons, AnAnswerWaitingToBeDecodedIsNotDownloadedAgain) {
    {
        Overlay o(1);
        o.w.settle();
        o.w.tick(30);
        ASSERT_EQ(o.w.transport->count("/g0.png"), 1u);
        std::promise<void> release;
        OrbiVanta::host().background->run([gate = release.get_future().share()] {
            gate.wait();
            return rt::BackgroundQueue::LoopPart();
        });
        o.w.transport->answer(o.w.transport->last("/g0.png"), pngOf(8, 8, 0, 0, 255));
        o.w.tick(200);  // attempts were due 30, 60 and 90 ticks on
        EXPECT_EQ(o.w.transport->count("/g0.png"), 1u);
        release.set_value();
        o.w.settle();
        EXPECT_TRUE(OrbiVanta::moreGamesApp->getGameInfo(0)->icon_bmp);
    }
    Overlay bad(1);
    bad.w.settle();
    bad.w.tick(30);
    bad.w.transport->answer(bad.w.transport->last("/g0.png"), "no picture");
    bad.w.settle();
    bad.w.tick(30);
    EXPECT_EQ(bad.w.transport->count("/g0.png"), 2u);
}

// An icon that never decodes is fetched a few times at the growing waits, then left for
// the session: on a phone's data, a list of such icons cost 1.6 GB a minute.
TEST(Icons, AnIconThatNeverDecodesIsGivenUpAfterItsLastAttempt) {
    rt::DebugLog::clear();
    Overlay o(2);
    o.w.settle();
    std::size_t answered = 0;
    for (int t = 0; t < 3000; ++t) {
        o.w.tick();
        for (; answered < o.w.transport->requests.size(); ++answered)
            if (o.w.transport->requests[answered].url.find("/g1.png") != std::string::npos)
                o.w.transport->answer(answered, "no picture");
            else if (o.w.transport->requests[answered].url.find("/g0.png") != std::string::npos)
                o.w.transport->answer(answered, "", false);
        o.w.settle();
    }
    for (const char* icon : {"/g0.png", "/g1.png"})
        EXPECT_EQ(o.w.transport->count(icon), std::size_t(promo::MoreGamesApp::kIconMaxTries))
            << icon;
    EXPECT_EQ(OrbiVanta::moreGamesApp->queued(), 0u);
    const auto log = rt::DebugLog::lines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.find("icon of 11_101 given up after 5 attempts") !=
                                       std::string::npos;
                            }),
              1);
}

// While the decoder is behind, the answers waiting for it stay a few: the other entries
// wait as addresses, and every icon still arrives once it catches up.
TEST(Icons, OnlyAFewAnswersWaitForABusyDecoder) {
    Overlay o(40);
    o.w.settle();
    std::promise<void> release;
    OrbiVanta::host().background->run([gate = release.get_future().share()] {
        gate.wait();
        return rt::BackgroundQueue::LoopPart();
    });
    const std::string png = pngOf(8, 8, 0, 0, 255);
    std::size_t answered = 0, most = 0;
    auto answerAll = [&] {
        for (; answered < o.w.transport->requests.size(); ++answered)
            if (o.w.transport->requests[answered].url.find("/images/uploads/g") !=
                std::string::npos)
                o.w.transport->answer(answered, png);
    };
    for (int t = 0; t < 900; ++t) {
        o.w.tick();
        answerAll();
        most = std::max(most, OrbiVanta::host().background->pending());
    }
    EXPECT_LE(most, std::size_t(promo::MoreGamesApp::kIconLoadsAtOnce) + 1);
    release.set_value();
    for (int t = 0; t < 900; ++t) {
        o.w.settle();
        o.w.tick();
        answerAll();
    }
    o.w.settle();
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(OrbiVanta::moreGamesApp->getGameInfo(i)->icon_bmp);
}

TEST(Cache, OfflineStartOpensTheOverlayFromTheCache) {
    const auto dir = freshDir("cache");
    {
        Overlay o(2, dir);
        o.loadIcons(pngOf(64, 64, 0, 128, 255));
    }
    PromoWorld w(dir);
    OrbiVanta::init(kKey);
    w.settle();
    EXPECT_TRUE(OrbiVanta::moreGamesEnable);
    OrbiVanta::showMoreGamesApp(*w.stage);
    EXPECT_TRUE(OrbiVanta::moreGamesApp->view().visible());
    ASSERT_TRUE(OrbiVanta::moreGamesApp->getGameInfo(1));
    EXPECT_TRUE(OrbiVanta::moreGamesApp->getGameInfo(1)->icon_bmp);
    w.tick(120);
    EXPECT_EQ(w.transport->count("/images/uploads/"), 0u);
}

// A disk that is full at the next start: the probe of the shared folder cannot be written,
// yet the folder still holds the cache, so the overlay opens from it.
TEST(Cache, AFullDiskAtStartStillOpensTheOverlayFromTheSharedCache) {
    const auto dir = freshDir("full");
    {
        Overlay o(2, dir);
        o.loadIcons(pngOf(8, 8, 0, 128, 255));
    }
    rt::FileCalls::setFaultRule([](rt::FileCalls::Call, long) { return ENOSPC; });
    PromoWorld w(dir);
    OrbiVanta::init(kKey);
    w.settle();
    rt::FileCalls::setFaultRule(nullptr);
    EXPECT_TRUE(OrbiVanta::moreGamesEnable);
    ASSERT_TRUE(OrbiVanta::moreGamesApp->getGameInfo(1));
}

// A newer icon arrives but cannot be saved: the entry keeps its old version, so the next
// list asks for the icon again instead of showing the old one for the new version.
TEST(Cache, AnIconThatCouldNotBeSavedIsFetchedAgainWithTheNextList) {
    const auto dir = freshDir("icon");
    auto start = [&](const std::string& version, bool iconSaves) {
        PromoWorld w(dir);
        OrbiVanta::init(kKey);
        nlohmann::json a = nlohmann::json::parse(authAnswer(1));
        a["moreapps"] = moreApps(1, -1, version);
        w.transport->answer(0, a.dump());
        w.settle();
        w.tick(60);
        static thread_local bool icon = false;
        rt::AtomicFile::setWriteWatch(
            {[](const std::filesystem::path& f, auto) { icon = f.filename() == "ico.ibm"; },
             [](const std::filesystem::path&, bool) { icon = false; }});
        rt::FileCalls::setFaultRule(
            [iconSaves](rt::FileCalls::Call, long) { return icon && !iconSaves ? ENOSPC : 0; });
        const std::size_t asked = w.transport->count("/images/uploads/g0.png");
        for (std::size_t i : w.transport->find("/images/uploads/g0.png"))
            w.transport->answer(i, pngOf(8, 8, 200, 0, 0));
        w.settle();
        rt::FileCalls::setFaultRule(nullptr);
        rt::AtomicFile::setWriteWatch({});
        return asked > 0;
    };
    ASSERT_TRUE(start("1700000000", true));
    EXPECT_TRUE(start("1700000001", false)) << "a newer icon";
    EXPECT_TRUE(start("1700000001", true)) << "it was not saved: asked for again";
    EXPECT_FALSE(start("1700000001", true)) << "saved now";
}

TEST(Cache, ForeignKeysTooLongListsAndBrokenIconsAreHandledSafely) {
    const auto dir = freshDir("hostile");
    std::filesystem::path cache;
    {
        Overlay o(2, dir);
        cache = OrbiVanta::moreGamesApp->cacheDir();
        o.loadIcons(pngOf(8, 8, 1, 2, 3));
    }
    const auto list = cache / ("list_" + kKey + ".jsn");
    // Another app wrote keys that are no ids, one entry twice (once with a leading zero),
    // and a broken icon.
    const std::string written = "../../x_1,010_100,10_100,abc,11_101,5_";
    ASSERT_TRUE(rt::LengthPrefixedFile::write(list, written));
    ASSERT_TRUE(
        rt::AtomicFile::write(cache / "11" / "101" / "ico.ibm", std::string_view("garbage")));
    PromoWorld w(dir);
    OrbiVanta::init(kKey);
    w.settle();
    EXPECT_EQ(OrbiVanta::moreGamesApp->viewList(), (std::vector<std::string>{"10_100", "11_101"}));
    EXPECT_EQ(OrbiVanta::moreGamesApp->queued(), 1u);  // the broken icon is fetched again
    // A list too long for its file is refused and the old file kept.
    auto big = moreApps(0);
    for (int i = 0; i < 7000; ++i)
        big["games"].push_back({{"campaign_id", 100000 + i},
                                {"id_game", 100000 + i},
                                {"title", "t"},
                                {"icon_url", "http://x/"},
                                {"icon_last_update", "1"},
                                {"market_url", "https://s/"},
                                {"priority", 0},
                                {"featured", 0}});
    big["total"] = 7000;
    OrbiVanta::moreGamesApp->newGamesListFromServer(promo::answers::moreApps(big));
    EXPECT_EQ(rt::LengthPrefixedFile::read(list), written);
}

// The service's ids go up to the largest int; the cache must find them again next start.
TEST(Cache, EveryIdTheServiceMayGiveIsFoundAgainInTheCache) {
    const auto dir = freshDir("ids");
    const std::vector<std::pair<int, int>> ids = {
        {0, 0}, {999'999'999, 1}, {1'000'000'000, 2'000'000'000}, {2'147'483'647, 2'147'483'647}};
    std::vector<std::string> keys;
    {
        PromoWorld w(dir);
        OrbiVanta::init(kKey);
        nlohmann::json a = nlohmann::json::parse(authAnswer(0));
        a["moreapps"] = moreApps(static_cast<int>(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            a["moreapps"]["games"][i]["campaign_id"] = ids[i].first;
            a["moreapps"]["games"][i]["id_game"] = ids[i].second;
            keys.push_back(GameInfo::keyOf(ids[i].first, ids[i].second));
        }
        w.transport->answer(0, a.dump());
        OrbiVanta::showMoreGamesApp(*w.stage);
        // Entries are cached with their icons, which are fetched a few at a time.
        for (int round = 0; round < 3; ++round) {
            w.settle();
            w.tick(60);
            for (std::size_t i : w.transport->find("/images/uploads/g"))
                if (!w.transport->requests[i].answered)
                    w.transport->answer(i, pngOf(8, 8, 0, 128, 255));
        }
        w.settle();
        ASSERT_EQ(OrbiVanta::moreGamesApp->viewList().size(), ids.size());
    }
    PromoWorld w(dir);
    OrbiVanta::init(kKey);
    w.settle();
    auto seen = OrbiVanta::moreGamesApp->viewList();
    std::sort(seen.begin(), seen.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(seen, keys);
    for (const char* beyond : {"2147483648_1", "1_2147483648", "99999999999_1", "-1_1", "+1_1"})
        EXPECT_FALSE(GameInfo::parseKey(beyond)) << beyond;
    EXPECT_EQ(GameInfo::parseKey("0002147483647_7"), (std::pair{2'147'483'647, 7}));
}

// Another app may plant a link in a folder the maker's games share: nothing is written or
// read through it. The data folder itself may be reached through a link of the user's.
TEST(Cache, LinksPlantedInTheSharedFoldersAreRefusedAndLogged) {
    namespace fs = std::filesystem;
    const struct {
        const char* planted;
        const char* stillCached;  // an entry's folder the link does not reach
    } plants[] = {
        {"documents/orbivantamoreApps", "app/orbivantamoreApps/10/100"},
        {"documents/orbivantamoreApps/10", "documents/orbivantamoreApps/11/101"},
        {"documents/orbivantamoreApps/11/101", "documents/orbivantamoreApps/10/100"},
        {"documents/orbivantainstalledList", "documents/orbivantamoreApps/10/100"},
        {"home/orbivantainstalledList", "documents/orbivantamoreApps/10/100"},
    };
    for (const auto& p : plants) {
        SCOPED_TRACE(p.planted);
        const auto base = freshDir("links");
        const fs::path data = base / "real" / "data", elsewhere = base / "elsewhere";
        fs::create_directories(elsewhere);
        fs::create_directories((data / p.planted).parent_path());
        fs::create_directory_symlink(elsewhere, data / p.planted);
        fs::create_directory_symlink(base / "real", base / "user-link");
        rt::DebugLog::clear();
        {
            Overlay o(2, base / "user-link");
            o.loadIcons(pngOf(8, 8, 0, 128, 255));
            EXPECT_EQ(OrbiVanta::moreGamesApp->viewList().size(), 2u);
        }
        EXPECT_TRUE(fs::is_empty(elsewhere));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / p.planted)));
        bool refused = false;
        for (const auto& l : rt::DebugLog::lines())
            refused |= l.find(p.planted) != std::string::npos &&
                       l.find("is a link or no folder, refused") != std::string::npos;
        EXPECT_TRUE(refused);
        EXPECT_TRUE(fs::is_regular_file(data / p.stillCached / "info.jsn"));
        EXPECT_TRUE(
            fs::is_regular_file(data / "app" / "orbivantainstalledList" / "installedGames.str"));
    }
}
