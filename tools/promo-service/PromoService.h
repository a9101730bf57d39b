#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace promo_service {

class TestCa;

// How the service misbehaves on its API routes and its privacy page, for fault tests.
enum class Fault {
    None,
    Slow,           // answers after `slowMs`, or when released
    ServerError,    // HTTP 500
    Malformed,      // text that is no JSON, markup that never closes
    Truncated,      // the connection closes halfway through the announced length
    SuccessFalse,   // registration refused
    EmptyLists,     // totals 0, no games
    WrongTypes,     // fields of the wrong JSON types; a picture where the page should be
    Huge,           // API answers of 5 MB, past every cap; the page 600 KB of real text
    BadImages,      // pictures that are no pictures
    UntrustedCert,  // HTTPS with a certificate from an authority nobody trusts
    RedirectHttp,   // HTTPS answers redirect to the same address over plain HTTP
    RedirectFile,   // answers redirect to a local file
    Deep,           // API answers nested 140 000 levels deep (success false)
    Zalgo,          // a game's name and title, and the page, under combining marks
    Names,          // a game's name and title of 300 000 characters
    // Hostile pictures. Icons are the same file over and over, made once in code.
    ScanFlood,  // every picture a progressive 2048² JPEG whose AC scan repeats 121 600 times
    ScanFail,   // the same without its end marker: every decode fails at the end
    BadMany,    // a more-apps list of 4 000 entries whose icons are 1.9 MB of non-image
    Combo,      // 4 000 entries, every 8th icon the scan flood, the rest 1.4 MB PNGs
};
Fault faultFromName(const std::string& name);
const char* faultName(Fault f);

// What the fault acts on: the API routes and the privacy page, the pictures, the reports
// (the sendData routes), or all three. Picture modes (bad-images) act on pictures always.
enum class FaultOn { Api, Pictures, Reports, All };
FaultOn faultOnFromName(const std::string& name);
const char* faultOnName(FaultOn on);

struct LoggedRequest {
    std::string scheme, method, path, query, body;
};

// The maker's cross-promotion service as the client expects it: the API over HTTPS with
// a test authority made at start, pictures and the privacy page over plain HTTP, both on
// loopback. Every request is logged.
class PromoService {
  public:
    struct Options {
        std::string bind = "127.0.0.1";
        int httpsPort = 0;  // 0: any free port
        int httpPort = 0;
        std::filesystem::path fixtures;
        Fault fault = Fault::None;
        FaultOn faultOn = FaultOn::Api;
        int slowMs = 3000;
    };

    explicit PromoService(Options options);
    ~PromoService();
    PromoService(const PromoService&) = delete;
    PromoService& operator=(const PromoService&) = delete;

    int httpsPort() const { return httpsPort_; }
    int httpPort() const { return httpPort_; }
    const std::string& caPem() const;
    // Settings that point the game at this service.
    nlohmann::json settings(const std::filesystem::path& caFile) const;

    void setFault(Fault f) { fault_ = f; }
    void setFaultOn(FaultOn on) { faultOn_ = on; }
    // Slow answers held right now; release() lets every held and later one go at once.
    int holding() const { return holding_; }
    void release();
    std::vector<LoggedRequest> requests() const;
    // Reports refused for a wrong form, each as its route and the reason.
    std::vector<std::string> refusedReports() const;
    // Requests for the more-apps icons of the hostile modes, and the most one icon had.
    struct IconCounts {
        std::size_t requests = 0, mostForOne = 0;
    };
    IconCounts iconCounts() const;
    void clearLog();
    void stop();

  private:
    void routes(httplib::Server& s, const std::string& scheme);
    void api(const std::string& scheme, const httplib::Request& req, httplib::Response& res);
    void image(const httplib::Request& req, httplib::Response& res);
    void log(const std::string& scheme, const httplib::Request& req);
    nlohmann::json moreApps(const std::string& installed) const;
    nlohmann::json hostileMoreApps() const;
    nlohmann::json bannerSet(std::size_t which) const;
    nlohmann::json game(int n) const;
    // A game's title as the fault mode sends it.
    std::string title(const nlohmann::json& g) const;
    std::string apiAnswer(const std::string& route, const httplib::Request& req);
    void page(const std::string& scheme, const httplib::Request& req, httplib::Response& res);
    // Applies the fault that concerns the transport (delay, redirect, cut); true when
    // the answer is settled by it.
    bool misbehave(Fault f, const std::string& scheme, const httplib::Request& req,
                   httplib::Response& res, const std::string& body, const char* type);
    void hold();
    enum class Target { Api, Pictures, Reports };
    Fault faultFor(Target t) const;
    std::filesystem::path imagesDir() const;

    Options options_;
    nlohmann::json fixture_;
    std::unique_ptr<TestCa> ca_, rogue_;
    std::unique_ptr<httplib::SSLServer> https_;
    std::unique_ptr<httplib::Server> http_;
    std::thread httpsThread_, httpThread_;
    int httpsPort_ = 0, httpPort_ = 0;
    std::atomic<Fault> fault_;
    std::atomic<FaultOn> faultOn_;
    std::atomic<int> holding_{0};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasedAll_ = false;
    std::vector<LoggedRequest> log_;
    std::vector<std::string> refused_;
    std::vector<std::string> udids_;
    std::size_t nextSet_ = 1;
};

}  // namespace promo_service
