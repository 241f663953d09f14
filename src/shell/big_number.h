#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace game {

// A number that can grow without bound: mantissa * 10^exponent with 1 <= |mantissa| < 10; zero is (0, 0).
// Currencies and unit statistics use it, so it never fails and never holds NaN or infinity:
// - NaN becomes zero; +-infinity becomes +-Largest().
// - Exponents stay within +-MAX_EXPONENT (half the int64 range, so adding two never overflows). Anything
//   larger saturates to +-Largest(); anything smaller underflows to zero.
// - Adding numbers whose exponents differ by more than the mantissa's precision returns the larger one.
// - Every zero result (exact cancellation, 0 * -x, -0.0) is the canonical (0, 0).
// - Division by zero, zero to a negative power and a negative number to a non-integer power give zero.
// - Round, Floor and Ceil treat a value within a few units in the last place of a whole number as that
//   whole number, because a decimal mantissa holds most whole numbers only approximately. Round goes half
//   away from zero. Values with exponent >= 15 are already whole.
// - ToDouble saturates to +-DBL_MAX and gives 0 below the smallest double.
class BigNumber {
public:
    static constexpr std::int64_t MAX_EXPONENT = std::numeric_limits<std::int64_t>::max() / 2;
    static constexpr double MAX_MANTISSA = 9.999999999999998;  // the largest double below 10

    constexpr BigNumber() = default;
    BigNumber(double value);  // implicit: game code mixes plain numbers into formulas
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr BigNumber(T value) {
        if (value == 0) return;
        bool negative = false;
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        if constexpr (std::is_signed_v<T>) {
            negative = value < 0;
            if (negative) magnitude = 0 - magnitude;
        }
        *this = FromMagnitude(magnitude, negative);
    }
    BigNumber(double mantissa, std::int64_t exponent);

    static constexpr BigNumber Zero() { return {}; }
    static constexpr BigNumber One() { return BigNumber(Raw{}, 1.0, 0); }
    static constexpr BigNumber Largest() { return BigNumber(Raw{}, MAX_MANTISSA, MAX_EXPONENT); }
    static BigNumber FromDouble(double value) { return BigNumber(value); }

    constexpr double Mantissa() const { return _mantissa; }
    constexpr std::int64_t Exponent() const { return _exponent; }
    constexpr bool IsZero() const { return _mantissa == 0.0; }
    constexpr int Sign() const { return (_mantissa > 0.0) - (_mantissa < 0.0); }

    double ToDouble() const;
    std::string ToString() const;  // "1.5e12", for logs

    BigNumber Pow(double power) const;
    constexpr BigNumber Abs() const { return _mantissa < 0.0 ? -*this : *this; }
    BigNumber Round() const;
    BigNumber Floor() const;
    BigNumber Ceil() const;
    static constexpr BigNumber Min(BigNumber a, BigNumber b) { return b < a ? b : a; }
    static constexpr BigNumber Max(BigNumber a, BigNumber b) { return a < b ? b : a; }

    constexpr BigNumber operator-() const {
        return IsZero() ? *this : BigNumber(Raw{}, -_mantissa, _exponent);
    }
    friend BigNumber operator+(BigNumber a, BigNumber b);
    friend BigNumber operator-(BigNumber a, BigNumber b) { return a + -b; }
    // Two normalised mantissas multiply into [1, 100) and divide into (0.1, 10): the common cases stay
    // inline, everything else (zero, saturation, rounding at the edges) goes through Normalise.
    friend BigNumber operator*(BigNumber a, BigNumber b) {
        double m = a._mantissa * b._mantissa;
        std::int64_t e = a._exponent + b._exponent;  // both within +-MAX_EXPONENT: no overflow
        double magnitude = m < 0.0 ? -m : m;
        if (magnitude >= 10.0 && magnitude < 100.0) {
            m /= 10.0;
            magnitude /= 10.0;
            ++e;
        }
        if (magnitude >= 1.0 && magnitude < 10.0 && e <= MAX_EXPONENT && e >= -MAX_EXPONENT) {
            return BigNumber(Raw{}, m, e);
        }
        return Multiply(a, b);
    }
    friend BigNumber operator/(BigNumber a, BigNumber b) {
        if (b._mantissa != 0.0) {
            double m = a._mantissa / b._mantissa;
            std::int64_t e = a._exponent - b._exponent;
            double magnitude = m < 0.0 ? -m : m;
            if (magnitude >= 0.1 && magnitude < 1.0) {
                m *= 10.0;
                magnitude *= 10.0;
                --e;
            }
            if (magnitude >= 1.0 && magnitude < 10.0 && e <= MAX_EXPONENT && e >= -MAX_EXPONENT) {
                return BigNumber(Raw{}, m, e);
            }
        }
        return Divide(a, b);
    }
    BigNumber& operator+=(BigNumber other) { return *this = *this + other; }
    BigNumber& operator-=(BigNumber other) { return *this = *this - other; }
    BigNumber& operator*=(BigNumber other) { return *this = *this * other; }
    BigNumber& operator/=(BigNumber other) { return *this = *this / other; }

    // Canonical form makes equality exact and the order total.
    friend constexpr bool operator==(BigNumber a, BigNumber b) {
        return a._mantissa == b._mantissa && a._exponent == b._exponent;
    }
    friend constexpr std::strong_ordering operator<=>(BigNumber a, BigNumber b) {
        const int sign = a.Sign();
        if (sign != b.Sign()) return sign <=> b.Sign();
        if (sign == 0) return std::strong_ordering::equal;
        if (a._exponent != b._exponent) {
            return sign > 0 ? a._exponent <=> b._exponent : b._exponent <=> a._exponent;
        }
        if (a._mantissa < b._mantissa) return std::strong_ordering::less;
        if (a._mantissa > b._mantissa) return std::strong_ordering::greater;
        return std::strong_ordering::equal;
    }

    // {"mantissa": number, "exponent": integer}, in that order when Json keeps insertion order
    // (nlohmann::ordered_json).
    template <class Json = nlohmann::json>
    Json ToJson() const {
        Json json = Json::object();
        json["mantissa"] = _mantissa;
        json["exponent"] = _exponent;
        return json;
    }
    // Accepts an object with a finite numeric mantissa and a numeric exponent (a fractional exponent is
    // truncated toward zero); nullopt for anything else.
    static std::optional<BigNumber> FromJson(const nlohmann::json& json);
    static std::optional<BigNumber> FromJson(const nlohmann::ordered_json& json);

    friend std::ostream& operator<<(std::ostream& out, BigNumber value);

private:
    struct Raw {};
    constexpr BigNumber(Raw, double mantissa, std::int64_t exponent)
        : _mantissa(mantissa), _exponent(exponent) {}

    // Every power of ten a double holds exactly.
    static constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

    // Exact digit count, then one correctly rounded division, matching what the double constructor gives.
    static constexpr BigNumber FromMagnitude(std::uint64_t magnitude, bool negative) {
        std::int64_t exponent = 0;
        // Compared against powers of ten rather than divided down: whole sums come through here often.
        for (std::uint64_t power = 10; exponent < 19 && magnitude >= power; power *= 10) ++exponent;
        double mantissa = static_cast<double>(magnitude) / POW10[exponent];
        if (mantissa >= 10.0) {  // 999999999999999999 is 1e18 as a double
            mantissa = 1.0;
            ++exponent;
        }
        return BigNumber(Raw{}, negative ? -mantissa : mantissa, exponent);
    }

    static double PowerOfTen(int exponent);
    // The whole number a value below 10^15 stands for, when it is one to within a few units in the last
    // place of its mantissa.
    static std::optional<std::int64_t> NearWhole(BigNumber value);
    static BigNumber Multiply(BigNumber a, BigNumber b);
    static BigNumber Divide(BigNumber a, BigNumber b);
    // decades: a guess of the mantissa's decimal exponent, or 0 to work it out.
    static BigNumber Normalise(double mantissa, std::int64_t exponent, int decades = 0);
    enum class Rounding { NEAREST, DOWN, UP };
    BigNumber ToWhole(Rounding rounding) const;

    double _mantissa = 0.0;
    std::int64_t _exponent = 0;
};

static_assert(std::is_trivially_copyable_v<BigNumber>);

void to_json(nlohmann::json& json, const BigNumber& value);
void to_json(nlohmann::ordered_json& json, const BigNumber& value);
// Throw nlohmann's type_error for anything FromJson rejects, as the library does for wrong types.
void from_json(const nlohmann::json& json, BigNumber& value);
void from_json(const nlohmann::ordered_json& json, BigNumber& value);

}  // namespace game
