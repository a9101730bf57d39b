/*
 * Runs HTTP requests on one worker thread with curl's multi interface and hands the results back
 * to the loop. A request is set up on the calling thread, queued under the mutex and adopted by
 * the worker, which drives it until it finishes or is cancelled. The response is then posted to
 * the loop, where the callback runs. Each start calls asyncStarted once, matched by one
 * asyncFinished from the posted delivery or from the destructor.
 */
#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>

#include "runtime/time/Loop.h"

namespace rt {

// Curl keeps pointers to this object and to its errorText, so it lives behind a unique_ptr and is
// neither copied nor moved.
struct HttpTransfer {
    CURL* easy = curl_easy_init();
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpClient::Callback callback;
    // Set on the loop thread, read by the worker and the delivery.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);

    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

struct HttpWorker {
    CURLM* multi = curl_multi_init();
    std::mutex mutex;
    std::vector<std::unique_ptr<HttpTransfer>> queued;                // guarded by mutex
    bool stopping = false;                                            // guarded by mutex
    std::unordered_map<CURL*, std::unique_ptr<HttpTransfer>> active;  // worker thread only
    std::thread thread;

    ~HttpWorker() { curl_multi_cleanup(multi); }
};

namespace {

// The constructor calls this before it builds the HttpWorker, whose initialiser already opens a
// curl handle.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<HttpTransfer*>(user);
    const std::size_t bytes = size * count;
    // Returning short aborts the transfer: an oversized answer is an error, never a prefix.
    if (t.body.size() + bytes > t.maxBytes) {
        // With a limit of 1000, a body of 900 bytes accepts 100 more but not 101. The flag lets
        // makeResponse name the limit instead of curl's write error.
        t.tooLarge = true;
        return 0;
    }
    try {
        t.body.append(data, bytes);
    } catch (const std::bad_alloc&) {
        // An exception must not pass through curl's C frames; the short return ends the transfer
        // as a write error instead.
        return 0;
    }
    return bytes;
}

bool startsSecure(const std::string& url) {
    static const std::string scheme = "https://";
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// The first failure among the settings chained through ok skips the rest of the chain and returns
// false; makeTransfer then drops the handle, so the request is not sent without them.
bool applyOptions(CURL* easy, const HttpOptions& o, const std::string& url) {
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // A secure request stays secure: a redirect must not hand it over to plain HTTP.
    const char* redirects = startsSecure(url) ? "https" : "http,https";
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirects) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (ok && !o.caBundlePath.empty())
        ok = curl_easy_setopt(easy, CURLOPT_CAINFO, o.caBundlePath.c_str()) == CURLE_OK;
    // Keeps curl from using signals for timeouts; they act on the whole process, while transfers
    // run on a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
    // Refuses early when the server announces a longer body; onData catches one whose length was
    // not announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    if (!o.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, o.userAgent.c_str());
    return ok;
}

HttpResponse makeResponse(HttpTransfer& t, CURLcode code) {
    HttpResponse r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    const char* type = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        r.contentType = type;
    // Tested first because an abort from onData also arrives as a failing code.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than " + std::to_string(t.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
        // A 404, say, keeps its body beside the error, whereas a failed transfer leaves the body
        // empty.
        r.body = std::move(t.body);
    } else {
        r.ok = true;
        r.body = std::move(t.body);
    }
    return r;
}

}  // namespace

HttpClient::HttpClient(Loop& loop, HttpOptions options)
    : loop_(loop),
      options_(std::move(options)),
      alive_(std::make_shared<const bool>(true)),
      aliveWatch_(alive_) {
    initCurlOnce();
    worker_ = std::make_unique<HttpWorker>();
    worker_->thread = std::thread([this] { runWorker(); });
}

HttpClient::~HttpClient() {
    // Responses already posted to the loop can outlive the client; once this has expired they skip
    // the callback and only count as finished.
    alive_.reset();
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    curl_multi_wakeup(worker_->multi);
    // After the join no other thread touches active or queued, so both are used below without the
    // lock.
    worker_->thread.join();
    // Unfinished transfers hold callbacks that may own loop objects: they end here, on
    // the loop thread, not on the worker.
    for (std::size_t i = 0; i < worker_->active.size() + worker_->queued.size(); ++i)
        loop_.asyncFinished();
    worker_->active.clear();
    worker_->queued.clear();
}

std::string HttpClient::encodeForm(const Fields& fields) {
    std::string body;
    auto append = [&body](const std::string& text) {
        // For a length of 0 curl measures the text with strlen, which suits an empty string
        // because data() is null-terminated.
        char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        if (!escaped) throw std::bad_alloc();
        body += escaped;
        curl_free(escaped);
    };
    // The pairs ("a b", "1&2") and ("c", "") give a%20b=1%262&c= as the body.
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        append(name);
        body += '=';
        append(value);
    }
    return body;
}

// When setup fails the transfer comes back with a null easy, still holding its callback, and start
// turns that into an error response.
std::unique_ptr<HttpTransfer> HttpClient::makeTransfer(const std::string& url, Callback callback) {
    auto t = std::make_unique<HttpTransfer>();
    t->callback = std::move(callback);
    t->maxBytes = options_.maxBodyBytes;
    if (!t->easy) return t;
    curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->errorText);
    if (!applyOptions(t->easy, options_, url)) {
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
    }
    return t;
}

HttpClient::Cancel HttpClient::get(const std::string& url, Callback callback) {
    auto t = makeTransfer(url, std::move(callback));
    // Taken before start, which moves the transfer away.
    std::shared_ptr<std::atomic<bool>> flag = t->cancelled;
    start(std::move(t));
    // Called on the loop thread, where the client also goes: alive means the worker is.
    return [flag, alive = aliveWatch_, multi = worker_->multi] {
        // The exchange makes a second call do nothing.
        if (!alive.lock() || flag->exchange(true)) return;
        curl_multi_wakeup(multi);
    };
}

void HttpClient::postForm(const std::string& url, const Fields& fields, Callback callback) {
    auto t = makeTransfer(url, std::move(callback));
    if (t->easy) {
        const std::string body = encodeForm(fields);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once. A copy
        // is needed because body ends with this block.
        curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(t->easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    start(std::move(t));
}

void HttpClient::start(std::unique_ptr<HttpTransfer> transfer) {
    loop_.asyncStarted();
    if (!transfer->easy) {
        // Failure goes through the loop as well, so callers get it the same way as any other
        // response.
        deliver(*transfer, HttpResponse{false, 0, {}, {}, "request could not be set up"});
        return;
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->queued.push_back(std::move(transfer));
    }
    curl_multi_wakeup(worker_->multi);
}

void HttpClient::deliver(HttpTransfer& transfer, HttpResponse response) {
    // Captures the loop rather than this, since the client may be gone by the time it runs.
    loop_.post([alive = aliveWatch_, callback = std::move(transfer.callback),
                cancelled = transfer.cancelled, response = std::move(response),
                &loop = loop_]() mutable {
        // Counted as finished even when the callback throws.
        struct Done {
            Loop& l;
            ~Done() { l.asyncFinished(); }
        } done{loop};
        // A request started inside the callback calls asyncStarted before done calls
        // asyncFinished, so work that follows on leaves no gap.
        if (alive.lock() && callback && !*cancelled) callback(std::move(response));
    });
}

void HttpClient::runWorker() {
    HttpWorker& w = *worker_;
    for (;;) {
        {
            std::lock_guard lock(w.mutex);
            if (w.stopping) break;
        }
        // Adopting first lets a request cancelled while still queued be dropped before any of it
        // is sent.
        adoptQueued();
        dropCancelled();
        int running = 0;
        curl_multi_perform(w.multi, &running);
        collectFinished();
        // A wakeup sent before the poll begins makes it return at once, so a request queued or
        // cancelled just now does not wait out the second.
        curl_multi_poll(w.multi, nullptr, 0, 1000, nullptr);
    }
    // Only detaches the handles; the transfers stay in active for the destructor to release.
    for (auto& [easy, transfer] : w.active) curl_multi_remove_handle(w.multi, easy);
}

void HttpClient::adoptQueued() {
    HttpWorker& w = *worker_;
    std::vector<std::unique_ptr<HttpTransfer>> fresh;
    {
        // Swapping the list out keeps the lock short, with the curl calls and deliveries made
        // outside it.
        std::lock_guard lock(w.mutex);
        fresh.swap(w.queued);
    }
    for (auto& t : fresh) {
        CURL* easy = t->easy;
        if (curl_multi_add_handle(w.multi, easy) != CURLM_OK) {
            deliver(*t, HttpResponse{false, 0, {}, {}, "request could not be started"});
            continue;
        }
        w.active.emplace(easy, std::move(t));
    }
}

void HttpClient::dropCancelled() {
    HttpWorker& w = *worker_;
    for (auto it = w.active.begin(); it != w.active.end();) {
        if (!*it->second->cancelled) {
            ++it;
            continue;
        }
        // The handle must leave the multi before erase destroys the transfer and cleans it up.
        curl_multi_remove_handle(w.multi, it->first);
        // The callback will not run, but the posted step still calls asyncFinished and takes the
        // callback back to the loop thread.
        deliver(*it->second, HttpResponse{false, 0, {}, {}, "cancelled"});
        it = w.active.erase(it);
    }
}

void HttpClient::collectFinished() {
    HttpWorker& w = *worker_;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(w.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // The message dies with the handle's removal, so copy what it says first.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        curl_multi_remove_handle(w.multi, easy);
        // The extracted node keeps the transfer alive through this iteration, as makeResponse
        // still queries its easy handle.
        auto node = w.active.extract(easy);
        if (node.empty()) continue;
        HttpTransfer& t = *node.mapped();
        deliver(t, makeResponse(t, code));
    }
}

}  // namespace rt
