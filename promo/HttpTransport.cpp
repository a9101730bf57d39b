/*
 * Carries the promo requests over two HTTP clients, one for API answers and one for pictures, and
 * converts each response to a TransportAnswer before calling done. The offline variant answers
 * every request with a failure instead.
 */
#include "promo/HttpTransport.h"

#include "runtime/time/Loop.h"

namespace promo {
namespace {

using namespace std::chrono_literals;

rt::HttpOptions options(std::size_t cap, std::chrono::milliseconds total, const std::string& ca) {
    rt::HttpOptions o;
    o.connectTimeout = 5s;
    o.totalTimeout = total;
    o.maxBodyBytes = cap;
    o.caBundlePath = ca;
    o.userAgent = "Nestorine-promo/1.02";
    return o;
}

TransportAnswer answerOf(rt::HttpResponse r) {
    return {r.ok, r.status, std::move(r.body), std::move(r.error)};
}

}  // namespace

HttpTransport::HttpTransport(rt::Loop& loop, const std::string& caFile)
    : api_(loop, options(kMaxAnswerBytes, 15s, caFile)),
      images_(loop, options(kMaxImageBytes, 20s, caFile)) {}

void HttpTransport::get(const std::string& url, Kind kind, Done done) {
    getCancellable(url, kind, std::move(done));
}

Transport::Cancel HttpTransport::getCancellable(const std::string& url, Kind kind, Done done) {
    // Every kind but Image gets the API client's limits: 1 MiB and 15 seconds, against 2 MiB and
    // 20 seconds for pictures.
    rt::HttpClient& c = kind == Kind::Image ? images_ : api_;
    return c.get(url, [done = std::move(done)](rt::HttpResponse r) {
        // Calling an empty std::function would throw, so a caller may pass none.
        if (done) done(answerOf(std::move(r)));
    });
}

void HttpTransport::postForm(const std::string& url, const Fields& fields, Done done) {
    api_.postForm(url, fields, [done = std::move(done)](rt::HttpResponse r) {
        if (done) done(answerOf(std::move(r)));
    });
}

void OfflineTransport::get(const std::string&, Kind, Done done) {
    // The failure is posted to the loop rather than reported inside the call, so the caller
    // finishes its own step first.
    loop_.post([done = std::move(done)] {
        if (done) done({false, 0, {}, "offline: no service configured"});
    });
}

void OfflineTransport::postForm(const std::string& url, const Fields&, Done done) {
    get(url, Kind::Report, std::move(done));
}

}  // namespace promo
