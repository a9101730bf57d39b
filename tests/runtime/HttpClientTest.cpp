#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "runtime/net/HttpClient.h"
#include "runtime/time/Loop.h"

using namespace std::chrono_literals;
using rt::HttpClient;
using rt::HttpOptions;
using rt::HttpResponse;

namespace {

// A local server with one route per behaviour under test.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            const std::string type = req.get_header_value("Content-Type");
            res.set_content(type + "|" + req.body + "|" + req.get_param_value("name"), "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(bigBytes, 'b'), "application/octet-stream");
        });
        // No length announced up front, so only counting the bytes as they arrive can stop it.
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= bigBytes) {
                    sink.done();
                    return true;
                }
                const std::string chunk(64 * 1024, 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 300 && !stopping; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // The socket already listens, so requests made before the accept loop starts just wait.
        serverThread = std::thread([this] { server.listen_after_bind(); });
    }

    void TearDown() override {
        stopping = true;
        server.stop();
        serverThread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Waits on real I/O, handing completions over the way a frame tick would.
    void pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            loop.runPosted();
            if (!done()) std::this_thread::sleep_for(5ms);
        }
    }

    HttpResponse fetch(HttpClient& client, const std::string& path) {
        std::optional<HttpResponse> got;
        client.get(url(path), [&](HttpResponse r) { got = std::move(r); });
        pumpUntil([&] { return got.has_value(); });
        EXPECT_TRUE(got.has_value()) << path << " never completed";
        return got.value_or(HttpResponse{});
    }

    static constexpr std::size_t bigBytes = 5u << 20;

    httplib::Server server;
    std::thread serverThread;
    std::atomic<bool> stopping{false};
    int port = 0;
    rt::Loop loop;
};

TEST_F(HttpClientTest, GetDeliversBodyOnTheLoopThreadOnly) {
    HttpClient client(loop);
    std::optional<HttpResponse> got;
    std::thread::id calledOn;
    client.get(url("/hello"), [&](HttpResponse r) {
        calledOn = std::this_thread::get_id();
        got = std::move(r);
    });
    for (int i = 0; i < 1000 && !loop.hasPosted(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(loop.hasPosted());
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
    EXPECT_EQ(got->body,
              "application/x-www-form-urlencoded|name=Zo%C3%AB%20%26%20Co%3D1&a%20b=x%2Fy%3Fz|Zoë & Co=1");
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
    for (const Case& c : {Case{"/missing", 404, "404"}, Case{"/big", 200, "larger than"},
                          Case{"/big-chunked", 200, "larger than"}, Case{"/slow", 0, "timed out"},
                          Case{"/loop", 302, "edirect"}, Case{"/to-file", 302, ""}}) {
        SCOPED_TRACE(c.path);
        const HttpResponse r = fetch(client, c.path);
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
    const HttpResponse r = fetch(client, "/redirect");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "hi there");
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    HttpClient client(loop);
    for (const char* target : {"file:///etc/hostname", "ftp://127.0.0.1/x", "not a url"}) {
        SCOPED_TRACE(target);
        std::optional<HttpResponse> got;
        client.get(target, [&](HttpResponse r) { got = std::move(r); });
        pumpUntil([&] { return got.has_value(); });
        ASSERT_TRUE(got.has_value());
        EXPECT_FALSE(got->ok);
        EXPECT_NE(got->error, "");
    }
}

TEST_F(HttpClientTest, NoCallbackAfterTheClientIsGone) {
    bool called = false;
    {
        HttpClient client(loop);
        client.get(url("/hello"), [&](HttpResponse) { called = true; });
        // Completed and queued on the loop, but the client goes before the loop runs it.
        for (int i = 0; i < 1000 && !loop.hasPosted(); ++i) std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(loop.hasPosted());
    }
    {
        HttpClient client(loop);
        client.get(url("/slow"), [&](HttpResponse) { called = true; });
        std::this_thread::sleep_for(50ms);  // let the request reach the server
    }
    loop.runPosted();
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ManyRequestsInFlightAtOnce) {
    HttpClient client(loop);
    int done = 0;
    for (int i = 0; i < 8; ++i)
        client.get(url(i % 2 ? "/hello" : "/missing"), [&](HttpResponse r) {
            EXPECT_EQ(r.ok, r.status == 200);
            ++done;
        });
    pumpUntil([&] { return done == 8; });
    EXPECT_EQ(done, 8);
}

}  // namespace
