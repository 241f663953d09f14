#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/http_client.h"

namespace platform {

// Why a call brought no result: the backend's error code name ("UNAUTHENTICATED", "INVALID_ARGUMENT",
// ...) and message, or "UNAVAILABLE" for a transport failure and "INTERNAL" for an answer that is not
// the protocol's.
struct CallableFault {
    std::string Code;
    std::string Message;
};

struct CallableResult {
    std::optional<CallableFault> Fault;
    // Without a fault: the result's JSON text, as the backend sent it.
    std::string Data;

    bool Ok() const { return !Fault.has_value(); }
};

// Named backend functions over HTTP: POST <base>/functions/NAME with {"data": {...}} and the signed-in
// account's access token (the authentication service refreshes it as needed); the answer is {"result": "<JSON text>"} with status 200, or
// {"error": {"status", "message"}} with an error status.
class CallableFunctions {
public:
    static constexpr const char* FUNCTIONS_PATH = "functions/";

    CallableFunctions(HttpClient& http, std::string baseUrl) : http_(http), baseUrl_(std::move(baseUrl)) {}

    const std::string& BaseUrl() const { return baseUrl_; }

    // `done` runs exactly once: on the HTTP worker thread, or at once on this thread when no account is
    // signed in (then nothing is sent).
    void Call(const std::string& name, const nlohmann::ordered_json& data,
              std::function<void(CallableResult)> done,
              double connectTimeoutSeconds = HttpRequest::DEFAULT_CONNECT_TIMEOUT,
              double timeoutSeconds = HttpRequest::DEFAULT_TIMEOUT);

    // The protocol's reading of one reply; any thread.
    static CallableResult ReadAnswer(const HttpResponse& response);

private:
    HttpClient& http_;
    std::string baseUrl_;
};

}  // namespace platform
