#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

struct HttpRequest {
    // Used where a caller sets no time-outs of its own (the time service).
    static constexpr double DEFAULT_CONNECT_TIMEOUT = 10.0;
    static constexpr double DEFAULT_TIMEOUT = 30.0;

    std::string Method = "GET";
    std::string Url;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    double ConnectTimeoutSeconds = DEFAULT_CONNECT_TIMEOUT;
    double TimeoutSeconds = DEFAULT_TIMEOUT;
};

struct HttpResponse {
    // A reply came back (of any status); false for a transport failure, a time-out or a shutdown.
    bool HasReply = false;
    long Status = 0;
    std::string Body;
    // The transport's error text when there is no reply.
    std::string Error;

    bool IsOk() const { return HasReply && Status == 200; }
};

// base + path with exactly one "/" between them, whether or not the base ends with one.
std::string JoinUrl(std::string_view base, std::string_view path);

// HTTP on libcurl with one worker thread that serves every request of the process at once (curl multi).
// Send never blocks. Each request gets exactly one completion, on the worker thread; callers that touch
// game state hand it to the main thread (engine::Engine::Dispatcher). Destroying the client ends every
// request still in flight with a transport failure and joins the worker.
//
// An engine service (Engine::Service<HttpClient>()), so it outlives every component and is gone before
// the engine's dispatcher is.
class HttpClient {
public:
    // A reply body larger than this ends the request as a transport failure.
    static constexpr std::size_t MAX_BODY_BYTES = 8u * 1024u * 1024u;

    using Completion = std::function<void(HttpResponse)>;

    HttpClient();
    explicit HttpClient(engine::Engine&) : HttpClient() {}
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Send(HttpRequest request, Completion done);
    // Ends what is in flight (each with a transport failure) and joins the worker. A request sent
    // afterwards fails at once, on the caller's thread.
    void Shutdown();

    // Sent and not yet completed; the count drops after the completion has returned.
    std::size_t InFlight() const;

private:
    struct Job {
        HttpRequest request;
        Completion done;
    };

    void Run();

    mutable std::mutex mutex_;
    std::deque<Job> queued_;
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    void* multi_ = nullptr;  // CURLM*, touched by the worker only (and wakeup from any thread)
    std::thread worker_;
};

}  // namespace platform
