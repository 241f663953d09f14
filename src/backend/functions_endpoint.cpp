/*
 * Answers a call to a named function over HTTP. Serve finds the function, turns the bearer token
 * into an account, checks the body against that account and only then runs the function. Each of
 * these steps refuses by throwing, and the handlers at the end turn the exception into a log line
 * and an error body built by Refuse. The function therefore runs only with an account and an
 * object as its data.
 */
#include "backend/functions_endpoint.h"

#include "backend/function_failure.h"
#include "backend/payload_fields.h"
#include "backend/secure_token.h"

namespace backend {
namespace {

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";

std::string BearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view PREFIX = "Bearer ";
    // A header of exactly the prefix's 7 characters carries no token, so it gives empty text just
    // like a missing header. The comparison is case-sensitive.
    if (header.size() <= PREFIX.size() || header.compare(0, PREFIX.size(), PREFIX) != 0) return {};
    return header.substr(PREFIX.size());
}

}  // namespace

void FunctionsEndpoint::Refuse(httplib::Response& response, int httpStatus, const std::string& status,
                               const std::string& message) {
    nlohmann::ordered_json body;
    body["error"]["status"] = status;
    body["error"]["message"] = message;
    response.status = httpStatus;
    response.set_content(body.dump(), JSON_TYPE);
}

void FunctionsEndpoint::Serve(const httplib::Request& request, httplib::Response& response) const {
    // The route's pattern captures the name.
    const std::string name = request.matches.size() > 1 ? request.matches[1].str() : "";
    try {
        const CallableFunctions::Function* function = functions_.Find(name);
        if (function == nullptr) throw FunctionFailure::NotFound("no function named " + name);

        const std::string token = BearerToken(request);
        if (token.empty()) throw FunctionFailure::Unauthenticated("a bearer token is required");
        // Read once, so that the token's expiry and the function's own work are judged by the same
        // moment.
        const std::int64_t now = services_.Now();
        const std::optional<std::string> account = AccountOfAccessToken(services_.Store, token, now);
        if (!account) throw FunctionFailure::Unauthenticated("the token is not valid or has expired");

        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_discarded()) throw FunctionFailure::InvalidArgument("the body is not JSON");
        // The order matters: operator[] on a const JSON object needs the key to exist, so contains
        // has to come first.
        if (!body.is_object() || !body.contains("data") || !body["data"].is_object())
            throw FunctionFailure::InvalidArgument("the body must be {\"data\": {...}}");
        const nlohmann::json& data = body["data"];
        // The account comes from the token; the userId in the body can only agree with it, never
        // choose another one.
        if (RequireString(data, "userId") != *account)
            throw FunctionFailure::PermissionDenied("userId is not the signed-in account");

        const CallContext call{*account, now};
        const nlohmann::ordered_json record = (*function)(services_, call, data);
        nlohmann::ordered_json answer;
        // The record is sent as text inside the answer, so it is serialized twice: {"a":1} goes
        // out as {"result":"{\"a\":1}"}, and the client parses the result once more.
        answer["result"] = record.dump();
        response.status = 200;
        response.set_content(answer.dump(), JSON_TYPE);
    } catch (const FunctionFailure& failure) {
        // A refusal is an expected outcome, hence the info level; its message goes to the client
        // unchanged, unlike those of the handlers below.
        services_.Log.Info("function_refused",
                           {{"function", name}, {"status", failure.Status}, {"message", failure.what()}});
        Refuse(response, failure.HttpStatus, failure.Status, failure.what());
    } catch (const StorageError& error) {
        // The reason stays in the log, and the client gets only the fixed text of Unavailable.
        services_.Log.Error("storage_failed", {{"function", name}, {"reason", error.what()}});
        const FunctionFailure failure = FunctionFailure::Unavailable();
        Refuse(response, failure.HttpStatus, failure.Status, failure.what());
    } catch (const std::exception& error) {
        services_.Log.Error("function_failed", {{"function", name}, {"reason", error.what()}});
        const FunctionFailure failure = FunctionFailure::Internal();
        Refuse(response, failure.HttpStatus, failure.Status, failure.what());
    }
}

}  // namespace backend
