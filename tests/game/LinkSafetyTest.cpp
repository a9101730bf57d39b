#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "promo/GameInfo.h"
#include "promo/MoreGamesApp.h"
#include "promo/OrbiVanta.h"
#include "promo/PromoHost.h"
#include "promo/View.h"
#include "promo/construct/Frame1.h"
#include "promo/utils/Path.h"
#include "runtime/display/TextField.h"
#include "runtime/time/BackgroundQueue.h"
#include "shell/PrivacyPolicy.h"
#include "tests/game/GameHarness.h"
#include "tests/promo/PromoWorld.h"

namespace {

using promo::OrbiVanta;
using shell::PrivacyPolicy;

// The whole game with the promotion client on a fake service and the privacy page handed
// out by the test: each address comes to the game as the service or the page would bring it.
struct LinkGame {
    explicit LinkGame(const std::string& url) {
        auto c = game::defaultComponents();
        c.fetchPrivacyPage = [this](const std::string&, rt::HttpClient::Callback cb) {
            page = std::move(cb);
        };
        c.initPromotion = [this](game::GameRoot& root, rt::Platform& p, const std::string& key) {
            promo::Path::configure("svc.test:8443/");
            OrbiVanta::attach(std::make_shared<promo::PromoHost>(promo::PromoHost{
                *root.stage(), p, transport, std::make_shared<rt::BackgroundQueue>(p.loop)}));
            OrbiVanta::init(key);
        };
        auto settings = GameHarness::noAds();
        settings["privacy.url"] = "https://policy.test/privacypolicy-apps.html";
        settings["promo.gameKey"] = "0123456789abcdef0123456789abcdef";
        g = std::make_unique<GameHarness>(c, "links", settings);
        g->toTitle();
        auto more = promo_test::moreApps(1);
        more["games"][0]["market_url"] = url;
        transport->answer(
            transport->last("getAuth"),
            promo_test::authAnswer(1, 1, {{"moreapps", more}, {"banners", banners(url)}}));
        rt::HttpResponse r;
        r.ok = true;
        r.status = 200;
        r.contentType = "text/html";
        r.body =
            "<p><a href=\"" + url + "\">Read the full terms here</a></p>" + std::string(4000, 'x');
        page(r);
    }
    static nlohmann::json banners(const std::string& url) {
        auto set = promo_test::bannerSet(1);
        set["games"][0]["market_url"] = url;
        return set;
    }

    const std::vector<std::string>& opened() { return g->app().platform().links.opened(); }
    void tapAt(rt::Point p) {
        const std::string x = std::to_string(static_cast<int>(p.x));
        const std::string y = std::to_string(static_cast<int>(p.y));
        g->run("down " + x + " " + y + "\nup " + x + " " + y + "\ntick");
    }
    static rt::Point centre(const rt::DisplayObject& node) {
        const rt::Rect b = node.stageBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }

    // The title's More games button, then the overlay's row of the promoted game.
    void moreGamesRow() {
        g->run("click root.more_btn\ntick");
        auto& view = OrbiVanta::moreGamesApp->view();
        ASSERT_TRUE(view.visible());
        const auto row = std::find_if(view.rows().begin(), view.rows().end(),
                                      [](const auto& r) { return r.gl && r.gl->id_game == 100; });
        ASSERT_NE(row, view.rows().end()) << "no row shows the promoted game";
        tapAt(centre(*row->mc));
        OrbiVanta::moreGamesApp->hide();
    }
    // Back brings the leave form with the service's banner; its thumb is tapped.
    void dialogBanner(const std::string& url) {
        g->run("key back\ntick 5");
        transport->answer(transport->last("campaign/view"), banners(url).dump());
        g->run("tick 5");
        ASSERT_FALSE(OrbiVanta::icons.empty());
        // The thumb shows once its picture has arrived and been decoded.
        for (auto& r : transport->requests)
            if (r.kind == promo::Transport::Kind::Image && !r.answered)
                r.answered = true, r.done({true, 200, promo_test::pngOf(64, 64, 200, 80, 40), {}});
        for (int i = 0; i < 2500 && OrbiVanta::icons[0]->stageBounds().empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            g->run("tick");
        }
        tapAt(centre(*OrbiVanta::icons[0]));
        g->run("click stage.leaveui.leave_ui.leaveui_no");
    }
    // The privacy panel with the page whose first words are the link.
    void policyLink() {
        auto& panel = *PrivacyPolicy::existing();
        ASSERT_TRUE(panel.state()["policy"].get<bool>());
        panel.show(g->app().stage());
        tapAt(panel.getChildByName("txt")->localToGlobal({20, 8}));
        panel.hide();
    }

    std::shared_ptr<promo_test::FakeTransport> transport =
        std::make_shared<promo_test::FakeTransport>();
    rt::HttpClient::Callback page;
    std::unique_ptr<GameHarness> g;
};

// Every address that can reach the link opener: a promoted game's store link in the
// more-games overlay (behind the More games button) and in the banner (the leave form's,
// the carousel's alike), and a link in the privacy policy. Web addresses open from all of
// them, store addresses only from the store links; anything else opens from none.
TEST(LinkSafety, OnlyWebAndStoreAddressesReachTheLinkOpener) {
    enum Opens { Everywhere, StoreLinksOnly, Nowhere };
    const struct {
        const char* url;
        Opens opens;
    } forms[] = {
        {"https://store.test/app/1", Everywhere},
        {"http://store.test/app/1?ref=a%20b", Everywhere},
        {"https://store.test/a b", Everywhere},          // a browser mends the space
        {"https://store.test@other.test/", Everywhere},  // a web page all the same
        {"market://details?id=com.maker.game1", StoreLinksOnly},
        {"itms-apps://itunes.test/app/id1", StoreLinksOnly},
        {"samsungapps://ProductDetail/com.maker.game1", StoreLinksOnly},
        {"amzn://apps/android?p=com.maker.game1", StoreLinksOnly},
        {"", Nowhere},
        {"https://", Nowhere},
        {"market://", Nowhere},
        {"HTTPS://store.test/", Everywhere},  // schemes have no case
        {"Market://details?id=com.maker.game1", StoreLinksOnly},
        {" https://store.test/", Nowhere},
        {"https://store.test/\nx", Nowhere},
        {"https://store.test/\x7f", Nowhere},
        {"javascript:alert(1)", Nowhere},
        {"file:///etc/passwd", Nowhere},
        {"intent://x#Intent;scheme=https;end", Nowhere},
        {"data:text/html,<script>alert(1)</script>", Nowhere},
        {"ftp://store.test/app", Nowhere},
        {"mailto:privacy@maker.test", Nowhere},
        {"/privacy/archive", Nowhere},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(std::string("address \"") + f.url + "\"");
        LinkGame game(f.url);
        const struct {
            const char* source;
            std::function<void()> open;
            bool store;
        } sources[] = {
            {"more-games row", [&] { game.moreGamesRow(); }, true},
            {"leave-form banner", [&] { game.dialogBanner(f.url); }, true},
            {"policy link", [&] { game.policyLink(); }, false},
        };
        for (const auto& s : sources) {
            const std::size_t before = game.opened().size();
            s.open();
            const bool opens = f.opens == Everywhere || (f.opens == StoreLinksOnly && s.store);
            EXPECT_EQ(game.opened().size(), before + (opens ? 1 : 0)) << s.source;
            if (opens && game.opened().size() > before) {
                EXPECT_EQ(game.opened().back(), f.url) << s.source;
            }
        }
    }
}

}  // namespace
