/*
 * Sends the plain HTTP requests and turns each reply into a callback on the main thread. Init
 * supplies the controllers behind the timeouts, the config version and the purchase flag; where
 * one is null, defaults are sent. The episode report and the currency conversion keep their
 * callback in a member, build a request with TimedRequest and pass it to Send, which drops the
 * reply once the component is gone. GetUnixTime goes its own way, as a routine waiting on a shared
 * answer, and uses the component's state only before that wait.
 */
#include "online/network_controller.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include "analytics/analytics_controller.h"
#include "economy/config_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/crypto.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"

namespace game {
namespace {

platform::HttpClient& Http() {
    return engine::Engine::Current().Service<platform::HttpClient>();
}

// Reads exactly `count` digits from position `at`; false when the text ends too early or holds
// another character there. Signs and spaces are thus refused, which std::stoi would let through at
// the front. After a failure `out` may hold a partial value.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// Percent-encodes everything but the unreserved characters, for query values.
std::string QueryValue(std::string_view text) {
    std::string out;
    // Read as unsigned, so bytes above 127 format as two hex digits: é, stored in UTF-8 as C3 A9,
    // becomes %C3%A9.
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

// get<T>() throws before `out` is assigned when the type does not fit, so the default survives. It
// does convert between kinds of number, so a whole number can fill a float.
template <class T>
void ReadMember(const nlohmann::json& object, const char* name, T& out) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Warning("Backend answer member '{}' has the wrong type; ignored", name);
    }
}

// A failed parse gives a discarded value instead of throwing, so malformed text and valid JSON of
// another kind both end in nullopt.
std::optional<nlohmann::json> ParseObject(const std::string& body) {
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return json;
}

}  // namespace

// The pointers are copied, so the registry must already hold its controllers by now; one that is
// null at this point stays null here, and the requests do without it.
void NetworkController::Init() {
    ControllerManager* registry = ControllerManager::Instance;
    assert(registry && "the network controller lives in the registry");
    userController = registry->UserController;
    analyticsController = registry->AnalyticsController;
    configController = registry->ConfigController;
}

// Without a config controller the request keeps the timeouts that HttpRequest starts with.
platform::HttpRequest NetworkController::TimedRequest(std::string method, std::string url) const {
    platform::HttpRequest request;
    request.Method = std::move(method);
    request.Url = std::move(url);
    // Read now, so a value fetched since the last request counts.
    if (configController) {
        request.ConnectTimeoutSeconds = configController->ConnectionTimeout;
        request.TimeoutSeconds = configController->Timeout;
    }
    return request;
}

// Hands the reply to the main thread and tests the handle there, just before `onReply` runs. This
// is what lets callers capture a bare `this`: a reply that comes after the component is destroyed
// is dropped.
void NetworkController::Send(platform::HttpRequest request,
                             std::function<void(const platform::HttpResponse&)> onReply) {
    // Taken now, because the reply lambda must not go through the component, which may be gone, to
    // find it.
    engine::MainThreadDispatcher* dispatcher = &Object().Owner().Dispatcher();
    Http().Send(std::move(request), [dispatcher, self = engine::Handle<NetworkController>(this),
                                     onReply = std::move(onReply)](platform::HttpResponse response) {
        dispatcher->Enqueue([self, onReply, response = std::move(response)] {
            if (self) onReply(response);
        });
    });
}

engine::Routine NetworkController::GetUnixTime(std::function<void(int)> callback) {
    struct Answer {
        bool arrived = false;
        platform::HttpResponse response;
    };
    auto answer = std::make_shared<Answer>();
    platform::HttpRequest request;
    request.Url = platform::JoinUrl(BaseUrl, TIME_PATH);
    // The caller's routine owns the wait; the reply only fills the shared answer, so a caller that dies
    // first is never called back.
    engine::MainThreadDispatcher* dispatcher = &engine::Engine::Current().Dispatcher();
    Http().Send(std::move(request), [dispatcher, answer](platform::HttpResponse response) {
        // Without `mutable` the captured response would be const, and the move below would
        // silently copy it.
        dispatcher->Enqueue([answer, response = std::move(response)]() mutable {
            answer->response = std::move(response);
            answer->arrived = true;
        });
    });
    co_await engine::WaitUntil([answer] { return answer->arrived; });

    const platform::HttpResponse& response = answer->response;
    if (!response.IsOk()) {
        engine::Log::Warning("Error fetching time: {}", response.HasReply
                                                            ? fmt::format("HTTP status {}", response.Status)
                                                            : response.Error);
        callback(-1);
        co_return;
    }
    // A body that is not an object, a missing member and one of the wrong type all leave
    // `datetime` at its default, which ParseUnixSeconds refuses, so the one check below covers
    // them.
    TimeResponseDTO dto;
    if (const auto json = ParseObject(response.Body)) ReadMember(*json, "datetime", dto.datetime);
    const std::optional<std::int32_t> seconds = ParseUnixSeconds(dto.datetime);
    if (!seconds) {
        engine::Log::Warning("Error fetching time: the answer holds no date-time");
        callback(-1);
        co_return;
    }
    const auto utc = std::chrono::sys_seconds(std::chrono::seconds(*seconds));
    engine::Log::Debug("Time from the time service: {:%Y-%m-%d %H:%M:%S} UTC, {}", utc, *seconds);
    callback(*seconds);
}

void NetworkController::UpdateEpisodeRequest(
    int episode, bool isCompleted, bool isFirstAttempt,
    std::function<void(const UpdateEpisodeResponseDTO&)> onComplete) {
    engine::Log::Debug("UpdateEpisodeRequest");
    if (analyticsController) analyticsController->SendCrashLog("UpdateEpisodeRequest");
    // The slot is filled before sending, as the reply looks the callback up here on arrival
    // instead of carrying its own.
    onUpdateEpisodeComplete = std::move(onComplete);

    platform::HttpRequest request = TimedRequest("POST", platform::JoinUrl(BaseUrl, UPDATE_EPISODE_PATH));
    request.Headers.emplace_back("Content-Type", "application/json; charset=UTF-8");
    const std::string version = configController ? configController->RemoteConfigVersion : std::string();
    engine::Log::Debug("RemoteConfigVersion: {}", version);

    UpdateEpisodeRequestDTO dto;
    dto.isCompleted = isCompleted;
    dto.isPurchased =
        userController && (userController->IsEpicPackBought() || userController->IsStarterPackBought());
    dto.remoteConfigVersion = version;
    dto.episodeId = std::to_string(episode);
    dto.isFirstAttempt = isFirstAttempt;
    // ordered_json keeps the members as written here; the plain json type would sort them by key.
    request.Body = nlohmann::ordered_json{{"episodeId", dto.episodeId},
                                          {"isCompleted", dto.isCompleted},
                                          {"isPurchased", dto.isPurchased},
                                          {"isFirstAttempt", dto.isFirstAttempt},
                                          {"remoteConfigVersion", dto.remoteConfigVersion}}
                       .dump();

    Send(std::move(request), [this](const platform::HttpResponse& response) {
        if (analyticsController) analyticsController->SendCrashLog("UpdateEpisodeResponse");
        // Starts out as a failure, and only a readable object changes it, so each branch can fall
        // through to the callback at the end.
        UpdateEpisodeResponseDTO result;
        if (response.IsOk()) {
            if (const auto json = ParseObject(response.Body)) {
                ReadMember(*json, "success", result.success);
                // Unlike with ReadMember, a `result` that is not a text is passed over without a
                // log line.
                if (json->contains("result") && (*json)["result"].is_string())
                    result.result = (*json)["result"];
            } else {
                engine::Log::Warning("UpdateEpisode answer is not a JSON object; reported as failed");
            }
        } else if (response.HasReply) {
            engine::Log::Warning("UpdateEpisode Failed in NetworkController");
            engine::Log::Warning("{}", response.Status);
            engine::Log::Warning("{}", response.Body);
        }
        if (onUpdateEpisodeComplete) onUpdateEpisodeComplete(result);
    });
}

void NetworkController::ConvertCurrencyRequest(
    const std::string& currency, double amount,
    std::function<void(const ConvertCurrencyResponseDTO&)> onComplete) {
    engine::Log::Debug("ConvertCurrencyRequest");
    if (analyticsController) analyticsController->SendCrashLog("ConvertCurrencyRequest");
    onConvertCurrencyComplete = std::move(onComplete);

    // fmt ignores the locale here, so 4.99 is never sent as 4,99. Encoding the amount matters for
    // large values, whose exponent has a plus sign: 1e+20 becomes 1e%2B20, where a bare plus could
    // be read as a space.
    const std::string url =
        fmt::format("{}?from={}&to=USD&amount={}", platform::JoinUrl(BaseUrl, CONVERT_PATH),
                    QueryValue(currency), QueryValue(fmt::format("{}", amount)));
    engine::Log::Debug("ConvertCurrencyRequest URI: {}", url);
    Send(TimedRequest("GET", url), [this](const platform::HttpResponse& response) {
        if (analyticsController) analyticsController->SendCrashLog("ConvertCurrencyResponse");
        ConvertCurrencyResponseDTO result;
        if (response.IsOk()) {
            if (const auto json = ParseObject(response.Body)) {
                ReadMember(*json, "success", result.success);
                ReadMember(*json, "result", result.result);
            } else {
                engine::Log::Warning("ConvertCurrency answer is not a JSON object; reported as failed");
            }
        }
        if (onConvertCurrencyComplete) onConvertCurrencyComplete(result);
    });
}

// The user id goes in front of the data, so the same data hashes differently for each player; with
// no user controller that part is empty. The header is appended, not replaced, so a second call on
// one request leaves two.
void NetworkController::AddHashToRequest(platform::HttpRequest& request, const std::string& data,
                                         const std::string& salt) const {
    const std::string userId = userController ? userController->GetUserId() : std::string();
    request.Headers.emplace_back("hash", platform::GetSha256Hash(userId + data, salt));
}

std::string NetworkController::Base64Encode(std::string_view plainText) {
    return platform::Base64Encode(
        std::span(reinterpret_cast<const std::uint8_t*>(plainText.data()), plainText.size()));
}

// Works by position: 19 fixed characters, an optional fraction, a required offset and nothing
// after it. Take 1970-01-02T01:00:00.5+02:00: one day gives 86400, the hour adds 3600 and the
// offset of 120 minutes takes off 7200, so the total is 82800.5 and the answer 82800.
std::optional<std::int32_t> NetworkController::ParseUnixSeconds(std::string_view text) {
    // yyyy-mm-ddThh:mm:ss[.fraction](Z|±hh:mm)
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test has to stand before the indexed reads: once it has passed, positions 0 to 18
    // exist.
    if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) ||
        (text[10] != 'T' && text[10] != 't' && text[10] != ' ') || !Digits(text, 11, 2, hour) ||
        text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second)) {
        return std::nullopt;
    }
    std::size_t at = 19;
    double fraction = 0.0;
    if (at < text.size() && text[at] == '.') {
        // Each digit weighs a tenth of the one before: .25 is 2 * 0.1 + 5 * 0.01. A dot with no
        // digit after it is refused.
        double scale = 0.1;
        std::size_t digits = 0;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
            fraction += (text[at] - '0') * scale;
            scale /= 10.0;
        }
        if (digits == 0) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        // `at` is on the sign, and hh:mm follows, six characters in all. -05:30 gives -330
        // minutes; subtracting that below moves the time forward, as a clock behind UTC reads
        // earlier than UTC.
        int offsetHours = 0, offsetMins = 0;
        if (!Digits(text, at + 1, 2, offsetHours) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !Digits(text, at + 4, 2, offsetMins) || offsetHours > 23 || offsetMins > 59) {
            return std::nullopt;
        }
        offsetMinutes = (text[at] == '-' ? -1 : 1) * (offsetHours * 60 + offsetMins);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years, so 2023-02-29 is refused. Second 60 is let through
    // for leap seconds and counts as the first second of the next minute.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    // Summed in 64 bits, because four-digit years reach far beyond what 32 bits of seconds can
    // hold.
    const std::int64_t whole = sys_days(date).time_since_epoch().count() * 86400LL + hour * 3600LL +
                               minute * 60LL + second - offsetMinutes * 60LL;
    // The fraction is added before truncating because it matters ahead of 1970: -10 with .5 is
    // -9.5 and becomes -9, where dropping the fraction would leave -10.
    const double total = static_cast<double>(whole) + fraction;
    const double truncated = std::trunc(total);
    // Checked while still a double, since casting an out-of-range value to an integer is
    // undefined. The last time accepted is in the second 2038-01-19T03:14:07Z.
    if (truncated < std::numeric_limits<std::int32_t>::min() ||
        truncated > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(truncated);
}

}  // namespace game
