/*
 * Runs HTTP requests on a single worker thread that drives a curl multi handle. Send queues a job
 * under the mutex and wakes the worker; Run takes over the queue, turns each job into a configured
 * Transfer, lets curl advance them together and reports the outcome through the job's completion.
 * The queue, the in-flight count and the stop flag are shared under the mutex, while the active
 * transfers belong to the worker alone. Shutdown sets the flag and joins the worker, which must
 * happen before the multi handle is cleaned up.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/log.h"

namespace platform {
namespace {

// curl's global set-up is process-wide, so several clients share this one call.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds up so that a tiny positive limit does not become 0: 0.0004 s gives 1, and 3.0 s gives
// 3000.
long Milliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;  // 0: curl's own default
    return static_cast<long>(std::ceil(seconds * 1000.0));
}

// Holds what one request needs while curl works on it. curl keeps raw pointers to the request
// body, the error buffer and the Transfer itself, so the object must stay at one address until its
// easy handle has left the multi handle.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    HttpClient::Completion done;
    std::string body;
    bool tooBig = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before the append, so the stored body never passes the limit; a reply of exactly
    // 8388608 bytes is still accepted.
    if (transfer->body.size() + bytes > HttpClient::MAX_BODY_BYTES) {
        transfer->tooBig = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

HttpResponse Failure(std::string error) {
    HttpResponse response;
    response.Error = std::move(error);
    return response;
}

bool Configure(Transfer& t) {
    const HttpRequest& r = t.request;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.Url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.ConnectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(r.TimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    if (r.Method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        if (r.Method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
        } else {
            // Changes only the verb; the POSTFIELDS options below still make curl send the body,
            // as for a POST.
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.Method.c_str());
        }
        // An explicit size lets the body contain zero bytes, where curl would otherwise stop at
        // the first one.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.Body.data());
    }
    // curl would otherwise add "Expect: 100-continue" to larger bodies and wait for the server's go.
    t.headers = curl_slist_append(t.headers, "Expect:");
    for (const auto& [name, value] : r.Headers) {
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    if (!t.headers) return false;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return true;
}

}  // namespace

// "base//" and "/a" give "base/a"; an empty path leaves "base/".
std::string JoinUrl(std::string_view base, std::string_view path) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string url(base);
    url += '/';
    url += path;
    return url;
}

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
    if (!multi_) {
        engine::Log::Error("The HTTP client could not start; every request will fail");
        // With the flag set and no worker started, Send takes its failure branch and never uses
        // the null handle.
        stopping_ = true;
        return;
    }
    worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    Shutdown();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Cuts the worker's poll short, so the join need not wait for it to time out.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
}

std::size_t HttpClient::InFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

void HttpClient::Send(HttpRequest request, Completion done) {
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            // Pushed under the same lock that tests the flag: a job is either seen by the worker's
            // last swap or refused here, so none is left without a completion.
            queued_.push_back({std::move(request), std::move(done)});
            ++inFlight_;
            queued = true;
        }
    }
    if (queued) {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    } else if (done) {
        done(Failure("the HTTP client has shut down"));
    }
}

void HttpClient::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;

    // Calls the completion without holding the mutex, so it may call Send itself. Exceptions stop
    // here because one that left the thread function would terminate the program.
    auto complete = [this](Completion& done, HttpResponse response) {
        try {
            if (done) done(std::move(response));
        } catch (const std::exception& e) {
            engine::Log::Error("An HTTP completion threw: {}", e.what());
        } catch (...) {
            engine::Log::Error("An HTTP completion threw");
        }
        std::lock_guard lock(mutex_);
        --inFlight_;
    };
    // Takes the Transfer out of the map but keeps it in t, so the easy handle stays valid for
    // reading the status until the completion has returned.
    auto finish = [&](CURL* easy, CURLcode result) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, easy);
        HttpResponse response;
        if (result == CURLE_OK) {
            response.HasReply = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.Status);
            response.Body = std::move(t->body);
        } else if (t->tooBig) {
            // curl reports just a write error for this case, so the flag set by WriteBody supplies
            // the real reason.
            response.Error = fmt::format("the reply is larger than {} bytes", MAX_BODY_BYTES);
        } else {
            response.Error = t->error[0] != '\0' ? std::string(t->error) : curl_easy_strerror(result);
        }
        complete(t->done, std::move(response));
    };

    for (;;) {
        std::deque<Job> fresh;
        bool stop = false;
        {
            std::lock_guard lock(mutex_);
            fresh.swap(queued_);
            stop = stopping_;
        }
        if (stop) {
            for (Job& job : fresh) complete(job.done, Failure("the HTTP client has shut down"));
            while (!active.empty()) {
                auto it = active.begin();
                std::unique_ptr<Transfer> t = std::move(it->second);
                curl_multi_remove_handle(multi, it->first);
                active.erase(it);
                complete(t->done, Failure("the HTTP client has shut down"));
            }
            return;
        }
        for (Job& job : fresh) {
            auto t = std::make_unique<Transfer>();
            t->request = std::move(job.request);
            t->done = std::move(job.done);
            t->easy = curl_easy_init();
            if (!t->easy || !Configure(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                complete(t->done, Failure("the request could not be prepared"));
                continue;
            }
            CURL* easy = t->easy;
            active.emplace(easy, std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        // Several transfers can end in one pass, so the messages are drained before the next wait.
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        // Returns on socket activity, on a wakeup or after one second. A wakeup sent before this
        // call still ends it at once, so a job queued since the swap is picked up promptly.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace platform
