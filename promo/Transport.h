#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class Loop;
}

namespace promo {

struct TransportAnswer {
    bool ok = false;  // a 2xx answer arrived whole
    long status = 0;
    std::string body;
    std::string error;
};

// How the client reaches the service. Every answer reaches its callback on the loop
// thread, never from inside the call that sent the request.
class Transport {
  public:
    // Api: registration and lists; Report: fire-and-forget reports; Image: pictures.
    enum class Kind { Api, Report, Image };
    using Done = std::function<void(const TransportAnswer&)>;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Stops a request: its callback never runs. Empty where a way cannot stop one.
    using Cancel = std::function<void()>;

    virtual ~Transport() = default;
    virtual void get(const std::string& url, Kind kind, Done done) = 0;
    // A GET that the caller may stop, as a newer attempt at the same picture does.
    virtual Cancel getCancellable(const std::string& url, Kind kind, Done done) {
        get(url, kind, std::move(done));
        return {};
    }
    virtual void postForm(const std::string& url, const Fields& fields, Done done) = 0;
};

// No service configured: every request fails, on the next loop turn.
class OfflineTransport : public Transport {
  public:
    explicit OfflineTransport(rt::Loop& loop) : loop_(loop) {}
    void get(const std::string& url, Kind kind, Done done) override;
    void postForm(const std::string& url, const Fields& fields, Done done) override;

  private:
    rt::Loop& loop_;
};

}  // namespace promo
