/*
 * Finds a flag's sprite name by country code through a map from upper-cased code to the name as
 * listed. The map is built once, by Start or by the first lookup, whichever comes sooner. Later
 * changes to CountryFlagSprites are therefore not picked up. Building and looking up share one key
 * function, which is what makes the letter case irrelevant.
 */
#include "shell/country_flag_controller.h"

#include <cctype>

#include "engine/log.h"

namespace game {
namespace {

std::string Key(std::string_view code) {
    std::string key(code);
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

void CountryFlagController::Start() {
    if (!built_) BuildMap();
}

void CountryFlagController::BuildMap() {
    flags_.clear();
    for (const std::string& sprite : CountryFlagSprites) {
        if (sprite.empty()) continue;
        // A repeated code keeps its first image; one bad entry must not lose the rest.
        if (!flags_.emplace(Key(sprite), sprite).second)
            engine::Log::Warning("Country flag \"{}\" is listed twice; the first one is used", sprite);
    }
    // Set even when the list was empty, so lookups do not rebuild an empty map each time.
    built_ = true;
}

// The result refers to the map's entry or to UnknownFlag, so it must not outlive this controller.
// With the default list, "de" becomes the key "DE" and yields "DE", while "XX" yields UnknownFlag.
const std::string& CountryFlagController::GetCountryFlag(std::string_view countryCode) {
    // A lookup before Start (a popup built in the same frame) still sees the whole list.
    if (!built_) BuildMap();
    if (countryCode.empty()) return UnknownFlag;
    auto it = flags_.find(Key(countryCode));
    return it == flags_.end() ? UnknownFlag : it->second;
}

bool CountryFlagController::HasCountry(std::string_view countryCode) {
    if (!built_) BuildMap();
    // Tells a listed code from an unlisted one without comparing the result with UnknownFlag.
    return !countryCode.empty() && flags_.count(Key(countryCode)) != 0;
}

std::vector<std::string> CountryFlagController::DefaultCountryFlags() {
    return {"AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX", "AZ",
            "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR", "BS",
            "BT", "BV", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN",
            "CO", "CR", "CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE",
            "EG", "EH", "ER", "ES", "ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF",
            "GG", "GH", "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HM",
            "HN", "HR", "HT", "HU", "ID", "IE", "IL", "IM", "IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM",
            "JO", "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC",
            "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK",
            "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA",
            "NC", "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG",
            "PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY", "QA", "RE", "RO", "RS", "RU", "RW",
            "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "SS",
            "ST", "SV", "SX", "SY", "SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK", "TL", "TM", "TN", "TO",
            "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI",
            "VN", "VU", "WF", "WS", "YE", "YT", "ZA", "ZM", "ZW"};
}

}  // namespace game
