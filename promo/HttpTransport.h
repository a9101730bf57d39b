#pragma once
#include <memory>

#include "promo/Transport.h"
#include "runtime/net/HttpClient.h"

namespace promo {

// The service over HTTP(S): API answers and pictures with their own size caps and
// timeouts. Verification stays on; caFile adds trust anchors for a private service.
class HttpTransport : public Transport {
  public:
    static constexpr std::size_t kMaxAnswerBytes = 1u << 20;
    static constexpr std::size_t kMaxImageBytes = 2u << 20;

    HttpTransport(rt::Loop& loop, const std::string& caFile);
    void get(const std::string& url, Kind kind, Done done) override;
    Cancel getCancellable(const std::string& url, Kind kind, Done done) override;
    void postForm(const std::string& url, const Fields& fields, Done done) override;

  private:
    rt::HttpClient api_;
    rt::HttpClient images_;
};

}  // namespace promo
