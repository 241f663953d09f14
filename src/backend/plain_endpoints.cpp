/*
 * Serves the plain HTTP routes: episode reports, the time, currency conversion, the remote
 * configuration and a health check. AddPlainEndpoints ties each route to a free function that
 * receives the shared services, and these functions write their JSON through Answer or set the
 * content themselves. Refusals keep the shape of the route's normal answer where it has one of its
 * own, which is why EpisodeAnswer and ConvertAnswer serve both success and failure. RefusePlain
 * picks that shape by path.
 */
#include "backend/plain_endpoints.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "backend/function_failure.h"
#include "backend/payload_fields.h"
#include "backend/utc_time.h"

namespace backend {
namespace {

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
// Far above the texts a device sends ("3", "12").
constexpr std::size_t MAX_REPORT_TEXT = 64;

void Answer(httplib::Response& response, int status, const nlohmann::ordered_json& body) {
    response.status = status;
    response.set_content(body.dump(), JSON_TYPE);
}

nlohmann::ordered_json EpisodeAnswer(bool success, const std::string& result) {
    nlohmann::ordered_json body;
    body["success"] = success;
    body["result"] = result;
    return body;
}

nlohmann::ordered_json ConvertAnswer(bool success, double result) {
    nlohmann::ordered_json body;
    body["success"] = success;
    body["result"] = result;
    return body;
}

void UpdateEpisode(BackendServices& services, const httplib::Request& request, httplib::Response& response) {
    // Asked before the body is parsed, so a client over its limit costs no parsing and no storage.
    // The key is the address of the connection's peer.
    if (!services.EpisodeLimiter.Allow(request.remote_addr)) {
        Answer(response, 429, EpisodeAnswer(false, "too many reports; try again later"));
        return;
    }
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) {
        Answer(response, 400, EpisodeAnswer(false, "the body must be a JSON object"));
        return;
    }
    EpisodeReport report;
    // The readers throw at the first member that is missing or of the wrong type. The exception is
    // caught here so that the device gets its message in the episode shape; nothing has been
    // stored by then.
    try {
        report.EpisodeId = RequireString(body, "episodeId");
        report.IsCompleted = RequireBool(body, "isCompleted");
        report.IsPurchased = RequireBool(body, "isPurchased");
        report.IsFirstAttempt = RequireBool(body, "isFirstAttempt");
        report.RemoteConfigVersion = RequireString(body, "remoteConfigVersion");
    } catch (const FunctionFailure& failure) {
        Answer(response, 400, EpisodeAnswer(false, failure.what()));
        return;
    }
    // The lengths are in bytes, and exactly 64 still passes. An empty remoteConfigVersion is
    // accepted, an empty episodeId is not.
    if (report.EpisodeId.empty() || report.EpisodeId.size() > MAX_REPORT_TEXT ||
        report.RemoteConfigVersion.size() > MAX_REPORT_TEXT) {
        Answer(response, 400, EpisodeAnswer(false, "episodeId or remoteConfigVersion has no fitting length"));
        return;
    }
    // The time of receipt is the server's, not a value from the body.
    report.ReceivedAt = services.Now();
    const std::int64_t id = services.Store.AddEpisodeReport(report);
    services.Log.Info("episode_report", {{"id", id}, {"episode", report.EpisodeId}});
    Answer(response, 200, EpisodeAnswer(true, "stored"));
}

void UtcTime(BackendServices&, const httplib::Request&, httplib::Response& response) {
    // Read once, so that datetime and unixtime in the same answer describe one moment.
    const auto now = std::chrono::system_clock::now();
    nlohmann::ordered_json body;
    body["datetime"] = IsoUtcText(now);
    body["timezone"] = "Etc/UTC";
    body["utc_offset"] = "+00:00";
    body["unixtime"] = UnixSeconds(now);
    Answer(response, 200, body);
}

void Convert(BackendServices& services, const httplib::Request& request, httplib::Response& response) {
    // A parameter that is absent comes back as empty text: without an amount the request is
    // refused below, while an empty currency code is simply looked up in the table.
    const std::string from = request.get_param_value("from");
    const std::string to = request.get_param_value("to");
    const std::string amountText = request.get_param_value("amount");
    double amount = 0.0;
    const auto [end, error] =
        std::from_chars(amountText.data(), amountText.data() + amountText.size(), amount);
    // The whole text must be a number: "12abc" parses as 12 but leaves end before the last
    // character. from_chars also reads "inf" and "nan", so finiteness needs its own test. It
    // ignores the locale, so the decimal sign is a point.
    if (amountText.empty() || error != std::errc{} || end != amountText.data() + amountText.size() ||
        !std::isfinite(amount)) {
        Answer(response, 400, ConvertAnswer(false, 0.0));
        return;
    }
    const std::optional<double> converted = services.Rates.Convert(from, to, amount);
    // An unknown currency is an answer, not a fault of the request: the device shows nothing converted.
    Answer(response, 200, ConvertAnswer(converted.has_value(), converted.value_or(0.0)));
}

void RemoteConfig(BackendServices& services, const httplib::Request&, httplib::Response& response) {
    const std::optional<nlohmann::json> values = services.RemoteConfig.Current();
    if (!values) {
        // This path has no shape of its own in RefusePlain, so the answer holds success and
        // message.
        RefusePlain("/remoteConfig", response, 503, "the remote configuration is unavailable");
        return;
    }
    response.status = 200;
    // The values are sent as they are, with no success member around them; a client tells failure
    // by the status.
    response.set_content(values->dump(), JSON_TYPE);
}

void Health(BackendServices& services, const httplib::Request&, httplib::Response& response) {
    // Stays false when Ping throws, so a storage error and a failed ping give the same answer:
    // "unavailable" with 503. The exception is caught here so that the check still answers with
    // its usual body.
    bool storage = false;
    try {
        storage = services.Store.Ping();
    } catch (const StorageError& error) {
        services.Log.Error("storage_failed", {{"reason", error.what()}});
    }
    nlohmann::ordered_json body;
    body["status"] = storage ? "ok" : "unavailable";
    body["serverTime"] = services.Now();
    Answer(response, storage ? 200 : 503, body);
}

}  // namespace

// The handlers keep a reference to services, which must outlive the server's use of them.
void AddPlainEndpoints(httplib::Server& server, BackendServices& services) {
    using Handler = void (*)(BackendServices&, const httplib::Request&, httplib::Response&);
    auto bind = [&services](Handler handler) {
        // The handler is captured by value because it is a parameter of bind and is gone once bind
        // returns; services refers to the caller's object and can be captured by reference.
        return [&services, handler](const httplib::Request& request, httplib::Response& response) {
            handler(services, request, response);
        };
    };
    server.Post("/updateEpisode", bind(UpdateEpisode));
    server.Get("/api/timezone/Etc/UTC", bind(UtcTime));
    server.Get("/convert", bind(Convert));
    server.Get("/remoteConfig", bind(RemoteConfig));
    server.Get("/health", bind(Health));
}

void RefusePlain(const std::string& path, httplib::Response& response, int httpStatus,
                 const std::string& message) {
    // Paths are compared exactly, and any other one gets the general shape. For /convert the
    // message is dropped, since that answer has only a flag and a number.
    if (path == "/updateEpisode") {
        Answer(response, httpStatus, EpisodeAnswer(false, message));
    } else if (path == "/convert") {
        Answer(response, httpStatus, ConvertAnswer(false, 0.0));
    } else {
        nlohmann::ordered_json body;
        body["success"] = false;
        body["message"] = message;
        Answer(response, httpStatus, body);
    }
}

}  // namespace backend
