/*
 * Drives HttpClient over real sockets and checks what its callbacks receive, using a threaded HTTP
 * server in the same process and an openssl child process for HTTPS. Requests start on the test
 * thread, handlers answer on server threads, and a finished transfer waits on the loop until the
 * test thread calls runPosted. The fixture's helpers therefore poll the loop with short sleeps
 * instead of blocking on the client. Routes have to be registered before the first request, since
 * the connection threads look them up without a lock. Tests create their clients as locals, so a
 * client is gone before the fixture's server and loop are.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/net/HttpClient.h"
#include "runtime/time/Loop.h"

using namespace std::chrono_literals;
using rt::HttpClient;
using rt::HttpOptions;
using rt::HttpResponse;

namespace {

// A small HTTP/1.1 server on 127.0.0.1: one request per connection, each on its own
// thread, with routes that misbehave on purpose.
class LocalServer {
  public:
    struct Request {
        std::string method, path, contentType, body;
    };
    using Route = std::function<void(const Request&, int fd)>;

    // Binds to port 0, so the kernel picks a free port and parallel test runs don't collide;
    // getsockname then reads the number back. If bind or listen fails, port_ stays 0 and no
    // acceptor thread starts, which SetUp detects.
    LocalServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(listenFd_, 64) != 0)
            return;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    // The order matters: the flag is set under the lock, sleeping handlers are woken, and shutdown
    // makes the blocked accept4 return so that the acceptor can be joined. The descriptor is
    // closed after that join, so its number can't be reused while the acceptor still holds it.
    ~LocalServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        ::shutdown(listenFd_, SHUT_RDWR);
        // Not joinable when the constructor returned early without starting the thread.
        if (acceptor_.joinable()) acceptor_.join();
        ::close(listenFd_);
        // With the acceptor joined nothing can append to the vector any more, so it is walked
        // without the lock. Holding the lock here would deadlock with a handler leaving
        // holdUntilStopped, which has to take it again.
        for (auto& t : connections_) t.join();
    }

    int port() const { return port_; }
    // Takes no lock although serve reads the same map from other threads, so call it before a
    // request can arrive. A second call for the same path replaces the handler.
    void route(const std::string& path, Route r) { routes_[path] = std::move(r); }

    // Blocks a handler until the server shuts down, or for at most `limit`.
    void holdUntilStopped(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        // The predicate covers both a spurious wakeup and a stop that came before the wait began;
        // in the latter case the call returns at once.
        wake_.wait_for(lock, limit, [this] { return stopping_; });
    }

    // Loops because the kernel may accept just part of a large buffer. False means the peer has
    // gone or the send failed, which the big routes use as their signal to stop producing.
    static bool send(int fd, const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
            // SIGPIPE would kill the test process when a client hangs up midway.
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Builds the status line and headers, including the blank line that ends them. Whatever is
    // passed as extra must be complete header lines ending in CRLF, such as "Location:
    // /hello\r\n", or it would run into that blank line.
    static std::string head(int status, std::size_t length, const std::string& extra = "") {
        return "HTTP/1.1 " + std::to_string(status) +
               " X\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n" +
               extra + "\r\n";
    }

    static void reply(int fd, int status, const std::string& body, const std::string& extra = "") {
        send(fd, head(status, body.size(), extra) + body);
    }

  private:
    // Runs on the acceptor thread until accept4 fails, which is how the destructor's shutdown ends
    // it.
    void acceptLoop() {
        for (;;) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            // A peer that connects and sends nothing makes recv fail after two seconds. Without
            // this limit its thread would block in readRequest and the destructor would hang
            // joining it.
            timeval tv{2, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            // Checking the flag and adding the thread happen under one lock, so a connection
            // accepted during shutdown is either closed here or already in the vector the
            // destructor joins.
            std::lock_guard lock(mutex_);
            if (stopping_) {
                ::close(fd);
                return;
            }
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Owns the descriptor: handlers write to it and must not close it. A request that can't be
    // read is closed without an answer, and an unknown path gets a 404, which the /missing tests
    // rely on.
    void serve(int fd) {
        if (auto req = readRequest(fd)) {
            auto it = routes_.find(req->path);
            if (it != routes_.end())
                it->second(*req, fd);
            else
                reply(fd, 404, "not here");
        }
        ::close(fd);
    }

    // Reads until the blank line after the headers, then until Content-Length bytes of body are
    // there. Returns nullopt when the peer closes, the receive timeout expires or the headers
    // outgrow the cap.
    static std::optional<Request> readRequest(int fd) {
        std::string data;
        char buf[4096];
        std::size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            // The size is tested before appending, so the buffer can exceed 65536 by up to one
            // 4096-byte read.
            if (n <= 0 || data.size() > 65536) return std::nullopt;
            data.append(buf, static_cast<std::size_t>(n));
        }
        Request req;
        const std::string headText = data.substr(0, headEnd);
        const std::size_t sp1 = headText.find(' '), sp2 = headText.find(' ', sp1 + 1);
        req.method = headText.substr(0, sp1);
        req.path = headText.substr(sp1 + 1, sp2 - sp1 - 1);
        req.contentType = header(headText, "content-type");
        // The leading "0" lets a missing header parse as zero where stoul would throw on an empty
        // string; a value of "12" becomes "012", still 12 in base ten.
        const std::size_t length = std::stoul("0" + header(headText, "content-length"));
        // The recv that completed the headers may also have brought the start of the body, so
        // those bytes are kept before reading more.
        req.body = data.substr(headEnd + 4);
        while (req.body.size() < length) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return std::nullopt;
            req.body.append(buf, static_cast<std::size_t>(n));
        }
        return req;
    }

    // Searches a lowercased copy, since header names ignore case, but cuts the value from the
    // original text so its case survives. The name must be passed in lower case. Requiring CRLF in
    // front keeps it from matching inside another header's name.
    static std::string header(const std::string& headText, const std::string& lowerName) {
        std::string lower = headText;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t at = lower.find("\r\n" + lowerName + ":");
        if (at == std::string::npos) return "";
        // Skips the two CRLF characters, the name and the colon, hence the 3.
        std::size_t from = at + lowerName.size() + 3;
        while (from < headText.size() && headText[from] == ' ') ++from;
        // The last header has no CRLF after it, because headText stops before the blank line. find
        // then gives npos, and npos minus from is still large enough for substr to run to the end.
        return headText.substr(from, headText.find("\r\n", from) - from);
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::map<std::string, Route> routes_;
    std::thread acceptor_;
    // Guards stopping_, and connections_ for as long as the acceptor runs.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<std::thread> connections_;
};

// An HTTPS server run by the openssl command with a certificate made on the spot,
// which is its own authority: trusted only when given as the CA bundle.
class TlsServer {
  public:
    // Any failed step leaves pid_ at -1, so running() is false and the test can skip on machines
    // without a usable openssl command.
    TlsServer() {
        // The process id in the name keeps test processes running side by side out of each other's
        // key files.
        dir_ = std::filesystem::temp_directory_path() / ("nest-tls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        const std::string make =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            (dir_ / "key.pem").string() + " -out " + cert() + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        port_ = freePort();
        start();
    }

    ~TlsServer() {
        // Waiting after the signal reaps the child, so it has ended before its key and certificate
        // are deleted.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove_all(dir_);
    }

    // Having a pid isn't enough: the child may have exited at once, for instance on a bad
    // argument, so a fresh connection is tried too.
    bool running() const { return pid_ > 0 && accepting(); }
    std::string cert() const { return (dir_ / "cert.pem").string(); }
    std::string url(const std::string& host) const {
        return "https://" + host + ":" + std::to_string(port_) + "/";
    }

  private:
    // Lets the kernel choose a port, notes it and closes the socket, because the openssl child has
    // to bind that number itself.
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

    void start() {
        const std::string accept = "127.0.0.1:" + std::to_string(port_),
                          key = (dir_ / "key.pem").string(), certPath = cert();
        std::vector<std::string> args = {"openssl", "s_server", "-quiet", "-www", "-accept",
                                         accept,    "-cert",    certPath, "-key", key};
        // These pointers refer into the strings of args, so args must stay alive and unchanged
        // until the spawn call; the closing nullptr marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
        // The spawn call may leave the pid unspecified on failure, so it is reset to the value
        // that means no child.
        if (posix_spawnp(&pid_, "openssl", &io, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&io);
        // Polls for up to 400 times 5 ms, about two seconds, since the child needs a moment before
        // it listens.
        for (int i = 0; i < 400 && pid_ > 0 && !accepting(); ++i) std::this_thread::sleep_for(5ms);
    }

    // A bare TCP connect closed straight away; it shows that the port is listening and says
    // nothing about the TLS handshake.
    bool accepting() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(server.port(), 0);
        server.route("/hello",
                     [](const auto&, int fd) { LocalServer::reply(fd, 200, "hi there"); });
        server.route("/echo", [](const LocalServer::Request& req, int fd) {
            LocalServer::reply(fd, 200, req.method + "|" + req.contentType + "|" + req.body);
        });
        // Announces the full length, then sends 80 chunks of 64 KiB to make up 5 MiB, stopping
        // early if the client hangs up.
        server.route("/big", [](const auto&, int fd) {
            const std::string chunk(64 * 1024, 'b');
            if (!LocalServer::send(fd, LocalServer::head(200, bigBytes))) return;
            for (std::size_t sent = 0; sent < bigBytes && LocalServer::send(fd, chunk);)
                sent += chunk.size();
        });
        // No length announced up front, so only counting the bytes as they arrive can stop it.
        server.route("/big-chunked", [](const auto&, int fd) {
            // Chunk sizes are written in hexadecimal, so "10000" announces the 65536 bytes that
            // follow.
            const std::string chunk = "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
            if (!LocalServer::send(
                    fd,
                    "HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"))
                return;
            for (std::size_t sent = 0; sent < bigBytes && LocalServer::send(fd, chunk);)
                sent += 0x10000;
            LocalServer::send(fd, "0\r\n\r\n");
        });
        // Holds the answer for longer than the timeout and cancellation tests wait, while the
        // server's destructor can still release it early.
        server.route("/slow", [this](const auto&, int fd) {
            server.holdUntilStopped(3s);
            LocalServer::reply(fd, 200, "late");
        });
        // The handler keeps its own copy of the target, as it runs long after this lambda has
        // returned.
        auto redirect = [](std::string to) {
            return [to](const auto&, int fd) {
                LocalServer::reply(fd, 302, "", "Location: " + to + "\r\n");
            };
        };
        server.route("/redirect", redirect("/hello"));
        server.route("/loop", redirect("/loop"));
        server.route("/to-file", redirect("file:///etc/hostname"));
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.port()) + path;
    }

    // Waits on real I/O, handing completions over the way a frame tick would.
    void pumpUntil(const std::function<bool()>& done) {
        // Gives up after 1000 rounds of 5 ms, about five seconds, without reporting it, so callers
        // must check their condition afterwards. Testing done again after runPosted avoids one
        // needless sleep.
        for (int i = 0; i < 1000 && !done(); ++i) {
            loop.runPosted();
            if (!done()) std::this_thread::sleep_for(5ms);
        }
    }

    // Just watches the queue and runs nothing, which lets a test look at the state between
    // completion and delivery.
    void waitForPosted() {
        for (int i = 0; i < 1000 && !loop.hasPosted(); ++i) std::this_thread::sleep_for(5ms);
    }

    // Turns the asynchronous get into a blocking call by pumping the loop. If no answer comes, the
    // failure is recorded and a default response is returned, so the caller's own checks still
    // run.
    HttpResponse fetch(HttpClient& client, const std::string& target) {
        std::optional<HttpResponse> got;
        client.get(target, [&](HttpResponse r) { got = std::move(r); });
        pumpUntil([&] { return got.has_value(); });
        EXPECT_TRUE(got.has_value()) << target << " never completed";
        return got.value_or(HttpResponse{});
    }

    // Must exceed the client's default limit on answer size, because the tests expect "larger
    // than" errors without setting a limit of their own.
    static constexpr std::size_t bigBytes = 5u << 20;

    rt::Loop loop;
    LocalServer server;
};

TEST_F(HttpClientTest, GetDeliversBodyOnTheLoopThreadOnly) {
    HttpClient client(loop);
    std::optional<HttpResponse> got;
    std::thread::id calledOn;
    client.get(url("/hello"), [&](HttpResponse r) {
        calledOn = std::this_thread::get_id();
        got = std::move(r);
    });
    waitForPosted();
    ASSERT_TRUE(loop.hasPosted());
    // The transfer is finished and queued by now, so a value here would mean the callback ran on
    // another thread.
    EXPECT_FALSE(got.has_value()) << "callback ran before runPosted()";

    loop.runPosted();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "hi there");
    EXPECT_EQ(got->error, "");
}

TEST_F(HttpClientTest, PostFormSendsUrlEncodedFields) {
    HttpClient client(loop);
    std::optional<HttpResponse> got;
    client.postForm(url("/echo"), {{"name", "Zoë & Co=1"}, {"a b", "x/y?z"}},
                    [&](HttpResponse r) { got = std::move(r); });
    pumpUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok) << got->error;
    // The two bytes of ë in UTF-8 become %C3%AB, and spaces become %20 rather than a plus. The &
    // and = inside the first value are escaped too, so they can't be taken for field separators.
    EXPECT_EQ(
        got->body,
        "POST|application/x-www-form-urlencoded|name=Zo%C3%AB%20%26%20Co%3D1&a%20b=x%2Fy%3Fz");
}

TEST_F(HttpClientTest, FailuresAreReportedNotThrown) {
    HttpOptions options;
    options.totalTimeout = 300ms;
    HttpClient client(loop, options);
    struct Case {
        const char* path;
        long status;
        const char* errorPart;
    };
    // A status that was received is kept although the transfer fails, hence 200 for the oversized
    // answers and 302 for the refused redirects; 0 means that no answer arrived in time. "edirect"
    // matches with either case of the first letter.
    for (const Case& c : {Case{"/missing", 404, "404"}, Case{"/big", 200, "larger than"},
                          Case{"/big-chunked", 200, "larger than"}, Case{"/slow", 0, "timed out"},
                          Case{"/loop", 302, "edirect"}, Case{"/to-file", 302, "file"}}) {
        SCOPED_TRACE(c.path);
        const HttpResponse r = fetch(client, url(c.path));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.error, "");
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        if (c.status == 200) {
            EXPECT_EQ(r.body, "") << "an oversized answer must not arrive cut short";
        }
    }
}

TEST_F(HttpClientTest, FollowsRedirectsOverHttp) {
    HttpClient client(loop);
    const HttpResponse r = fetch(client, url("/redirect"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "hi there");
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    HttpClient client(loop);
    for (const char* target : {"file:///etc/hostname", "ftp://127.0.0.1/x", "not a url"}) {
        SCOPED_TRACE(target);
        const HttpResponse r = fetch(client, target);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error, "");
    }
}

// Covers two moments of destruction: with the result already queued on the loop, and with the
// request still waiting at the server. The flag is declared outside both blocks, so a stray
// callback would still have something valid to write to.
TEST_F(HttpClientTest, NoCallbackAfterTheClientIsGone) {
    bool called = false;
    {
        HttpClient client(loop);
        client.get(url("/hello"), [&](HttpResponse) { called = true; });
        // Completed and queued on the loop, but the client goes before the loop runs it.
        waitForPosted();
        ASSERT_TRUE(loop.hasPosted());
    }
    {
        HttpClient client(loop);
        client.get(url("/slow"), [&](HttpResponse) { called = true; });
        std::this_thread::sleep_for(50ms);  // let the request reach the server
    }
    // Runs whatever either client left queued, which is when a late callback would show itself.
    loop.runPosted();
    EXPECT_FALSE(called);
}

// A stopped transfer is out of flight at once, long before its answer would come, and its
// callback never runs; stopping it again, or after the client is gone, does nothing.
TEST_F(HttpClientTest, ACancelledTransferEndsAtOnceWithoutItsCallback) {
    bool called = false;
    HttpClient::Cancel cancel;
    {
        HttpClient client(loop);
        cancel = client.get(url("/slow"), [&](HttpResponse) { called = true; });
        std::this_thread::sleep_for(50ms);  // let the request reach the server
        const auto started = std::chrono::steady_clock::now();
        cancel();
        cancel();
        pumpUntil([&] { return loop.pendingAsync() == 0; });
        EXPECT_EQ(loop.pendingAsync(), 0);
        // Two seconds is below the three that /slow holds its answer, so passing shows that the
        // cancel ended the transfer and not the reply.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
        EXPECT_EQ(fetch(client, url("/hello")).body, "hi there") << "the client goes on";
    }
    cancel();
    loop.runPosted();
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ManyRequestsInFlightAtOnce) {
    HttpClient client(loop);
    int done = 0;
    for (int i = 0; i < 8; ++i)
        client.get(url(i % 2 ? "/hello" : "/missing"), [&](HttpResponse r) {
            // Odd rounds fetch /hello and even ones /missing, giving four successes and four 404s.
            // The counter needs no lock because callbacks run on the thread that pumps the loop.
            EXPECT_EQ(r.ok, r.status == 200);
            ++done;
        });
    pumpUntil([&] { return done == 8; });
    EXPECT_EQ(done, 8);
}

TEST_F(HttpClientTest, HttpsTrustsOnlyTheGivenAuthorityAndChecksTheName) {
    TlsServer tls;
    if (!tls.running()) GTEST_SKIP() << "needs the openssl command";
    HttpOptions options;
    options.caBundlePath = tls.cert();
    // Both clients talk to the same server and differ just in the CA bundle, so the bundle
    // explains their different results.
    HttpClient trusting(loop, options);
    HttpClient plain(loop);

    const HttpResponse good = fetch(trusting, tls.url("127.0.0.1"));
    EXPECT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.status, 200);

    const HttpResponse unknownAuthority = fetch(plain, tls.url("127.0.0.1"));
    EXPECT_FALSE(unknownAuthority.ok);
    // Status 0 shows that the connection was refused before an HTTP answer was read.
    EXPECT_EQ(unknownAuthority.status, 0);
    EXPECT_NE(unknownAuthority.error, "");

    // The certificate names 127.0.0.1 only.
    const HttpResponse wrongName = fetch(trusting, tls.url("localhost"));
    EXPECT_FALSE(wrongName.ok);
    EXPECT_EQ(wrongName.status, 0);
}

}  // namespace
