#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component.h"

namespace game {

// Flag images by country code, for the leaderboards. Each image is named by its country's two-letter
// code; codes match whatever their letter case, since services disagree on it.
class CountryFlagController : public engine::Component {
public:
    static constexpr const char* UNKNOWN_FLAG = "flag_unknown";

    // Sprite names, each a country code.
    std::vector<std::string> CountryFlagSprites;
    std::string UnknownFlag = UNKNOWN_FLAG;

    void Start() override;

    // The flag of the code, or UnknownFlag for an empty or unlisted code.
    const std::string& GetCountryFlag(std::string_view countryCode);
    bool HasCountry(std::string_view countryCode);

    // A flag for every ISO 3166-1 country.
    static std::vector<std::string> DefaultCountryFlags();

private:
    void BuildMap();

    bool built_ = false;
    std::unordered_map<std::string, std::string> flags_;
};

}  // namespace game
