#include "economy/methods.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "economy/number_format.h"

namespace game::Methods {
namespace {

constexpr BigNumber THOUSAND(1000);
// An int64 has at most 19 decimal digits: one prefix each, padded to whole groups of three.
constexpr std::size_t MAX_PREFIXES = 21;

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string Notation(BigNumber number, int fractions, bool fractionsBelowThousand) {
    const NumberFormat& format = NumberFormat::Device();
    if (number.Abs() < THOUSAND) {
        return format.FormatNumber(number.ToDouble(), fractionsBelowThousand ? fractions : 0);
    }
    std::int64_t group = number.Exponent() / 3;  // the exponent is at least 3 here
    // Through ToDouble, whose shortest-digits reading keeps 1.005e2 at 100.5 rather than 100.49999...
    const double quotient = BigNumber(std::fabs(number.Mantissa()), number.Exponent() - 3 * group).ToDouble();
    std::string digits = RoundedDigits(quotient, fractions);
    if (std::min(digits.find('.'), digits.size()) > 3) {
        // 999.999K with two decimals reads 1.00M: the quotient / 1000 always rounds to exactly 1.
        ++group;
        digits = RoundedDigits(1.0, fractions);
    }
    std::string text = format.Write(number.Sign() < 0, digits, false);
    text += GetAbbreviation(3 * group);
    return text;
}

}  // namespace

std::string Notate(BigNumber number, int fractions) {
    return Notation(number, fractions, false);
}

std::string NotateFloat(BigNumber number, int fractions) {
    return Notation(number, fractions, true);
}

std::string GetAbbreviation(std::int64_t exponent) {
    if (exponent < 0) return "";
    if (exponent < FIRST_SPELT_EXPONENT) return std::string(StandardNotation[exponent / 3]);

    // The digits of t, lowest first, each spelt from the units, tens or hundreds list in turn.
    std::int64_t t = exponent / 3 - 1;
    std::array<std::string_view, MAX_PREFIXES> prefixes{};
    std::size_t count = 0;
    prefixes[count++] = StandardPrefixes[0][t % 10];
    std::size_t place = 0;
    while (t >= 10) {
        t /= 10;
        ++place;
        prefixes[count++] = StandardPrefixes[place % 3][t % 10];
    }
    const std::size_t groups = place / 3;  // entries past `count` are "", padding the last group

    std::string text;
    for (std::size_t k = groups + 1; k-- > 0;) {
        text += prefixes[3 * k];
        text += prefixes[3 * k + 1];
        text += prefixes[3 * k + 2];
        text += StandardPrefixes2[k];
    }
    if (!text.empty() && text.back() == '-') text.pop_back();
    // A lone one before a group word is not said: "MI", not "UMI".
    ReplaceAll(text, "UM", "M");
    ReplaceAll(text, "UNA", "NA");
    ReplaceAll(text, "UPC", "PC");
    ReplaceAll(text, "UFM", "FM");
    return text;
}

std::string GetAbbreviation(BigNumber exp) {
    constexpr double INT64_END = 0x1p63;
    if (exp.Sign() < 0) return "";
    const double whole = exp.Exponent() >= 19 ? INT64_END : exp.Floor().ToDouble();
    if (whole >= INT64_END) return GetAbbreviation(std::numeric_limits<std::int64_t>::max());
    return GetAbbreviation(static_cast<std::int64_t>(whole));
}

std::string Slice(std::string_view source, int start, int end) {
    // Byte offset of each character; a stray continuation byte at the front still starts one.
    std::vector<std::size_t> starts;
    starts.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (i == 0 || (static_cast<unsigned char>(source[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    const auto length = static_cast<std::int64_t>(starts.size());
    std::int64_t first = std::clamp<std::int64_t>(start, 0, length);
    std::int64_t last = end < 0 ? length + end : end;
    last = std::clamp<std::int64_t>(last, 0, length);
    if (last <= first) return "";
    const std::size_t from = starts[static_cast<std::size_t>(first)];
    const std::size_t to = last == length ? source.size() : starts[static_cast<std::size_t>(last)];
    return std::string(source.substr(from, to - from));
}

}  // namespace game::Methods
