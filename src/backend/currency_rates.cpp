/*
 * Loads a table of rates per US dollar from a JSON file and converts amounts by going through the
 * dollar. Load fills a local table and returns it only after each entry has passed, so a caller
 * gets a whole table or none. Convert then only reads it.
 */
#include "backend/currency_rates.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "backend/text_file.h"

namespace backend {

std::optional<CurrencyRates> CurrencyRates::Load(const std::filesystem::path& file, std::string& why) {
    const std::optional<std::string> text = ReadTextFile(file, MAX_FILE_BYTES, why);
    if (!text) return std::nullopt;
    // With exceptions turned off, broken JSON gives a discarded value, which the is_object test
    // below refuses.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("rates") || !json["rates"].is_object()) {
        why = file.string() + " holds no object with a \"rates\" object";
        return std::nullopt;
    }
    if (json.value("base", std::string{}) != "USD") {
        why = file.string() + ": the rates must be given per US dollar (\"base\": \"USD\")";
        return std::nullopt;
    }
    CurrencyRates rates;
    // Seeded here so that dollars convert even when the file does not list them.
    rates.perDollar_["USD"] = 1.0;
    for (const auto& [code, rate] : json["rates"].items()) {
        // The type is tested first because get<double> throws on a value such as a string.
        if (!rate.is_number() || !(rate.get<double>() > 0.0) || !std::isfinite(rate.get<double>())) {
            why = file.string() + ": the rate of " + code + " is no positive number";
            return std::nullopt;
        }
        rates.perDollar_[code] = rate.get<double>();
    }
    return rates;
}

std::optional<double> CurrencyRates::Convert(const std::string& from, const std::string& to,
                                             double amount) const {
    const auto source = perDollar_.find(from);
    const auto target = perDollar_.find(to);
    if (source == perDollar_.end() || target == perDollar_.end() || !std::isfinite(amount))
        return std::nullopt;
    // With EUR at 0.92, 46 EUR to USD is 46 / 0.92 * 1 = 50. A zero rate would break the division,
    // which is why Load refuses it.
    const double converted = amount / source->second * target->second;
    if (!std::isfinite(converted)) return std::nullopt;
    return converted;
}

}  // namespace backend
