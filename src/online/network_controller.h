#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/routine.h"
#include "online/network_dto.h"
#include "platform/http_client.h"

namespace game {

class AnalyticsController;
class ConfigController;
class UserController;

// The plain HTTP endpoints beside the callable functions: the time service, the episode report and the
// currency conversion, all under BaseUrl. Every operation ends in exactly one callback, with -1 or a
// default record for any failure. Replies are handled on the main thread.
//
// One callback slot per kind: a second request of a kind before the first has answered takes the slot,
// and both replies go to the second caller.
class NetworkController : public engine::Component {
public:
    static constexpr const char* TIME_PATH = "api/timezone/Etc/UTC";
    static constexpr const char* UPDATE_EPISODE_PATH = "updateEpisode";
    static constexpr const char* CONVERT_PATH = "convert";

    // The backend's HTTP address, which also serves the time and currency services; set by the wiring.
    std::string BaseUrl;

    UserController* userController = nullptr;
    AnalyticsController* analyticsController = nullptr;
    ConfigController* configController = nullptr;

    std::function<void(const UpdateEpisodeResponseDTO&)> onUpdateEpisodeComplete;
    std::function<void(const ConvertCurrencyResponseDTO&)> onConvertCurrencyComplete;

    // Takes the controllers from the registry; once, before any request.
    void Init();

    // Start it on the caller's own component: the callback gets the UTC time in whole Unix seconds, or -1,
    // exactly once unless that component is destroyed first.
    engine::Routine GetUnixTime(std::function<void(int)> callback);
    void UpdateEpisodeRequest(int episode, bool isCompleted, bool isFirstAttempt,
                              std::function<void(const UpdateEpisodeResponseDTO&)> onComplete);
    void ConvertCurrencyRequest(const std::string& currency, double amount,
                                std::function<void(const ConvertCurrencyResponseDTO&)> onComplete);

    // Signs a request: header "hash" = SHA-256 of prefix + salt + the player's user id + data.
    void AddHashToRequest(platform::HttpRequest& request, const std::string& data,
                          const std::string& salt) const;
    static std::string Base64Encode(std::string_view plainText);

    // Unix seconds of an ISO-8601 date-time with its offset (Z or ±hh:mm), fractions truncated toward
    // zero; nullopt for text that is not one or a time outside 32 bits.
    static std::optional<std::int32_t> ParseUnixSeconds(std::string_view datetime);

private:
    platform::HttpRequest TimedRequest(std::string method, std::string url) const;
    void Send(platform::HttpRequest request, std::function<void(const platform::HttpResponse&)> onReply);
};

}  // namespace game
