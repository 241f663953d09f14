#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace game {

namespace big_number_detail {

// Every power of ten a double holds exactly, and the nearest doubles to their reciprocals.
inline constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr double INVERSE_POW10[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                           1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                           1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// The smallest positive double whose correctly rounded quotient by 10^decades is at least bound: comparing
// a sum against it tells which decade the division lands in without dividing first.
constexpr double QuotientThreshold(double bound, int decades) {
    const double divisor = POW10[decades];
    const auto step = [](double value, int units) {
        return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) + static_cast<std::uint64_t>(units));
    };
    double value = bound * divisor;
    while (value / divisor < bound) value = step(value, 1);
    while (step(value, -1) / divisor >= bound) value = step(value, -1);
    return value;
}

// Where an aligned sum's quotient by 10^decades crosses 0.1, 1, 10 and 100, for every gap an addition
// aligns over.
struct DecadeBounds {
    double tenth, one, ten, hundred;
};
inline constexpr std::size_t ALIGNED_GAPS = 18;
inline constexpr auto DECADE_BOUNDS = [] {
    std::array<DecadeBounds, ALIGNED_GAPS> bounds{};
    for (std::size_t decades = 0; decades < ALIGNED_GAPS; ++decades) {
        const int d = static_cast<int>(decades);
        bounds[decades] = {QuotientThreshold(0.1, d), QuotientThreshold(1.0, d), QuotientThreshold(10.0, d),
                           QuotientThreshold(100.0, d)};
    }
    return bounds;
}();

}  // namespace big_number_detail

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
    // The common cases stay inline and use neither pow nor log10: exponents at most MAX_ADD_GAP apart
    // whose sum lands within a decade of the larger operand, and whole amounts. Cancellation, saturation
    // and zero go through Normalise, which gives the same results the slow way.
    friend BigNumber operator+(BigNumber a, BigNumber b) {
        if (!HAS_FMA) [[unlikely]]
            return AddPortably(a, b);
        return Add<FastFma>(a, b);
    }

private:
    template <class Fma>
    static BigNumber Add(BigNumber a, BigNumber b) {
        if (a._mantissa == 0.0) return b;
        if (b._mantissa == 0.0) return a;
        if (a._exponent < b._exponent) std::swap(a, b);
        const BigNumber large = a;
        const BigNumber small = b;
        // Whole amounts (crowns, gems, prices) add exactly, as whole numbers: 402 - 100 must be the 302 the
        // player reads, not 301.99999999999994, which a price of 302 would find short.
        if (large._exponent < WHOLE_EXPONENT && small._exponent >= 0) {
            std::int64_t wholeLarge = 0;
            std::int64_t wholeSmall = 0;
            if (NearWhole(large, wholeLarge) && NearWhole(small, wholeSmall)) {
                const std::int64_t sum = wholeLarge + wholeSmall;
                if (sum == 0) return Zero();
                return FromWhole<Fma>(sum);
            }
        }
        const std::int64_t gap = large._exponent - small._exponent;  // both within +-MAX_EXPONENT
        if (gap > MAX_ADD_GAP) return large;
        // Align on the smaller exponent: scaling the larger mantissa up by an exact power of ten and adding
        // in one fused step rounds once, so 1e20 - 9e19 is exactly 1e19.
        const int decades = static_cast<int>(gap);
        const double aligned = Fma::Apply(large._mantissa, POW10[decades], small._mantissa);
        const double magnitude = std::fabs(aligned);
        const big_number_detail::DecadeBounds& bounds = big_number_detail::DECADE_BOUNDS[decades];
        if (magnitude >= bounds.one && magnitude < bounds.ten) {  // the sum stays in the larger decade
            return BigNumber(Raw{}, DivideByPowerOfTen<Fma>(aligned, decades), large._exponent);
        }
        // Its quotient by 10^decades carries or borrows one decade: then divide by a power of ten one up or
        // one down instead, except that equal exponents borrow by multiplying by ten. Chosen by index, as a
        // running sum lands on either side of a decade at random.
        const bool carry = magnitude >= bounds.ten;
        const bool borrow = magnitude < bounds.one;
        const bool borrowUp = borrow & (decades == 0);
        const int shift = decades + carry - borrow;
        const std::int64_t exponent = small._exponent + shift;
        if ((magnitude >= bounds.tenth) & (magnitude < bounds.hundred) & (exponent <= MAX_EXPONENT) &
            (exponent >= -MAX_EXPONENT)) {
            double mantissa = DivideByPowerOfTen<Fma>(aligned, shift + borrowUp) * BORROW_SCALE[borrowUp];
            if (carry & (std::fabs(mantissa) < 1.0)) mantissa = std::copysign(1.0, mantissa);
            if (std::fabs(mantissa) < 10.0) return BigNumber(Raw{}, mantissa, exponent);
        }
        return Normalise(aligned, small._exponent, decades);
    }

public:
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
    // The same order as <=>, without branches: the mantissas decide when the exponents agree or the signs
    // differ (zero included), otherwise the exponents do, reversed for negatives.
    friend constexpr bool operator<(BigNumber a, BigNumber b) {
        const bool bothPositive = a._mantissa > 0.0 && b._mantissa > 0.0;
        const bool bothNegative = a._mantissa < 0.0 && b._mantissa < 0.0;
        const bool byExponent = a._exponent != b._exponent && (bothPositive || bothNegative);
        const bool exponentLess = (a._exponent < b._exponent) != bothNegative;
        return (byExponent & exponentLess) | (!byExponent & (a._mantissa < b._mantissa));
    }
    friend constexpr bool operator>(BigNumber a, BigNumber b) { return b < a; }
    friend constexpr bool operator<=(BigNumber a, BigNumber b) { return !(b < a); }
    friend constexpr bool operator>=(BigNumber a, BigNumber b) { return !(a < b); }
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

    // Beyond this gap the smaller addend is below half a unit in the last place of the larger mantissa.
    static constexpr std::int64_t MAX_ADD_GAP = big_number_detail::ALIGNED_GAPS - 1;
    // From here on a 16-digit mantissa has no fractional part left.
    static constexpr std::int64_t WHOLE_EXPONENT = 15;
    // How far (relative to the mantissa) a value may sit from a whole number and still count as it.
    static constexpr double WHOLE_TOLERANCE = 4 * std::numeric_limits<double>::epsilon();

    static constexpr auto& POW10 = big_number_detail::POW10;
    static constexpr auto& INVERSE_POW10 = big_number_detail::INVERSE_POW10;
    static constexpr double BORROW_SCALE[] = {1.0, 10.0};
    // a * b + c rounded once. The build targets processors without the instruction, and a call into the
    // library's fma costs more than the whole addition, so the instruction is used where the processor
    // has it and addition checks once which kind it runs with.
    struct LibraryFma {
        static double Apply(double a, double b, double c) { return std::fma(a, b, c); }
    };
#if !defined(__FMA__) && defined(__x86_64__) && defined(__GNUC__)
    struct InstructionFma {
        static double Apply(double a, double b, double c) {
            asm("vfmadd231sd %2, %1, %0" : "+x"(c) : "x"(a), "x"(b));
            return c;
        }
    };
    using FastFma = InstructionFma;
    static inline const bool HAS_FMA = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
#else
    using FastFma = LibraryFma;
    static constexpr bool HAS_FMA = true;
#endif
    // Addition with the library's fma, for processors without the instruction.
    static BigNumber AddPortably(BigNumber a, BigNumber b);

    // value / 10^decades rounded once, as the division gives, for decades in [0, 22]: the product with the
    // nearest reciprocal is within one unit in the last place, and one exact remainder corrects it
    // (Markstein's theorem). A division would stall every addition for its whole latency.
    template <class Fma>
    static double DivideByPowerOfTen(double value, int decades) {
        const double estimate = value * INVERSE_POW10[decades];
        const double remainder = Fma::Apply(-estimate, POW10[decades], value);
        return Fma::Apply(remainder, INVERSE_POW10[decades], estimate);
    }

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

    // FromMagnitude for a whole sum below 2^53 (exact as a double, so the quotient stays below 10), its
    // sign applied without a branch. The digit count compares rather than computes: a balance keeps its
    // digit count from one sum to the next, so the comparisons are predicted and cost no latency.
    template <class Fma>
    static BigNumber FromWhole(std::int64_t value) {
        const auto magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
        int exponent = 0;
        for (std::uint64_t power = 10; exponent < 15 && magnitude >= power; power *= 10) ++exponent;
        const double mantissa = DivideByPowerOfTen<Fma>(static_cast<double>(magnitude), exponent);
        return BigNumber(Raw{}, std::copysign(mantissa, static_cast<double>(value)), exponent);
    }

    static double PowerOfTen(int exponent);
    // Whether a value below 10^15 stands for a whole number, to within a few units in the last place of
    // its mantissa; if so, which.
    static bool NearWhole(BigNumber value, std::int64_t& whole) {
        if (value._exponent < 0 || value._exponent >= WHOLE_EXPONENT) return false;
        const double plain = value._mantissa * POW10[value._exponent];
        // Below 10^15 the cast is exact and far cheaper than std::round; halves away from zero.
        const auto nearest = static_cast<std::int64_t>(plain + std::copysign(0.5, plain));
        if (std::fabs(static_cast<double>(nearest) - plain) > WHOLE_TOLERANCE * std::fabs(plain))
            return false;
        whole = nearest;
        return true;
    }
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
// With no gap the thresholds are the plain decade bounds a sum of two mantissas is checked against.
static_assert(big_number_detail::DECADE_BOUNDS[0].tenth == 0.1 &&
              big_number_detail::DECADE_BOUNDS[0].ten == 10.0);

void to_json(nlohmann::json& json, const BigNumber& value);
void to_json(nlohmann::ordered_json& json, const BigNumber& value);
// Throw nlohmann's type_error for anything FromJson rejects, as the library does for wrong types.
void from_json(const nlohmann::json& json, BigNumber& value);
void from_json(const nlohmann::ordered_json& json, BigNumber& value);

}  // namespace game
