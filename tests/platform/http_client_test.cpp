/*
 * Runs platform::HttpClient against a real HTTP server on the loopback interface and checks what
 * its completions carry. A test sends a request to a URL of LoopbackServer, the completion stores
 * the response in a Completions object, and the test waits there before it reads the result.
 * Requests to "/hold" stay unanswered until Release, which lets a test look at the client while
 * transfers are pending. A Completions object has to outlive the requests that report to it, so it
 * is declared before the client or waited on before it goes out of scope.
 */
#include "platform/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A loopback server whose "/hold" requests wait until the test lets them go (or the server stops).
class LoopbackServer {
public:
    // The port is bound here, before the listening thread starts, so Url gives the right port as
    // soon as the constructor returns.
    LoopbackServer() {
        server_.Get("/status/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("status " + request.matches[1].str(), "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("X-Probe") + "|" + request.body, "text/plain");
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            // The count only goes up, and release_ is never set back, so a "/hold" request that
            // arrives after Release is answered at once.
            ++holding_;
            held_.notify_all();
            released_.wait(lock, [this] { return release_; });
            response.set_content("late", "text/plain");
        });
        // Without it a reply's headers and body wait on each other's acknowledgement (tens of ms).
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // The order matters: a handler still waiting on released_ would keep the listening thread from
    // finishing, and join would then block. Release wakes the handlers, stop ends the accept loop,
    // and only then is the thread joined.
    ~LoopbackServer() {
        Release();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }
    // Returns false if fewer than count requests have reached "/hold" within 5 seconds, so a test
    // fails instead of hanging.
    bool WaitHolding(int count) {
        std::unique_lock lock(mutex_);
        return held_.wait_for(lock, 5s, [&] { return holding_ >= count; });
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    // Two conditions share mutex_: handlers signal held_ to the test, and the test signals
    // released_ to the handlers.
    std::condition_variable held_;
    std::condition_variable released_;
    int holding_ = 0;
    bool release_ = false;
};

// Counts completions, so a second one for the same request shows.
struct Completions {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<platform::HttpResponse> responses;

    platform::HttpClient::Completion Add() {
        // Captures this, so the object must stay alive and in place until the completion has run.
        return [this](platform::HttpResponse response) {
            std::lock_guard lock(mutex);
            responses.push_back(std::move(response));
            changed.notify_all();
        };
    }
    // Waits for at least count responses, so a surplus one does not show here. Tests that care
    // compare the exact size afterwards.
    bool WaitFor(std::size_t count, std::chrono::milliseconds limit = 5000ms) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return responses.size() >= count; });
    }
};

platform::HttpRequest Get(const std::string& url, double timeout = 5.0) {
    platform::HttpRequest request;
    request.Url = url;
    request.TimeoutSeconds = timeout;
    return request;
}

// A loopback port nobody listens on: bound for a moment to learn a free one, then closed.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialising leaves sin_port at 0, which asks the kernel to choose a free port;
    // getsockname then reads back which one it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST(HttpClient, ReportsEveryStatusWithItsBody) {
    LoopbackServer server;
    platform::HttpClient client;
    for (int status : {200, 201, 401, 404, 500}) {
        Completions done;  // answered before the next loop turn, so it outlives its completion
        client.Send(Get(server.Url("/status/" + std::to_string(status))), done.Add());
        ASSERT_TRUE(done.WaitFor(1)) << status;
        const platform::HttpResponse& response = done.responses.front();
        EXPECT_TRUE(response.HasReply) << status;
        EXPECT_EQ(response.Status, status);
        EXPECT_EQ(response.Body, "status " + std::to_string(status));
        // Having a reply and being ok are separate: 201 arrives with its status and body, yet
        // among these codes only 200 counts as ok.
        EXPECT_EQ(response.IsOk(), status == 200);
    }
}

TEST(HttpClient, SendsMethodHeadersAndBody) {
    LoopbackServer server;
    Completions done;
    platform::HttpClient client;
    platform::HttpRequest request;
    request.Method = "POST";
    request.Url = server.Url("/echo");
    request.Headers = {{"X-Probe", "probe-7"}, {"Content-Type", "application/json"}};
    // The non-ASCII letter shows that the body travels as unchanged bytes; the server returns the
    // header value, a bar and the body.
    request.Body = R"({"a":"é"})";
    client.Send(request, done.Add());
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_EQ(done.responses[0].Status, 200);
    EXPECT_EQ(done.responses[0].Body, R"(probe-7|{"a":"é"})");
}

TEST(HttpClient, FailuresEndInExactlyOneCompletion) {
    LoopbackServer server;
    Completions done;
    platform::HttpClient client;
    const auto start = Clock::now();
    // The two requests fail in different ways: this one reaches the server but gets no answer
    // within 0.3 seconds, the next one finds no listener.
    client.Send(Get(server.Url("/hold"), 0.3), done.Add());
    client.Send(Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"), done.Add());
    ASSERT_TRUE(done.WaitFor(2));
    // The bound lies between the 0.3 seconds asked for and the 5 seconds Get uses by default, so
    // ignoring the request's own value would show.
    EXPECT_LT(Clock::now() - start, 3s) << "the total time-out was not applied";
    for (const platform::HttpResponse& response : done.responses) {
        EXPECT_FALSE(response.HasReply);
        EXPECT_FALSE(response.Error.empty());
    }
    // Lets the server send its late answer to the request that has already timed out. After
    // Shutdown the count must still be 2, so neither that answer nor the shutdown adds another
    // completion.
    server.Release();
    client.Shutdown();
    EXPECT_EQ(done.responses.size(), 2u);
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(HttpClient, ServesRequestsSideBySide) {
    LoopbackServer server;
    Completions done;
    platform::HttpClient client;
    for (int i = 0; i < 4; ++i) client.Send(Get(server.Url("/hold")), done.Add());
    // All four reach the server while none has been answered: one worker, many transfers.
    ASSERT_TRUE(server.WaitHolding(4));
    EXPECT_EQ(client.InFlight(), 4u);
    server.Release();
    ASSERT_TRUE(done.WaitFor(4));
    for (const auto& response : done.responses) EXPECT_EQ(response.Body, "late");
}

TEST(HttpClient, ShutdownEndsRequestsInFlightAndRefusesNewOnes) {
    LoopbackServer server;
    Completions done;
    {
        platform::HttpClient client;
        // With a 30 second limit, a completion within 2 seconds can only come from Shutdown, not
        // from the time-out.
        client.Send(Get(server.Url("/hold"), 30.0), done.Add());
        ASSERT_TRUE(server.WaitHolding(1));
        const auto start = Clock::now();
        client.Shutdown();
        EXPECT_LT(Clock::now() - start, 2s);
        // There is no WaitFor here on purpose: the pending request's completion must have run by
        // the time Shutdown returns.
        ASSERT_EQ(done.responses.size(), 1u);
        EXPECT_FALSE(done.responses[0].HasReply);

        // The server would answer this path with 200, so the missing reply comes from the client's
        // refusal, delivered before Send returns.
        client.Send(Get(server.Url("/status/200")), done.Add());
        ASSERT_EQ(done.responses.size(), 2u) << "a request after shutdown fails at once";
        EXPECT_FALSE(done.responses[1].HasReply);
    }
    // The client's destructor has now run after an explicit Shutdown, and it must not complete
    // either request again.
    EXPECT_EQ(done.responses.size(), 2u);
}

// Covers a slash on both sides, on neither, and only on a base that has a path of its own, which
// must be kept.
TEST(HttpClient, JoinUrlPutsOneSlashBetween) {
    EXPECT_EQ(platform::JoinUrl("http://h:1/", "/a/b"), "http://h:1/a/b");
    EXPECT_EQ(platform::JoinUrl("http://h:1", "a"), "http://h:1/a");
    EXPECT_EQ(platform::JoinUrl("http://h:1/base/", "functions/x"), "http://h:1/base/functions/x");
}

}  // namespace
