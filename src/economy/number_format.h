#pragma once

#include <string>
#include <string_view>

namespace game {

// How the device writes numbers: the digit-group separator and the decimal point. Every number text of
// the game goes through here, so another locale is one more instance. A value is rounded as it reads:
// the shortest decimal text of the double, rounded half away from zero (2.5 gives "3", 12.345 with two
// decimals "12.35", 999.6 with none "1,000"), never the binary value's hidden tail (12.3449999...).
struct NumberFormat {
    // A double holds no more decimals than this; asking for more gives this many.
    static constexpr int MAX_DECIMALS = 15;

    std::string_view GroupSeparator;
    std::string_view DecimalSeparator;
    std::string_view NegativeSign = "-";
    std::string_view NaNSymbol = "NaN";
    std::string_view PositiveInfinitySymbol = "Infinity";
    std::string_view NegativeInfinitySymbol = "-Infinity";

    static const NumberFormat& English();
    // The format of this device; English until the game follows the system's locale.
    static const NumberFormat& Device();

    // Digits grouped in threes with `decimals` decimals ("N2": 1234.5 -> "1,234.50").
    std::string FormatNumber(double value, int decimals) const;
    // No grouping ("F2": 1234.5 -> "1234.50").
    std::string FormatFixed(double value, int decimals) const;
    // Writes digits from RoundedDigits in this format; `negative` adds the sign unless all digits are 0.
    std::string Write(bool negative, std::string_view plainDigits, bool grouped) const;
};

// `magnitude` rounded to `decimals` places (clamped to 0..MAX_DECIMALS) as plain ASCII, e.g. "1234.50".
// `magnitude` must be finite and not negative.
std::string RoundedDigits(double magnitude, int decimals);

}  // namespace game
