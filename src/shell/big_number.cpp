#include "shell/big_number.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <iterator>
#include <ostream>

#include <fmt/format.h>

namespace game {
namespace {

constexpr std::int64_t INT64_TOP = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t INT64_BOTTOM = std::numeric_limits<std::int64_t>::min();

constexpr double LN10 = 2.302585092994045684;

constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > INT64_TOP - b) return INT64_TOP;
    if (b < 0 && a < INT64_BOTTOM - b) return INT64_BOTTOM;
    return a + b;
}

std::int64_t TruncateToInt64(double value) {
    constexpr double two63 = 9223372036854775808.0;
    if (value >= two63) return INT64_TOP;
    if (value < -two63) return INT64_BOTTOM;
    return static_cast<std::int64_t>(value);
}

// A base-10 logarithm as a whole part and a fraction (carried in two doubles), so that huge exponents do
// not swallow the fraction, which becomes the mantissa. Plain doubles: long double conversions are slow.
struct SplitLog {
    std::int64_t whole = 0;
    double fraction = 0;
    double fraction_low = 0;  // what fraction could not hold

    // |value| must stay below 2^63.
    void Add(double value) {
        const double whole_part = std::trunc(value);
        whole = SaturatingAdd(whole, static_cast<std::int64_t>(whole_part));
        const double part = value - whole_part;  // exact
        const double sum = fraction + part;      // two-sum: keep the rounding error
        const double back = sum - fraction;
        fraction_low += (fraction - (sum - back)) + (part - back);
        fraction = sum;
    }
    // a * (b_high + b_low), with the rounding of a * b_high recovered by fma.
    void AddProduct(double a, double b_high, double b_low) {
        const double rounded = a * b_high;
        Add(rounded);
        Add(std::fma(a, b_high, -rounded));
        Add(a * b_low);
    }
    // 10^fraction; a result at 10 or just below 1 is left to Normalise.
    double Mantissa() {
        const double floor = std::floor(fraction);
        whole = SaturatingAdd(whole, static_cast<std::int64_t>(floor));
        fraction -= floor;
        const double mantissa = std::pow(10.0, fraction);
        return mantissa + mantissa * fraction_low * LN10;  // 10^low = 1 + low * ln 10 for tiny low
    }
};

SplitLog Saturated(bool up) {
    return {up ? INT64_TOP : INT64_BOTTOM, 0, 0};
}

// power * log10(mantissa * 10^exponent) for a positive mantissa in [1, 10).
SplitLog PowerLog(double power, std::int64_t exponent, double mantissa) {
    constexpr double limit = 0x1p62;
    // 1.15^10000 needs log10(1.15) to more digits than a double holds.
    const long double precise = std::log10(static_cast<long double>(mantissa));
    const auto log_high = static_cast<double>(precise);
    const auto log_low = static_cast<double>(precise - log_high);
    SplitLog result;
    if (exponent == 0 || exponent == -1) {
        // The only exponents where |log10| < 1, so even a huge power may give a holdable result.
        const auto whole = static_cast<double>(exponent);
        const double high = whole + log_high;
        const double low = (whole - high) + log_high + log_low;  // |whole| >= |log_high| when whole is -1
        if (std::fabs(power * high) >= limit) return Saturated((power > 0) == (high > 0));
        result.AddProduct(power, high, low);
        return result;
    }
    // Here |log10| >= 1, so such a power is beyond any exponent we hold.
    if (std::fabs(power) >= limit) return Saturated((power > 0) == (exponent > 0));

    // power * exponent without rounding: the whole part of power times the exponent in integers, and the
    // fraction of power times the exponent's two halves (each exact as a double) as error-free products.
    const double whole_power = std::trunc(power);
    const double fraction_power = power - whole_power;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(whole_power), exponent, &result.whole)) {
        return Saturated((whole_power > 0) == (exponent > 0));
    }
    const std::int64_t low = exponent % (std::int64_t{1} << 26);
    const std::int64_t high = exponent - low;
    result.AddProduct(fraction_power, static_cast<double>(high), 0.0);
    result.AddProduct(fraction_power, static_cast<double>(low), 0.0);
    result.AddProduct(power, log_high, log_low);
    return result;
}

}  // namespace

double BigNumber::PowerOfTen(int exponent) {
    constexpr int exact = static_cast<int>(std::size(POW10)) - 1;
    if (exponent >= 0 && exponent <= exact) return POW10[exponent];
    return std::pow(10.0, exponent);
}

BigNumber::BigNumber(double value) : BigNumber(Normalise(value, 0)) {}

BigNumber::BigNumber(double mantissa, std::int64_t exponent) : BigNumber(Normalise(mantissa, exponent)) {}

BigNumber BigNumber::Normalise(double mantissa, std::int64_t exponent, int decades) {
    if (std::isnan(mantissa) || mantissa == 0.0) return Zero();
    if (std::isinf(mantissa)) return mantissa > 0 ? Largest() : -Largest();

    double magnitude = std::fabs(mantissa);
    if (decades == 0 && magnitude >= 10.0 && magnitude < 100.0) {  // sums and products of two mantissas
        mantissa /= 10.0;
        exponent = SaturatingAdd(exponent, 1);
    } else if (decades == 0 && magnitude >= 0.1 && magnitude < 1.0) {  // quotients of two mantissas
        mantissa *= 10.0;
        exponent = SaturatingAdd(exponent, -1);
    } else if (magnitude < 1.0 || magnitude >= 10.0) {
        if (magnitude < 1e-290) {  // keep subnormals away from powers of ten a double cannot hold
            mantissa *= 1e300;
            exponent = SaturatingAdd(exponent, -300);
            magnitude = std::fabs(mantissa);
            decades = 0;
        }
        // One scaling of the original value by an exact power of ten rounds once, so within 1e+-22 the
        // mantissa is the nearest double. log10 may put it one decade off: then scale the original again
        // rather than the already rounded result.
        const auto scale = [mantissa](int shift) {
            return shift >= 0 ? mantissa / PowerOfTen(shift) : mantissa * PowerOfTen(-shift);
        };
        int shift = decades;
        double scaled = scale(shift);
        if (decades == 0 || std::fabs(scaled) < 0.1 || std::fabs(scaled) >= 100.0) {
            shift = static_cast<int>(std::floor(std::log10(magnitude)));
            scaled = scale(shift);
        }
        if (std::fabs(scaled) >= 10.0) {
            scaled = scale(++shift);
            if (std::fabs(scaled) < 1.0) scaled = std::copysign(1.0, scaled);
        } else if (std::fabs(scaled) < 1.0) {
            scaled = scale(--shift);
        }
        mantissa = scaled;
        exponent = SaturatingAdd(exponent, shift);
    }
    if (std::fabs(mantissa) >= 10.0) {  // 9.9999999999999999 rounds to 10
        mantissa = std::copysign(1.0, mantissa);
        exponent = SaturatingAdd(exponent, 1);
    }

    if (exponent > MAX_EXPONENT) return mantissa > 0 ? Largest() : -Largest();
    if (exponent < -MAX_EXPONENT) return Zero();
    return BigNumber(Raw{}, mantissa, exponent);
}

BigNumber BigNumber::AddPortably(BigNumber a, BigNumber b) {
    return Add<LibraryFma>(a, b);
}

BigNumber BigNumber::Multiply(BigNumber a, BigNumber b) {
    if (a.IsZero() || b.IsZero()) return Zero();
    return Normalise(a._mantissa * b._mantissa, a._exponent + b._exponent);
}

BigNumber BigNumber::Divide(BigNumber a, BigNumber b) {
    if (a.IsZero() || b.IsZero()) return Zero();
    return Normalise(a._mantissa / b._mantissa, a._exponent - b._exponent);
}

BigNumber BigNumber::Pow(double power) const {
    if (std::isnan(power)) return Zero();
    if (power == 0.0) return One();
    if (IsZero()) return Zero();
    if (std::isinf(power)) {
        if (_exponent == 0 && std::fabs(_mantissa) == 1.0) return One();
        const bool above_one = _exponent >= 0;
        return above_one == (power > 0) ? Largest() : Zero();
    }

    bool negative = false;
    if (_mantissa < 0) {
        if (power != std::trunc(power)) return Zero();
        negative = std::fabs(power) < 0x1p53 && std::fmod(power, 2.0) != 0.0;
    }

    // Whole powers with results a double can hold go through std::pow, which is exact where the answer is
    // (29^10); the logarithms below are more precise for the rest.
    if (power == std::trunc(power) && _exponent >= -300 && _exponent <= 300) {
        const double estimate = power * (static_cast<double>(_exponent) + std::log10(std::fabs(_mantissa)));
        if (std::fabs(estimate) < 300.0) return FromDouble(std::pow(ToDouble(), power));
    }

    SplitLog log = PowerLog(power, _exponent, std::fabs(_mantissa));
    const double mantissa = log.Mantissa();
    return Normalise(negative ? -mantissa : mantissa, log.whole);
}

BigNumber BigNumber::ToWhole(Rounding rounding) const {
    if (IsZero() || _exponent >= WHOLE_EXPONENT) return *this;
    if (_exponent < -1) {  // |value| < 0.1: no whole number is near
        if (rounding == Rounding::DOWN && _mantissa < 0) return -One();
        if (rounding == Rounding::UP && _mantissa > 0) return One();
        return Zero();
    }

    const double value = _exponent >= 0 ? _mantissa * POW10[_exponent] : _mantissa / 10.0;
    const BigNumber nearest = FromDouble(std::round(value));
    if (!nearest.IsZero()) {
        // nearest's exponent is ours or one above (9.99... rounding up to the next decade).
        const std::int64_t decades = nearest._exponent - _exponent;
        const double aligned = decades == 0 ? nearest._mantissa : nearest._mantissa * 10.0;
        if (decades >= 0 && decades <= 1 &&
            std::fabs(aligned - _mantissa) <= WHOLE_TOLERANCE * std::fabs(_mantissa)) {
            return nearest;
        }
    }
    switch (rounding) {
        case Rounding::DOWN:
            return FromDouble(std::floor(value));
        case Rounding::UP:
            return FromDouble(std::ceil(value));
        case Rounding::NEAREST:
            break;
    }
    return nearest;
}

BigNumber BigNumber::Round() const {
    return ToWhole(Rounding::NEAREST);
}
BigNumber BigNumber::Floor() const {
    return ToWhole(Rounding::DOWN);
}
BigNumber BigNumber::Ceil() const {
    return ToWhole(Rounding::UP);
}

double BigNumber::ToDouble() const {
    constexpr int max_exponent = DBL_MAX_10_EXP;  // 308
    if (IsZero() || _exponent == 0) return _mantissa;
    if (_exponent > max_exponent) return std::copysign(DBL_MAX, _mantissa);
    if (_exponent < -400) return 0.0;
    // Through the mantissa's shortest decimal digits: 1.007e3 must read back as 1007, while the mantissa's
    // binary value times 1000 rounds to 1006.9999999999999.
    char text[48];
    char* end = std::to_chars(text, text + 32, _mantissa).ptr;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, _exponent).ptr;
    double value = 0.0;
    if (std::from_chars(text, end, value).ec != std::errc{}) {
        return _exponent > 0 ? std::copysign(DBL_MAX, _mantissa) : 0.0;
    }
    return value;
}

std::string BigNumber::ToString() const {
    if (IsZero()) return "0";
    return fmt::format("{}e{}", _mantissa, _exponent);
}

std::ostream& operator<<(std::ostream& out, BigNumber value) {
    return out << value.ToString();
}

namespace {

template <class Json>
std::optional<BigNumber> ParseJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto mantissa = json.find("mantissa");
    const auto exponent = json.find("exponent");
    if (mantissa == json.end() || exponent == json.end()) return std::nullopt;
    if (!mantissa->is_number() || !exponent->is_number()) return std::nullopt;

    const double m = mantissa->template get<double>();
    if (!std::isfinite(m)) return std::nullopt;
    std::int64_t e = 0;
    if (exponent->is_number_unsigned()) {
        const auto value = exponent->template get<std::uint64_t>();
        e = value > static_cast<std::uint64_t>(INT64_TOP) ? INT64_TOP : static_cast<std::int64_t>(value);
    } else if (exponent->is_number_integer()) {
        e = exponent->template get<std::int64_t>();
    } else {
        const double value = exponent->template get<double>();
        if (!std::isfinite(value)) return std::nullopt;
        e = TruncateToInt64(value);
    }
    return BigNumber(m, e);
}

template <class Json>
void ReadJson(const Json& json, BigNumber& value) {
    const std::optional<BigNumber> parsed = BigNumber::FromJson(json);
    if (!parsed) {
        throw Json::type_error::create(
            302, "expected a big number {\"mantissa\": number, \"exponent\": number}", &json);
    }
    value = *parsed;
}

}  // namespace

std::optional<BigNumber> BigNumber::FromJson(const nlohmann::json& json) {
    return ParseJson(json);
}
std::optional<BigNumber> BigNumber::FromJson(const nlohmann::ordered_json& json) {
    return ParseJson(json);
}

void to_json(nlohmann::json& json, const BigNumber& value) {
    json = value.ToJson<nlohmann::json>();
}
void to_json(nlohmann::ordered_json& json, const BigNumber& value) {
    json = value.ToJson<nlohmann::ordered_json>();
}
void from_json(const nlohmann::json& json, BigNumber& value) {
    ReadJson(json, value);
}
void from_json(const nlohmann::ordered_json& json, BigNumber& value) {
    ReadJson(json, value);
}

}  // namespace game
