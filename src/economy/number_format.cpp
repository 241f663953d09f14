/*
 * Turns a double into display text in two stages: RoundedDigits rounds on plain decimal digits,
 * then Write adds the sign and this format's separators. FormatNumber and FormatFixed first answer
 * NaN and the infinities with their symbols, because RoundedDigits needs a finite magnitude, and
 * differ only in whether Write groups the whole digits.
 */
#include "economy/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {
namespace {

// Adds one unit in the last place of a plain digit text such as "99.95".
void IncrementLastDigit(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // The carry steps over the point, so "9.99" becomes "10.00".
        if (*it == '.') continue;
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Reached only when every digit was 9 and is now 0: "999" has become "000" and needs the
    // leading 1 to read "1000".
    digits.insert(digits.begin(), '1');
}

}  // namespace

const NumberFormat& NumberFormat::English() {
    static constexpr NumberFormat english{",", "."};
    return english;
}

const NumberFormat& NumberFormat::Device() {
    return English();
}

std::string RoundedDigits(double magnitude, int decimals) {
    const auto places = static_cast<std::size_t>(std::clamp(decimals, 0, NumberFormat::MAX_DECIMALS));
    // The shortest text that reads back as the same double (fixed notation: a double has at most 309
    // whole digits, and values this small round to 0 anyway).
    char shortest[400];
    const bool tiny = magnitude < 1e-20;
    const std::to_chars_result written =
        std::to_chars(shortest, shortest + sizeof shortest, tiny ? 0.0 : magnitude, std::chars_format::fixed);
    std::string digits(shortest, written.ptr);

    std::size_t point = digits.find('.');
    if (point == std::string::npos) {
        point = digits.size();
        digits += '.';
    }
    // Index of the first dropped digit, which alone decides the rounding. For 12.345 with two
    // decimals it is 5, where the '5' turns "12.34" into "12.35".
    const std::size_t kept = point + 1 + places;
    const bool up = digits.size() > kept && digits[kept] >= '5';
    // Cuts extra decimals or pads missing ones with zeros, so 1234.5 with two decimals gives
    // "1234.50". With no decimals the point goes too.
    digits.resize(places == 0 ? point : kept, '0');
    if (up) IncrementLastDigit(digits);
    return digits;
}

std::string NumberFormat::Write(bool negative, std::string_view plainDigits, bool grouped) const {
    const std::size_t point = plainDigits.find('.');
    const std::string_view whole = plainDigits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : plainDigits.substr(point + 1);

    std::string out;
    out.reserve(plainDigits.size() + whole.size() / 3 + NegativeSign.size() + DecimalSeparator.size());
    // "-0" is no number a player should see.
    if (negative && plainDigits.find_first_not_of("0.") != std::string_view::npos) out += NegativeSign;
    if (grouped) {
        // The first group takes the one to three digits left over, so the rest splits evenly:
        // "1234567" starts with "1", then "234" and "567".
        std::size_t next = whole.size() % 3 == 0 ? 3 : whole.size() % 3;
        out += whole.substr(0, next);
        for (; next < whole.size(); next += 3) {
            out += GroupSeparator;
            out += whole.substr(next, 3);
        }
    } else {
        out += whole;
    }
    if (!fraction.empty()) {
        out += DecimalSeparator;
        out += fraction;
    }
    return out;
}

std::string NumberFormat::FormatNumber(double value, int decimals) const {
    if (std::isnan(value)) return std::string(NaNSymbol);
    if (std::isinf(value)) return std::string(value > 0 ? PositiveInfinitySymbol : NegativeInfinitySymbol);
    // The sign travels separately from the magnitude, so Write can drop it once rounding leaves
    // only zeros: -0.004 with two decimals reads "0.00".
    return Write(std::signbit(value), RoundedDigits(std::fabs(value), decimals), true);
}

std::string NumberFormat::FormatFixed(double value, int decimals) const {
    if (std::isnan(value)) return std::string(NaNSymbol);
    if (std::isinf(value)) return std::string(value > 0 ? PositiveInfinitySymbol : NegativeInfinitySymbol);
    return Write(std::signbit(value), RoundedDigits(std::fabs(value), decimals), false);
}

}  // namespace game
