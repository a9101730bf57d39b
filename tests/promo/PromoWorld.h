#pragma once
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "localization/LocORBIVANTA.h"
#include "promo/OrbiVanta.h"
#include "promo/PromoClips.h"
#include "promo/PromoHost.h"
#include "promo/Transport.h"
#include "promo/extension/Orbivanta.h"
#include "promo/utils/Path.h"
#include "runtime/app/AppEvents.h"
#include "runtime/app/ExtensionContext.h"
#include "runtime/app/LinkOpener.h"
#include "runtime/app/Platform.h"
#include "runtime/backend/headless/RecordingSound.h"
#include "runtime/display/Stage.h"
#include "runtime/library/Library.h"
#include "runtime/media/ImageCodec.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/time/BackgroundQueue.h"
#include "runtime/time/Loop.h"

namespace promo_test {

// Records every request; a test answers them by index, as the loop would deliver them.
class FakeTransport : public promo::Transport {
  public:
    struct Request {
        std::string method, url;
        Kind kind;
        Fields fields;
        Done done;
        // Only a record: answer() sets it but does not test it, so a second answer to the same
        // index calls done again.
        bool answered = false;
        // A cancelled request stays in the list, so the indexes of later requests do not shift.
        bool cancelled = false;
    };
    void get(const std::string& url, Kind kind, Done done) override {
        requests.push_back({"GET", url, kind, {}, std::move(done)});
    }
    Cancel getCancellable(const std::string& url, Kind kind, Done done) override {
        get(url, kind, std::move(done));
        // get has just appended the request, so size() - 1 is its index. An index stays valid when
        // the vector grows, where a reference would not. The function captures this and must not
        // outlive the transport.
        return [this, i = requests.size() - 1] { requests.at(i).cancelled = true; };
    }
    void postForm(const std::string& url, const Fields& fields, Done done) override {
        requests.push_back({"POST", url, Kind::Report, fields, std::move(done)});
    }
    // Calls done on the caller's stack, so an exception from the client's handler comes out of
    // answer(); the rejection tests catch it there. A failed answer still carries its body, with
    // status 500.
    void answer(std::size_t i, const std::string& body, bool ok = true) {
        Request& r = requests.at(i);
        r.answered = true;
        if (r.done && !r.cancelled) r.done({ok, ok ? 200 : 500, body, ok ? "" : "HTTP status 500"});
    }
    // Requests whose address contains the text, in order.
    std::vector<std::size_t> find(const std::string& part) const {
        // Matches plain substrings: "campaign/view" would also find "campaign/viewMoreapps", which
        // is why tests search for "campaign/view&".
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (requests[i].url.find(part) != std::string::npos) out.push_back(i);
        return out;
    }
    std::size_t count(const std::string& part) const { return find(part).size(); }
    std::size_t last(const std::string& part) const {
        auto f = find(part);
        // back() on an empty vector is undefined, so a missing request ends the test with the text
        // that was searched for.
        if (f.empty()) throw std::runtime_error("no request for " + part);
        return f.back();
    }
    std::vector<Request> requests;
};

// The native bridge as a test sets it up: an identifier, or a failure.
class FakeBridge : public rt::ExtensionContext {
  public:
    explicit FakeBridge(std::string id, int* created = nullptr) : id_(std::move(id)) {
        if (created) ++*created;
    }
    nlohmann::json call(const std::string& name, const nlohmann::json& args) override {
        // Recorded before the identifier can throw, so failed calls are listed too.
        calls.push_back(name);
        if (name == "deviceUniqueId") {
            if (id_ == "!fail") throw std::runtime_error("native side down");
            return id_;
        }
        if (name == "isSupported") return false;
        if (name == "addEventListener") return nullptr;
        (void)args;
        return ExtensionContext::call(name, args);
    }
    std::vector<std::string> calls;

  private:
    std::string id_;
};

// The process id separates test programs running side by side, and the counter separates calls
// within one program: tag "auth" in process 4711 gives "nest-promo-auth4711-0" on the first call.
// Leftovers of an earlier process with the same id are removed first.
inline std::filesystem::path freshDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("nest-promo-" + tag + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A stage with the real art and the client attached to a fake transport. A second world
// on the same data folder is the next start of the game.
struct PromoWorld {
    explicit PromoWorld(std::filesystem::path dataDir = freshDir("w"),
                        std::string bridgeId = "dev-0001", std::string lang = "en")
        : dir(std::move(dataDir)), paths(dir / "data") {
        library.loadSymbols();
        promo::registerPromoClips(library);
        device.languageCode = lang;
        // The bridge is made when this factory is called, not here, so bridge stays null until
        // then. It then holds the latest one, and bridgesMade counts them. The lambda captures
        // this, so the world must stay where it is.
        extensions.install(promo::extension::Orbivanta::EXT_CONTEXT_ID, [this, bridgeId] {
            auto b = std::make_shared<FakeBridge>(bridgeId, &bridgesMade);
            bridge = b;
            return b;
        });
        platform = std::make_unique<rt::Platform>(
            rt::Platform{loop, library, sound, app, links, paths, settings, extensions, device});
        stage = std::make_shared<rt::Stage>(1280, 768, loop);
        transport = std::make_shared<FakeTransport>();
        promo::Path::configure("svc.test:8443/");
        promo::OrbiVanta::attach(std::make_shared<promo::PromoHost>(promo::PromoHost{
            *stage, *platform, transport, std::make_shared<rt::BackgroundQueue>(loop)}));
    }
    // The client is reset first, while the stage and platform it was attached with still exist.
    // Members then go in reverse order of declaration, so the loop outlives what was built on it.
    ~PromoWorld() {
        promo::OrbiVanta::reset();
        loc::LocORBIVANTA::release();
        stage.reset();
    }

    // Computed from the frame number, not summed up, so rounding errors do not add up: at 30
    // frames a second, frame 3 is at 100 ms.
    double timeOf(long n) const { return n * 1000.0 / loop.frameRate(); }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) stage->tick(timeOf(++frame));
    }
    void waitMs(double ms) {
        // Rounds up to whole frames: at 30 a second, 50 ms is 1.5 and becomes 2. The small
        // subtraction keeps a product a hair above a whole number, such as 3 for 100 ms, from
        // costing an extra frame.
        tick(static_cast<int>(std::ceil(ms * loop.frameRate() / 1000.0 - 1e-9)));
    }
    // Lets background decoding and encoding finish and hand over their results.
    void settle() {
        // The limit is real time, because background work does not follow the stage's frames; no
        // frame is ticked here.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            loop.runPosted();
            // Both checks are needed: a job may finish and post its result after runPosted has
            // returned.
            if (loop.pendingAsync() == 0 && !loop.hasPosted()) return;
            loop.waitPosted(1);
        }
        throw std::runtime_error("background work did not finish");
    }

    // Declared before paths, which the constructor derives from it; members are initialised in
    // declaration order.
    std::filesystem::path dir;
    rt::Loop loop{30};
    rt::Library library{std::filesystem::path(NEST_SOURCE_DIR) / "assets"};
    rt::RecordingSound sound{loop.clock(),
                             [this](const std::string& n) { return library.soundPath(n); }};
    rt::AppEvents app;
    rt::RecordingLinkOpener links;
    rt::StoragePaths paths;
    rt::Settings settings;
    rt::ExtensionRegistry extensions;
    rt::DeviceInfo device;
    std::unique_ptr<rt::Platform> platform;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<FakeTransport> transport;
    std::shared_ptr<FakeBridge> bridge;
    int bridgesMade = 0;
    long frame = 0;
};

// A small PNG of one colour.
inline std::string pngOf(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    rt::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setRgba(x, y, r, g, b, 255);
    const auto bytes = rt::ImageCodec::encodePng(img);
    return std::string(bytes.begin(), bytes.end());
}

// A more-apps list of n games: campaign 10 + i, game 100 + i.
inline nlohmann::json moreApps(int n, int total = -1, const std::string& version = "1700000000") {
    // Priority falls from n to 1, so the array is already in priority order. Every third game,
    // starting with the first, is featured.
    auto games = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        games.push_back(
            {{"campaign_id", 10 + i},
             {"id_game", 100 + i},
             {"title", "Game " + std::to_string(i)},
             {"icon_url", "http://svc.test:8080/images/uploads/g" + std::to_string(i) + ".png"},
             {"icon_last_update", version},
             {"market_url", "market://details?id=com.maker.game" + std::to_string(i)},
             {"priority", n - i},
             {"featured", i % 3 == 0 ? 1 : 0}});
    // A negative total means the true count; moreApps(3, 2) lists three games but claims two.
    return {{"total", total < 0 ? n : total}, {"games", games}};
}

// Unlike moreApps, ids are strings, the icon is a bare file name, and the keys are game_id and
// name instead of id_game and title.
inline nlohmann::json bannerSet(int n) {
    auto games = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        games.push_back({{"game_id", std::to_string(200 + i)},
                         {"campaign_id", std::to_string(20 + i)},
                         {"icon", std::string("b").append(std::to_string(i)).append(".png")},
                         {"market_url", "https://store.test/app/" + std::to_string(i)},
                         {"name", "Banner game " + std::to_string(i)}});
    return {{"total", n}, {"games", games}};
}

inline std::string authAnswer(int apps = 3, int banners = 3, nlohmann::json extra = {}) {
    nlohmann::json j = {{"success", true},
                        {"master_id", 4242},
                        {"image_h", "bg_h.png"},
                        {"image_v", "bg_v.png"},
                        {"banners", bannerSet(banners)},
                        {"moreapps", moreApps(apps)}};
    // The default is a null value, which is skipped. Otherwise each top-level key in extra
    // replaces the whole value of that key, so passing "moreapps" discards the list built from
    // apps.
    if (extra.is_object()) j.update(extra);
    return j.dump();
}

}  // namespace promo_test
