/*
 * Posts a named call as JSON through the session's authorized send and turns the reply, or the
 * lack of one, into a result holding either a fault or the backend's text.
 */
#include "platform/callable_functions.h"

#include <utility>

#include "platform/auth_session.h"

namespace platform {
namespace {

CallableResult Faulted(std::string code, std::string message) {
    CallableResult result;
    result.Fault = CallableFault{std::move(code), std::move(message)};
    return result;
}

}  // namespace

void CallableFunctions::Call(const std::string& name, const nlohmann::ordered_json& data,
                             std::function<void(CallableResult)> done, double connectTimeoutSeconds,
                             double timeoutSeconds) {
    AuthSession& session = AuthSession::Instance();
    // SendAuthorized would answer a missing user with a 401 reply, whose fault code would then
    // depend on that reply's body; checking first fixes the code.
    if (!session.HasUser()) {
        if (done) done(Faulted("UNAUTHENTICATED", "no account is signed in"));
        return;
    }
    HttpRequest request;
    request.Method = "POST";
    request.Url = JoinUrl(baseUrl_, std::string(FUNCTIONS_PATH) + name);
    request.Headers = {{"Content-Type", "application/json; charset=UTF-8"}};
    request.Body = nlohmann::ordered_json{{"data", data}}.dump();
    request.ConnectTimeoutSeconds = connectTimeoutSeconds;
    request.TimeoutSeconds = timeoutSeconds;
    // Captures only `done`, and ReadAnswer is static, so the callback itself does not use this
    // object when the reply arrives.
    session.SendAuthorized(http_, std::move(request), [done = std::move(done)](HttpResponse response) {
        if (done) done(ReadAnswer(response));
    });
}

CallableResult CallableFunctions::ReadAnswer(const HttpResponse& response) {
    if (!response.HasReply) return Faulted("UNAVAILABLE", response.Error);
    // Without exceptions, a body that is not JSON parses to a discarded value that fails
    // is_object(), so an HTML page with status 502 becomes INTERNAL, "HTTP status 502".
    const auto answer = nlohmann::json::parse(response.Body, nullptr, false);
    if (response.Status != 200) {
        // contains() has to come first: operator[] on a const object is undefined for a missing
        // key.
        if (answer.is_object() && answer.contains("error") && answer["error"].is_object()) {
            const auto& error = answer["error"];
            const auto text = [&](const char* key, std::string fallback) {
                const auto it = error.find(key);
                return it != error.end() && it->is_string() ? it->get<std::string>() : fallback;
            };
            return Faulted(text("status", "UNKNOWN"), text("message", ""));
        }
        return Faulted("INTERNAL", "HTTP status " + std::to_string(response.Status));
    }
    // A result sent as a nested object instead of a string is a fault too.
    if (!answer.is_object() || !answer.contains("result") || !answer["result"].is_string()) {
        return Faulted("INTERNAL", "the answer holds no result text");
    }
    CallableResult result;
    result.Data = answer["result"].get<std::string>();
    return result;
}

}  // namespace platform
