#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "PromoService.h"
#include "promo/GameInfo.h"
#include "promo/HttpTransport.h"
#include "promo/MoreGamesApp.h"
#include "promo/PromoWorld.h"
#include "promo/construct/Frame1.h"
#include "promo/utils/Path.h"
#include "runtime/display/Graphic.h"
#include "runtime/events/InputEvents.h"
#include "runtime/storage/LengthPrefixedFile.h"

using namespace promo_test;
using promo::OrbiVanta;
using promo_service::Fault;
using promo_service::PromoService;

namespace {
const std::string kKey = "0123456789abcdef0123456789abcdef";

// The reference service on loopback ports of its own, and a client that reaches it over
// TLS, trusting only the service's test authority besides the system's.
struct Live {
    explicit Live(Fault fault = Fault::None) {
        PromoService::Options o;
        o.fixtures = std::filesystem::path(NEST_SOURCE_DIR) / "tools/promo-service/fixtures";
        o.fault = fault;
        o.slowMs = 400;
        service = std::make_unique<PromoService>(o);
        caFile = w.dir / "ca.pem";
        std::ofstream(caFile) << service->caPem();
        const auto s = service->settings(caFile);
        promo::Path::configure(s["promo.host"], s["promo.iconHost"]);
        w.transport.reset();
        transport = std::make_shared<promo::HttpTransport>(w.loop, caFile.string());
        promo::OrbiVanta::host().transport = transport;
    }
    // Runs frames until the network is quiet and stays so.
    void run(int frames = 60) {
        for (int i = 0; i < frames; ++i) {
            w.settle();
            w.tick();
        }
        w.settle();
    }
    std::vector<std::string> apiLog() const {
        std::vector<std::string> out;
        for (const auto& r : service->requests())
            if (r.path == "/index.php")
                out.push_back(r.scheme + " " + r.method + " " + r.query +
                              (r.body.empty() ? "" : " " + r.body));
        return out;
    }
    PromoWorld w;
    std::unique_ptr<PromoService> service;
    std::filesystem::path caFile;
    std::shared_ptr<promo::HttpTransport> transport;
};
}  // namespace

TEST(Service, EveryRouteArrivesAsTheServiceReadsIt) {
    Live l;
    OrbiVanta::init(kKey);
    l.run();
    ASSERT_EQ(OrbiVanta::getAuthLoaded, 1);
    EXPECT_EQ(OrbiVanta::master_id, 5000);
    EXPECT_TRUE(OrbiVanta::moreGamesEnable);
    ASSERT_EQ(OrbiVanta::moreGamesApp->viewList().size(), 22u);
    auto holder = std::make_shared<rt::Container>();
    l.w.stage->addChild(holder);
    OrbiVanta::show("horizontal", 0, 0, 800, 270, *holder, 64, 12, 724, 248, 235);
    l.run(10);
    OrbiVanta::showMoreGamesApp(*l.w.stage);
    OrbiVanta::moreAppSendClick(*OrbiVanta::moreGamesApp->getGameInfo(0));
    OrbiVanta::icons.at(0)->dispatchEvent(rt::events::MOUSE_UP);
    OrbiVanta::bannerVersion = 1;
    OrbiVanta::show("horizontal", 0, 0, 800, 270, *holder, 64, 12, 724, 248, 235);
    l.run(10);
    const std::string d = "&device_id=dev-0001";
    const std::vector<std::string> want = {
        "https GET r=getAuth/index&key=" + kKey +
            "&install=true&udid=dev-0001&instantiate=true&installed_games=" + kKey,
        "https GET r=campaign/view&key=" + kKey + "&installed_games=" + kKey,
        "https GET r=sendData/impression&id_campaign=41&master_id=5000" + d + "&game_id=301",
        "https GET "
        "r=sendData/moreappsImpression&id_campaigns=41_301,42_302,43_303,44_304,45_305,46_306,"
        "47_307,48_308,49_309,50_310,51_311,52_312,53_313,54_314,55_315,56_316,57_317,58_318,59_"
        "319,"
        "60_320,61_321,62_322&master_id=5000" +
            d,
        "https GET r=sendData/moreappsClick&id_campaign=41&game_id=301&master_id=5000" + d,
        "https POST r=sendData/click id_game=301&device_id=dev-0001&creative_id=41&master_id=5000",
        "https GET "
        "r=sendData/impression/&id_campaigns=42_302,45_305,48_308&master_id5000&device_iddev-0001",
        "https GET r=campaign/view&key=" + kKey + "&installed_games=" + kKey,
    };
    // Requests sent in one frame may arrive in any order.
    auto got = l.apiLog();
    auto sorted = want;
    std::sort(got.begin(), got.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(got, sorted);
    // The store link went to the link opener; icons came over plain HTTP.
    EXPECT_EQ(l.w.links.opened().size(), 2u);
    bool icons = false;
    for (const auto& r : l.service->requests())
        icons |= r.scheme == "http" && r.path.rfind("/images/uploads/", 0) == 0;
    EXPECT_TRUE(icons);
}

TEST(Service, FaultsLeaveTheClientRunningAndTheCacheWhole) {
    const struct {
        Fault fault;
        int authState;
        bool enabled;
    } cases[] = {{Fault::Slow, 1, true},          {Fault::ServerError, -1, false},
                 {Fault::Malformed, 1, false},    {Fault::Truncated, 1, false},
                 {Fault::SuccessFalse, 1, false}, {Fault::EmptyLists, 1, false},
                 {Fault::WrongTypes, 1, false},   {Fault::Huge, -1, false},
                 {Fault::BadImages, 1, true}};
    for (const auto& c : cases) {
        Live l(c.fault);
        OrbiVanta::init(kKey);
        // A rejected answer is reported by the loop and goes no further.
        for (int i = 0; i < 90; ++i) {
            try {
                l.w.settle();
            } catch (const std::runtime_error&) {
            }
            l.w.tick();
        }
        const char* name = promo_service::faultName(c.fault);
        EXPECT_EQ(OrbiVanta::getAuthLoaded, c.authState) << name;
        EXPECT_EQ(OrbiVanta::moreGamesEnable, c.enabled) << name;
        const auto list = OrbiVanta::moreGamesApp->listFile();
        if (std::filesystem::exists(list)) {
            EXPECT_TRUE(rt::LengthPrefixedFile::read(list)) << name;
        }
        OrbiVanta::showMoreGamesApp(*l.w.stage);
        l.w.tick(5);
        if (c.fault == Fault::BadImages) {
            EXPECT_FALSE(OrbiVanta::moreGamesApp->getGameInfo(0)->icon_bmp);
            EXPECT_GT(OrbiVanta::moreGamesApp->queued(), 0u);
        }
    }
}

TEST(Service, DownServiceChangesNothing) {
    Live l;
    l.service->stop();
    OrbiVanta::init(kKey);
    for (int i = 0; i < 30; ++i) l.w.settle(), l.w.tick();
    EXPECT_EQ(OrbiVanta::getAuthLoaded, -1);
    EXPECT_FALSE(OrbiVanta::moreGamesEnable);
}
