#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace backend {

// A table of exchange rates: how many units of each currency one US dollar buys. An operator edits the
// file; the backend reads it at start.
class CurrencyRates {
public:
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    // {"base": "USD", "rates": {"EUR": 0.92, ...}}; nullopt with `why` for a file that is missing or
    // wrong, so that the backend refuses to start instead of converting with half a table.
    static std::optional<CurrencyRates> Load(const std::filesystem::path& file, std::string& why);

    // `amount` of `from` in `to`; nullopt for a currency the table lacks or an amount that is no
    // finite number.
    std::optional<double> Convert(const std::string& from, const std::string& to, double amount) const;

private:
    std::map<std::string, double> perDollar_;
};

}  // namespace backend
