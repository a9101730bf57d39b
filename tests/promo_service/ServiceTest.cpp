#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <thread>

#include "PromoService.h"
#include "promo/Answers.h"
#include "promo/GameInfo.h"
#include "promo/HttpTransport.h"
#include "promo/MoreGamesApp.h"
#include "promo/PromoWorld.h"
#include "promo/construct/Frame1.h"
#include "promo/utils/Path.h"
#include "runtime/display/Graphic.h"
#include "runtime/events/InputEvents.h"
#include "runtime/sdk/AdSdk.h"
#include "runtime/sdk/InterstitialNetworkSdk.h"
#include "runtime/storage/LengthPrefixedFile.h"
#include "runtime/text/OutsideText.h"
#include "runtime/util/DebugLog.h"
#include "shell/PrivacyPolicy.h"
#include "tests/support/TempDir.h"

using namespace promo_test;
using promo::OrbiVanta;
using promo_service::Fault;
using promo_service::FaultOn;
using promo_service::PromoService;

namespace {
const std::string kKey = "0123456789abcdef0123456789abcdef";

// The reference service on loopback ports of its own, and a client that reaches it over
// TLS, trusting only the service's test authority besides the system's.
struct Live {
    // `set` names a fixture set beside the default one ("v1" serves fixtures-v1).
    explicit Live(Fault fault = Fault::None, std::filesystem::path dataDir = freshDir("w"),
                  const std::string& set = "", FaultOn on = FaultOn::Api)
        : w(std::move(dataDir)) {
        PromoService::Options o;
        o.fixtures = std::filesystem::path(NEST_SOURCE_DIR) /
                     ("tools/promo-service/fixtures" + (set.empty() ? "" : "-" + set));
        o.fault = fault;
        o.faultOn = on;
        // Long enough to outlast any test; held answers go when the test releases them.
        o.slowMs = 20000;
        service = std::make_unique<PromoService>(o);
        caFile = w.dir / "ca.pem";
        std::ofstream(caFile) << service->caPem();
        const auto s = service->settings(caFile);
        for (const auto& [k, v] : s.items()) w.settings.set(k, v);
        promo::Path::configure(s["promo.host"], s["promo.iconHost"]);
        w.transport.reset();
        transport = std::make_shared<promo::HttpTransport>(w.loop, caFile.string());
        promo::OrbiVanta::host().transport = transport;
    }
    // The client's connections close before the service stops, which then need not wait
    // for them.
    ~Live() { close(); }
    void close() {
        shell::PrivacyPolicy::release();
        promo::OrbiVanta::reset();
        if (promo::OrbiVanta::attached()) promo::OrbiVanta::host().transport = w.transport;
        transport.reset();
    }
    // The privacy panel, downloading from the service's default address.
    std::shared_ptr<shell::PrivacyPolicy> panel() {
        return shell::PrivacyPolicy::INS(*w.platform, *w.stage);
    }
    // Runs frames until the network is quiet and stays so.
    void run(int frames = 60) {
        for (int i = 0; i < frames; ++i) {
            w.settle();
            w.tick();
        }
        w.settle();
    }
    // The carousel in a holder on the stage.
    std::shared_ptr<rt::Container> showBanner() {
        auto holder = std::make_shared<rt::Container>();
        w.stage->addChild(holder);
        OrbiVanta::show("horizontal", 0, 0, 800, 270, *holder, 64, 12, 724, 248, 235);
        run(10);
        return holder;
    }
    // Opens the overlay, chooses its first row and the banner's first thumbnail: every
    // report but the strip's.
    void chooseEverything() {
        OrbiVanta::showMoreGamesApp(*w.stage);
        OrbiVanta::moreAppSendClick(*OrbiVanta::moreGamesApp->getGameInfo(0));
        OrbiVanta::icons.at(0)->dispatchEvent(rt::events::MOUSE_UP);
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
    auto holder = l.showBanner();
    l.chooseEverything();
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
    EXPECT_EQ(l.service->refusedReports(), std::vector<std::string>{});
    // The store link went to the link opener; icons came over plain HTTP.
    EXPECT_EQ(l.w.links.opened().size(), 2u);
    bool icons = false;
    for (const auto& r : l.service->requests())
        icons |= r.scheme == "http" && r.path.rfind("/images/uploads/", 0) == 0;
    EXPECT_TRUE(icons);
}

// What lies in a data folder, file by file.
std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[std::filesystem::relative(e.path(), dir).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// Both simulated ad networks asked for an interstitial and shown it: what they announced,
// on which frame.
struct AdStandIns {
    AdStandIns(rt::Stage& stage, rt::Platform& platform, const long& frameNow)
        : ads(stage, platform), second(stage, platform), frame(frameNow) {
        ads.init("app-key");
        interstitial = ads.createInterstitial("unit");
        for (const char* type : {rt::sdk::ad::LOADED, rt::sdk::ad::ERROR, rt::sdk::ad::CLOSED})
            interstitial->addEventListener(type, rt::listener(this, &AdStandIns::onNotice));
        for (const char* type :
             {rt::sdk::net::DID_INITIALIZE, rt::sdk::net::DID_CACHE_INTERSTITIAL,
              rt::sdk::net::DID_FAIL_INTERSTITIAL, rt::sdk::net::DID_CLOSE_INTERSTITIAL})
            second.addEventListener(type, rt::listener(this, &AdStandIns::onNotice));
        interstitial->load();
        second.start("app-id", "app-signature");
    }
    void onNotice(rt::Event& e) {
        log += e.type() + "@" + std::to_string(frame) + " ";
        if (e.type() == rt::sdk::net::DID_INITIALIZE) second.cacheInterstitial("Default");
    }
    // Shows what has loaded once both have answered.
    void showLoaded() {
        if (shown || !interstitial->isLoaded() || !second.hasInterstitial("Default")) return;
        shown = true;
        interstitial->show();
        interstitial->close();
        second.showInterstitial("Default");
        second.closeShowing();
    }
    rt::sdk::AdSdk ads;
    rt::sdk::InterstitialNetworkSdk second;
    std::shared_ptr<rt::sdk::SdkInterstitial> interstitial;
    const long& frame;
    std::string log;
    bool shown = false;
};

TEST(Service, FaultsLeaveTheClientRunningAndTheCacheWhole) {
    using Files = std::map<std::string, std::string>;
    // One healthy start fills every cache; each fault then meets a copy of it.
    const testsupport::TempDir healthyDir("fault-healthy");
    const auto& healthy = healthyDir.path();
    std::string adsHealthy, policyHealthy;
    {
        Live l(Fault::None, healthy);
        OrbiVanta::init(kKey);
        auto panel = l.panel();
        l.w.settings.set("ads.latencyMs", 500);
        AdStandIns ads(*l.w.stage, *l.w.platform, l.w.frame);
        for (int i = 0; i < 90; ++i) l.w.settle(), l.w.tick(), ads.showLoaded();
        ASSERT_EQ(OrbiVanta::getAuthLoaded, 1);
        ASSERT_TRUE(panel->state()["policy"].get<bool>());
        ASSERT_TRUE(ads.shown) << ads.log;
        adsHealthy = ads.log;
        policyHealthy = panel->state()["text"];
    }
    const Files before = filesIn(healthy / "data");
    ASSERT_TRUE(before.count("app/mivo/privacy.ptx"));

    enum class Files_ { Same, Whole };
    const struct {
        Fault fault;
        bool down;
        int authState;
        bool enabled;  // the overlay can open (from the answer or the cache)
        Files_ files;  // every file as before, or rewritten whole
    } cases[] = {
        {Fault::None, true, -1, true, Files_::Same},
        {Fault::Slow, false, 1, true, Files_::Same},
        {Fault::ServerError, false, -1, true, Files_::Same},
        {Fault::Malformed, false, 1, true, Files_::Whole},
        {Fault::Truncated, false, -1, true, Files_::Same},
        {Fault::SuccessFalse, false, 1, true, Files_::Same},
        {Fault::EmptyLists, false, 1, false, Files_::Whole},
        {Fault::WrongTypes, false, 1, true, Files_::Same},
        {Fault::Huge, false, -1, true, Files_::Same},
        {Fault::BadImages, false, 1, true, Files_::Same},
        {Fault::UntrustedCert, false, -1, true, Files_::Same},
        {Fault::RedirectHttp, false, -1, true, Files_::Same},
        {Fault::RedirectFile, false, -1, true, Files_::Same},
    };
    for (const auto& c : cases) {
        const std::string name = c.down ? "down" : promo_service::faultName(c.fault);
        SCOPED_TRACE(name);
        const testsupport::TempDir faultDir("fault-row");
        const auto& dir = faultDir.path();
        std::filesystem::copy(healthy / "data", dir / "data",
                              std::filesystem::copy_options::recursive);
        Live l(c.fault, dir);
        if (c.down) l.service->stop();
        OrbiVanta::init(kKey);
        auto panel = l.panel();
        l.w.settings.set("ads.latencyMs", 500);
        AdStandIns ads(*l.w.stage, *l.w.platform, l.w.frame);
        if (c.fault == Fault::Slow) {
            // The registration and the page are held at the service; the loop goes on
            // ticking on its own clock, the cached policy shows and the ads load meanwhile.
            for (int i = 0; i < 1000 && l.service->holding() < 2; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_EQ(l.service->holding(), 2);
            for (int i = 0; i < 60; ++i) l.w.tick(), ads.showLoaded();
            EXPECT_EQ(l.w.loop.clock().now(), l.w.timeOf(60));
            EXPECT_EQ(l.service->holding(), 2);
            EXPECT_EQ(OrbiVanta::getAuthLoaded, -1) << "in flight";
            EXPECT_TRUE(panel->state()["policy"].get<bool>());
            EXPECT_TRUE(ads.shown) << ads.log;
            l.service->release();
        }
        // A rejected answer is reported by the loop and goes no further.
        for (int i = 0; i < 90; ++i) {
            try {
                l.w.settle();
            } catch (const std::runtime_error&) {
            }
            l.w.tick();
            ads.showLoaded();
        }
        EXPECT_EQ(OrbiVanta::getAuthLoaded, c.authState);
        EXPECT_EQ(OrbiVanta::moreGamesEnable, c.enabled);
        EXPECT_TRUE(panel->state()["policy"].get<bool>()) << panel->state()["text"];
        if (c.files == Files_::Same) {
            EXPECT_TRUE(panel->state()["text"] == policyHealthy) << "the policy on show changed";
        }

        // Caches: whole, and untouched wherever the answer was refused.
        const auto list = OrbiVanta::moreGamesApp->listFile();
        l.close();
        const Files after = filesIn(dir / "data");
        for (const auto& [path, bytes] : before) {
            ASSERT_TRUE(after.count(path)) << path;
            if (c.files == Files_::Same) {
                EXPECT_TRUE(after.at(path) == bytes) << path << " changed";
            }
        }
        for (const auto& path : {dir / "data/app/mivo/privacy.ptx", list})
            if (std::filesystem::exists(path)) {
                EXPECT_TRUE(rt::LengthPrefixedFile::read(path)) << path;
            }
        // Nothing untrusted: no answer came over plain HTTP but pictures, no link opened.
        for (const auto& r : l.service->requests())
            EXPECT_TRUE(r.scheme == "https" || r.path.rfind("/images/uploads/", 0) == 0)
                << r.scheme << " " << r.path;
        EXPECT_TRUE(l.w.links.opened().empty());
        // An untrusted certificate ends the handshake: no request is ever sent.
        EXPECT_EQ(l.service->requests().empty(), c.down || c.fault == Fault::UntrustedCert);
        // The ad stand-ins make no request: with the service down or broken they announce
        // what they announce with it healthy, on the same frames.
        EXPECT_EQ(ads.log, adsHealthy);
        EXPECT_TRUE(ads.shown) << ads.log;
    }
}

namespace {

// The longest run of one combining mark (U+0301, as the service sends it) in a text.
double marksOnOneCharacter(const std::string& text) {
    std::size_t run = 0, most = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text.compare(i, 2, "\u0301") == 0)
            most = std::max(most, ++run), ++i;
        else
            run = 0;
    return static_cast<double>(most);
}

double characters(const std::string& text) {
    return static_cast<double>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Every text the client took from the service to show: titles, banner names, the page.
std::vector<std::string> shownTexts(shell::PrivacyPolicy& panel) {
    std::vector<std::string> out{panel.state()["text"].get<std::string>()};
    if (OrbiVanta::moreGamesApp)
        for (const auto& key : OrbiVanta::moreGamesApp->viewList())
            out.push_back(OrbiVanta::moreGamesApp->entry(key)->title);
    for (const auto& set : {OrbiVanta::dataLoaded, OrbiVanta::dataNextLoaded})
        if (set)
            for (const auto& g : set->games) out.push_back(g.name);
    return out;
}

}  // namespace

// The review's hostile answers, each against a fresh client: what each mode attacks is
// measured, and must stay within its bound.
TEST(HostileService, EveryModeStaysWithinItsBound) {
    const struct {
        Fault mode;
        const char* measured;
        double bound;
        std::function<double(Live&, shell::PrivacyPolicy&)> measure;
    } rows[] = {
        {Fault::Deep, "answers taken or refused without a log line", 0,
         [](Live&, shell::PrivacyPolicy&) {
             bool logged = false;
             for (const auto& l : rt::DebugLog::lines())
                 logged |= l.find("nested deeper than 64 levels") != std::string::npos;
             return (!logged || OrbiVanta::moreGamesEnable) ? 1.0 : 0.0;
         }},
        {Fault::Zalgo, "most combining marks on one character of a shown text",
         static_cast<double>(rt::kMaxMarksPerBase),
         [](Live&, shell::PrivacyPolicy& panel) {
             double most = 0;
             for (const auto& t : shownTexts(panel)) most = std::max(most, marksOnOneCharacter(t));
             return most;
         }},
        {Fault::Names, "characters of the longest name or title",
         static_cast<double>(promo::answers::kMaxNameCharacters + 1),
         [](Live&, shell::PrivacyPolicy& panel) {
             double most = 0;
             auto texts = shownTexts(panel);
             texts.erase(texts.begin());  // the page is as long as the page cap lets it be
             for (const auto& t : texts) most = std::max(most, characters(t));
             return most;
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(promo_service::faultName(r.mode)) + ": " + r.measured);
        rt::DebugLog::clear();
        Live l(r.mode);
        OrbiVanta::init(kKey);
        auto panel = l.panel();
        // A rejected answer is reported by the loop and goes no further.
        for (int i = 0; i < 120; ++i) {
            try {
                l.w.settle();
            } catch (const std::runtime_error&) {
            }
            l.w.tick();
        }
        ASSERT_NE(OrbiVanta::getAuthLoaded, -1) << "the registration was answered";
        const double value = r.measure(l, *panel);
        std::cout << promo_service::faultName(r.mode) << ": " << r.measured << " " << value
                  << " (bound " << r.bound << ")\n";
        EXPECT_LE(value, r.bound);
    }
}

namespace {

// Frames with the loop's clock and the network's completions, never waiting for answers
// the service holds.
void ticks(Live& l, int frames) {
    for (int i = 0; i < frames; ++i) {
        l.w.loop.runPosted();
        l.w.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    l.w.loop.runPosted();
}

std::vector<std::string> stripGames() {
    std::vector<std::string> ids;
    if (OrbiVanta::_thumbsContainer)
        for (const auto& c : OrbiVanta::_thumbsContainer->children())
            if (auto f = std::dynamic_pointer_cast<promo::Frame1>(c)) ids.push_back(f->game_id());
    return ids;
}

}  // namespace

// Each fixture set beside the default one drives a path of the client the default never
// takes.
TEST(FixtureSets, TheClientFollowsEveryFormTheServiceServes) {
    const struct {
        const char* set;
        int version, align;  // given to init
        std::function<void(Live&, rt::Container&)> check;
    } rows[] = {
        {"v1", 2, 0,
         [](Live& l, rt::Container& holder) {
             EXPECT_EQ(OrbiVanta::bannerVersion, 1);
             EXPECT_EQ(stripGames(), (std::vector<std::string>{"301", "304", "307"}));
             // The next show builds the strip from the next set.
             OrbiVanta::show("horizontal", 0, 0, 800, 270, holder, 64, 12, 724, 248, 235);
             l.run(10);
             EXPECT_EQ(stripGames(), (std::vector<std::string>{"302", "305", "308"}));
         }},
        {"align-start", 2, 0,
         [](Live&, rt::Container&) {
             EXPECT_EQ(OrbiVanta::bannerAlign, -1);
             ASSERT_TRUE(OrbiVanta::bannerMc);
             EXPECT_LT(OrbiVanta::bannerMc->x(), 400);
         }},
        {"align-end", 2, 0,
         [](Live&, rt::Container&) {
             EXPECT_EQ(OrbiVanta::bannerAlign, 1);
             ASSERT_TRUE(OrbiVanta::bannerMc);
             EXPECT_GT(OrbiVanta::bannerMc->x(), 400);
         }},
        {"total-below", 2, 0,
         [](Live&, rt::Container&) {
             // Thumbnails for the first two; the carousel still holds all five.
             ASSERT_TRUE(OrbiVanta::dataLoaded);
             EXPECT_EQ(OrbiVanta::dataLoaded->games.size(), 5u);
             EXPECT_EQ(OrbiVanta::icons.size(), 2u);
             EXPECT_EQ(OrbiVanta::moreGamesApp->viewList().size(), 12u);
         }},
        {"total-zero", 2, 0,
         [](Live&, rt::Container&) {
             EXPECT_FALSE(OrbiVanta::moreGamesEnable);
             EXPECT_TRUE(OrbiVanta::icons.empty());
         }},
        {"sparse", 1, 1,
         [](Live&, rt::Container&) {
             // Absent fields leave what init was given.
             EXPECT_EQ(OrbiVanta::bannerVersion, 1);
             EXPECT_EQ(OrbiVanta::bannerAlign, 1);
             ASSERT_EQ(OrbiVanta::moreGamesApp->viewList().size(), 22u);
             const auto first = OrbiVanta::moreGamesApp->getGameInfo(0);
             EXPECT_EQ(first->priority, 0);
             EXPECT_EQ(first->featured, 0);
         }},
        {"many", 2, 0,
         [](Live& l, rt::Container&) {
             ASSERT_EQ(OrbiVanta::moreGamesApp->viewList().size(), 200u);
             OrbiVanta::showMoreGamesApp(*l.w.stage);
             l.run(5);
             EXPECT_TRUE(OrbiVanta::moreGamesApp->hide());
             std::size_t pairs = 0;
             for (const auto& r : l.service->requests())
                 if (r.query.find("moreappsImpression") != std::string::npos)
                     pairs = 1 + std::count(r.query.begin(), r.query.end(), ',');
             EXPECT_EQ(pairs, 200u);
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.set);
        Live l(Fault::None, freshDir("w"), r.set);
        OrbiVanta::init(kKey, r.version, r.align);
        l.run();
        ASSERT_EQ(OrbiVanta::getAuthLoaded, 1);
        auto holder = l.showBanner();
        r.check(l, *holder);
        EXPECT_EQ(l.service->refusedReports(), std::vector<std::string>{});
    }
}

// Faults on the pictures alone: the overlay opens from the answer, and the icons come once
// the service recovers, after attempts spaced out rather than one per frame.
TEST(FaultOn, PicturesSlowOrFailingLeaveTheOverlayAndComeLater) {
    for (const Fault fault : {Fault::Slow, Fault::ServerError}) {
        SCOPED_TRACE(promo_service::faultName(fault));
        Live l(fault, freshDir("w"), "", FaultOn::Pictures);
        OrbiVanta::init(kKey);
        ticks(l, 60);
        ASSERT_EQ(OrbiVanta::getAuthLoaded, 1) << "the API is healthy";
        OrbiVanta::showMoreGamesApp(*l.w.stage);
        ticks(l, 90);
        const auto first = OrbiVanta::moreGamesApp->getGameInfo(0);
        EXPECT_FALSE(first->icon_loaded);
        if (fault == Fault::Slow) {
            EXPECT_GT(l.service->holding(), 0);
        }
        std::map<std::string, int> fetches;
        for (const auto& r : l.service->requests())
            if (r.path.rfind("/images/uploads/g", 0) == 0) ++fetches[r.path];
        ASSERT_FALSE(fetches.empty());
        for (const auto& [path, n] : fetches) EXPECT_LE(n, 4) << path;
        l.service->setFault(Fault::None);
        l.service->release();
        ticks(l, 240);
        l.run(5);
        EXPECT_TRUE(first->icon_loaded);
        EXPECT_TRUE(OrbiVanta::moreGamesApp->hide()) << "the overlay stayed open";
    }
}

// Every fault on the reports alone: the service serves it there and nowhere else, and the
// client sends every report and carries on.
TEST(FaultOn, ReportsMisbehaveAndTheClientCarriesOn) {
    for (const Fault fault : {Fault::ServerError, Fault::Truncated, Fault::Malformed, Fault::Huge,
                              Fault::RedirectFile, Fault::SuccessFalse}) {
        SCOPED_TRACE(promo_service::faultName(fault));
        Live l(fault, freshDir("w"), "", FaultOn::Reports);
        OrbiVanta::init(kKey);
        l.run();
        ASSERT_EQ(OrbiVanta::getAuthLoaded, 1);
        l.showBanner();
        l.chooseEverything();
        l.run(10);
        EXPECT_TRUE(OrbiVanta::moreGamesEnable);
        int reports = 0;
        for (const auto& r : l.service->requests())
            reports += r.query.find("sendData/") != std::string::npos;
        EXPECT_EQ(reports, 4);
    }
}

// The report checks, sent straight to the service: every form the client sends is taken,
// and a report that strays from its form is answered with an error. A fault on the reports
// acts on them only.
TEST(Reports, TheServiceChecksEachReportsForm) {
    Live l;
    httplib::Client http("127.0.0.1", l.service->httpPort());
    // Sent as the client writes them.
    http.set_url_encode(false);
    const std::string tail = "&master_id=5000&device_id=dev-0001";
    const struct {
        const char* what;
        std::string query, body;  // a body is sent by POST
        int status;
    } rows[] = {
        {"carousel impression", "sendData/impression&id_campaign=41" + tail + "&game_id=301", "",
         200},
        {"strip impression",
         "sendData/impression/&id_campaigns=41_301,44_304&master_id5000&device_iddev-0001", "",
         200},
        {"list impression", "sendData/moreappsImpression&id_campaigns=41_301,42_302" + tail, "",
         200},
        {"list impression before any list", "sendData/moreappsImpression&id_campaigns=" + tail, "",
         200},
        {"list click", "sendData/moreappsClick&id_campaign=41&game_id=301" + tail, "", 200},
        {"banner click", "sendData/click",
         "id_game=301&device_id=dev-0001&creative_id=41&master_id=5000", 200},
        {"an escaped device",
         "sendData/impression&id_campaign=41&master_id=0&device_id=a%2Fb&game_id=301", "", 200},
        {"strip impression with =", "sendData/impression/&id_campaigns=41_301" + tail, "", 400},
        {"no game", "sendData/impression&id_campaign=41" + tail, "", 400},
        {"text for an id", "sendData/moreappsClick&id_campaign=x&game_id=301" + tail, "", 400},
        {"a broken pair", "sendData/moreappsImpression&id_campaigns=41-301" + tail, "", 400},
        {"fields out of order", "sendData/moreappsClick&game_id=301&id_campaign=41" + tail, "",
         400},
        {"no device",
         "sendData/moreappsClick&id_campaign=41&game_id=301&master_id=5000&device_id=", "", 400},
        {"click by GET", "sendData/click&id_game=301&device_id=d&creative_id=41&master_id=1", "",
         400},
        {"unknown report", "sendData/install" + tail, "", 400},
    };
    auto send = [&](const auto& r) {
        const std::string target = "/index.php?r=" + r.query;
        auto res = r.body.empty() ? http.Get(target)
                                  : http.Post(target, r.body, "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    };
    for (const auto& r : rows) EXPECT_EQ(send(r), r.status) << r.what;
    EXPECT_EQ(l.service->refusedReports().size(), 8u);

    // Where the fault acts.
    const std::string auth = "getAuth/index&key=" + kKey + "&udid=d";
    for (const FaultOn on : {FaultOn::Api, FaultOn::Reports, FaultOn::All}) {
        SCOPED_TRACE(promo_service::faultOnName(on));
        l.service->setFault(Fault::ServerError);
        l.service->setFaultOn(on);
        const bool api = on != FaultOn::Reports, reports = on != FaultOn::Api;
        EXPECT_EQ(send(rows[0]), reports ? 500 : 200);
        EXPECT_EQ(http.Get("/index.php?r=" + auth)->status, api ? 500 : 200);
        EXPECT_EQ(http.Get("/images/uploads/g01.png")->status, on == FaultOn::All ? 500 : 200);
    }
}
