#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class Loop;
struct HttpTransfer;
struct HttpWorker;

struct HttpResponse {
    bool ok = false;  // transfer finished with a 2xx status
    long status = 0;  // 0 when no answer arrived
    std::string body;
    std::string contentType;  // as the answer named it, empty when it named none
    std::string error;
};

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    std::size_t maxBodyBytes = 4u << 20;
    // Extra trust anchors (a PEM bundle) for a private CA; verification itself stays on.
    std::string caBundlePath;
    std::string userAgent;
};

// Asynchronous HTTP(S) GET and form POST. Transfers run on one worker thread owned by
// the client; every callback runs on the loop thread, from Loop::runPosted(). Destroying
// the client cancels what is still in flight, and no callback runs after that.
// Create, use and destroy it on the loop thread; the loop must outlive it.
class HttpClient {
  public:
    using Callback = std::function<void(HttpResponse)>;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    explicit HttpClient(Loop& loop, HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Stops a transfer: its callback never runs and it is no longer in flight.
    using Cancel = std::function<void()>;
    Cancel get(const std::string& url, Callback callback);
    void postForm(const std::string& url, const Fields& fields, Callback callback);

    // application/x-www-form-urlencoded body: name=value pairs, percent-encoded, joined by '&'.
    static std::string encodeForm(const Fields& fields);

  private:
    std::unique_ptr<HttpTransfer> makeTransfer(const std::string& url, Callback callback);
    void start(std::unique_ptr<HttpTransfer> transfer);
    void deliver(HttpTransfer& transfer, HttpResponse response);
    void runWorker();
    void adoptQueued();
    void collectFinished();
    void dropCancelled();

    Loop& loop_;
    HttpOptions options_;
    std::shared_ptr<const bool> alive_;
    std::weak_ptr<const bool> aliveWatch_;
    std::unique_ptr<HttpWorker> worker_;
};

}  // namespace rt
