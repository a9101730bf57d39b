#pragma once
#include <atomic>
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

// How the service misbehaves on its API routes, for fault tests.
enum class Fault {
    None,
    Slow,          // answers after `slowMs`
    ServerError,   // HTTP 500
    Malformed,     // text that is no JSON
    Truncated,     // the right answer cut in half
    SuccessFalse,  // registration refused
    EmptyLists,    // totals 0, no games
    WrongTypes,    // fields of the wrong JSON types
    Huge,          // an answer of several megabytes
    BadImages,     // pictures that are no pictures
};
Fault faultFromName(const std::string& name);
const char* faultName(Fault f);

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
    std::vector<LoggedRequest> requests() const;
    void clearLog();
    void stop();

  private:
    void routes(httplib::Server& s, const std::string& scheme);
    void api(const httplib::Request& req, httplib::Response& res);
    void image(const httplib::Request& req, httplib::Response& res);
    void log(const std::string& scheme, const httplib::Request& req);
    nlohmann::json moreApps(const std::string& installed) const;
    nlohmann::json bannerSet(std::size_t which) const;
    nlohmann::json game(int n) const;
    std::string apiAnswer(const std::string& route, const httplib::Request& req);

    Options options_;
    nlohmann::json fixture_;
    std::unique_ptr<TestCa> ca_;
    std::unique_ptr<httplib::SSLServer> https_;
    std::unique_ptr<httplib::Server> http_;
    std::thread httpsThread_, httpThread_;
    int httpsPort_ = 0, httpPort_ = 0;
    std::atomic<Fault> fault_;
    mutable std::mutex mutex_;
    std::vector<LoggedRequest> log_;
    std::vector<std::string> udids_;
    std::size_t nextSet_ = 1;
};

}  // namespace promo_service
