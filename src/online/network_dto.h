#pragma once

#include <optional>
#include <string>

namespace game {

// The episode report, sent as a JSON object with these members in this order.
struct UpdateEpisodeRequestDTO {
    std::string episodeId;  // the episode number as decimal text
    bool isCompleted = false;
    bool isPurchased = false;
    bool isFirstAttempt = false;
    std::string remoteConfigVersion;
};

// A default record stands for a failed request.
struct UpdateEpisodeResponseDTO {
    bool success = false;
    std::optional<std::string> result;  // null unless the backend sent a text
};

struct ConvertCurrencyResponseDTO {
    bool success = false;
    float result = 0.0f;  // the amount in US dollars
};

struct TimeResponseDTO {
    std::string datetime;  // ISO-8601 with an offset
};

}  // namespace game
