// The inline fast paths of BigNumber's addition and comparison must give bit for bit what the
// straightforward algorithm below gives: saved records, balances and their hashes depend on every bit. The
// reference is the earlier implementation, kept here on plain parts.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "shell/big_number.h"

namespace game {
namespace {

constexpr std::int64_t MAX_EXPONENT = BigNumber::MAX_EXPONENT;
constexpr std::int64_t INT64_TOP = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t INT64_BOTTOM = std::numeric_limits<std::int64_t>::min();

namespace reference {

// The default value is the canonical zero, mantissa +0.0 with exponent 0, and the functions below
// return {} to produce exactly those bits. Other canonical values keep the mantissa's magnitude in
// [1, 10).
struct Parts {
    double mantissa = 0.0;
    std::int64_t exponent = 0;
};

// Powers of ten up to 1e22 are exact doubles, so dividing or multiplying by an entry rounds only
// once.
constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr Parts LARGEST{9.999999999999998, MAX_EXPONENT};

// The limits are tested before adding because signed overflow is undefined. With a = INT64_TOP and
// b = 1, a > INT64_TOP - 1 holds and the top value comes back.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > INT64_TOP - b) return INT64_TOP;
    if (b < 0 && a < INT64_BOTTOM - b) return INT64_BOTTOM;
    return a + b;
}

double PowerOfTen(int exponent) {
    if (exponent >= 0 && exponent <= 22) return POW10[exponent];
    return std::pow(10.0, exponent);
}

// Brings any mantissa into [1, 10) and moves the exponent to match. A nonzero decades is the
// caller's guess at the shift needed, which spares a log10; zero means no guess. NaN becomes zero
// and an infinity becomes the largest value of its sign, whatever the exponent.
Parts Normalise(double mantissa, std::int64_t exponent, int decades = 0) {
    if (std::isnan(mantissa) || mantissa == 0.0) return {};
    if (std::isinf(mantissa)) return {mantissa > 0 ? LARGEST.mantissa : -LARGEST.mantissa, MAX_EXPONENT};
    double magnitude = std::fabs(mantissa);
    if (decades == 0 && magnitude >= 10.0 && magnitude < 100.0) {
        mantissa /= 10.0;
        exponent = SaturatingAdd(exponent, 1);
    } else if (decades == 0 && magnitude >= 0.1 && magnitude < 1.0) {
        mantissa *= 10.0;
        exponent = SaturatingAdd(exponent, -1);
    } else if (magnitude < 1.0 || magnitude >= 10.0) {
        // Near the bottom of the double range the factor 10^-shift could overflow to infinity, so
        // the value is first lifted by 1e300. The guess no longer fits after that and is dropped.
        if (magnitude < 1e-290) {
            mantissa *= 1e300;
            exponent = SaturatingAdd(exponent, -300);
            magnitude = std::fabs(mantissa);
            decades = 0;
        }
        // Each attempt scales the unshifted mantissa, not the last attempt's result, so trying
        // another shift adds no second rounding.
        const auto scale = [mantissa](int shift) {
            return shift >= 0 ? mantissa / PowerOfTen(shift) : mantissa * PowerOfTen(-shift);
        };
        int shift = decades;
        double scaled = scale(shift);
        // A guess is kept if it lands within one decade of the target. After heavy cancellation it
        // does not: 10 - 9.95 leaves about 0.05, and a guess of 1 gives 0.005, so log10 finds the
        // shift instead.
        if (decades == 0 || std::fabs(scaled) < 0.1 || std::fabs(scaled) >= 100.0) {
            shift = static_cast<int>(std::floor(std::log10(magnitude)));
            scaled = scale(shift);
        }
        // The shift was one too small, or rounding reached 10. If the next shift then falls just
        // under 1, the value sits on the boundary and becomes exactly 1.
        if (std::fabs(scaled) >= 10.0) {
            scaled = scale(++shift);
            if (std::fabs(scaled) < 1.0) scaled = std::copysign(1.0, scaled);
        } else if (std::fabs(scaled) < 1.0) {
            // The shift was one too large: 1 - 0.05 arrives as 95 with a guess of 2, giving 0.95,
            // and a shift of 1 gives 9.5.
            scaled = scale(--shift);
        }
        mantissa = scaled;
        exponent = SaturatingAdd(exponent, shift);
    }
    // Scaling can itself round up to 10, so the carry is checked once more before the range test.
    if (std::fabs(mantissa) >= 10.0) {
        mantissa = std::copysign(1.0, mantissa);
        exponent = SaturatingAdd(exponent, 1);
    }
    // The range is judged only on the final exponent: too large saturates with its sign, too small
    // becomes zero.
    if (exponent > MAX_EXPONENT) return {mantissa > 0 ? LARGEST.mantissa : -LARGEST.mantissa, MAX_EXPONENT};
    if (exponent < -MAX_EXPONENT) return {};
    return {mantissa, exponent};
}

// The exponent bound is tested first, so the loop stops before the wrapped value of power is ever
// compared. Converting to double can round up a decade: 999999999999999999 becomes 1e18, divides
// to 10 and is carried to 1.0 with exponent 18.
Parts FromMagnitude(std::uint64_t magnitude, bool negative) {
    std::int64_t exponent = 0;
    for (std::uint64_t power = 10; exponent < 19 && magnitude >= power; power *= 10) ++exponent;
    double mantissa = static_cast<double>(magnitude) / POW10[exponent];
    if (mantissa >= 10.0) {
        mantissa = 1.0;
        ++exponent;
    }
    return {negative ? -mantissa : mantissa, exponent};
}

Parts FromInteger(std::int64_t value) {
    if (value == 0) return {};
    auto magnitude = static_cast<std::uint64_t>(value);
    // Negating in unsigned arithmetic also works for INT64_BOTTOM, whose magnitude does not fit in
    // int64.
    if (value < 0) magnitude = 0 - magnitude;
    return FromMagnitude(magnitude, value < 0);
}

// Recovers the integer that a mantissa and exponent stand for, allowing a relative error of 4
// epsilon, about 9e-13 at 1007. Exponents stay below 15 so the integer is exact both as a double
// and as an int64. On false, whole is left untouched.
bool NearWhole(Parts value, std::int64_t& whole) {
    if (value.exponent < 0 || value.exponent >= 15) return false;
    const double plain = value.mantissa * POW10[value.exponent];
    const auto nearest = static_cast<std::int64_t>(plain + (plain < 0.0 ? -0.5 : 0.5));
    if (std::fabs(static_cast<double>(nearest) - plain) > 4 * DBL_EPSILON * std::fabs(plain)) return false;
    whole = nearest;
    return true;
}

// Whole amounts are added as integers, so 402 - 100 gives the same bits as FromInteger(302).
// Everything else is added on mantissas, with the larger exponent in a.
Parts Add(Parts a, Parts b) {
    if (a.mantissa == 0.0) return b;
    if (b.mantissa == 0.0) return a;
    if (a.exponent < b.exponent) std::swap(a, b);
    if (a.exponent < 15 && b.exponent >= 0) {
        std::int64_t wholeA = 0;
        std::int64_t wholeB = 0;
        if (NearWhole(a, wholeA) && NearWhole(b, wholeB)) return FromInteger(wholeA + wholeB);
    }
    const std::int64_t gap = a.exponent - b.exponent;
    // Beyond 17 decades b is too small to change a's mantissa, and a is returned bit for bit. The
    // test also keeps the table index below in range.
    if (gap > 17) return a;
    if (gap == 0) return Normalise(a.mantissa + b.mantissa, a.exponent);
    const int decades = static_cast<int>(gap);
    // fma rounds once, and the sum is expressed at b's exponent. For 1.25e0 + 2.5e-1 it yields 15
    // at exponent -1 with a guess of 1, which normalises to 1.5e0.
    return Normalise(std::fma(a.mantissa, POW10[decades], b.mantissa), b.exponent, decades);
}

int Compare(Parts a, Parts b) {
    const auto sign = [](double m) { return (m > 0.0) - (m < 0.0); };
    const int signA = sign(a.mantissa);
    if (signA != sign(b.mantissa)) return signA < sign(b.mantissa) ? -1 : 1;
    if (signA == 0) return 0;
    // A larger exponent means a larger number only for positives. For -1e500 against -9e2 both
    // sides of the equality are false, so a is the smaller.
    if (a.exponent != b.exponent) return (a.exponent < b.exponent) == (signA > 0) ? -1 : 1;
    if (a.mantissa < b.mantissa) return -1;
    if (a.mantissa > b.mantissa) return 1;
    return 0;
}

}  // namespace reference

// Zero is passed through because negating it would give -0.0, which SameBits tells apart from 0.0.
reference::Parts Negated(reference::Parts value) {
    return value.mantissa == 0.0 ? value : reference::Parts{-value.mantissa, value.exponent};
}

// Operands built from parts that are already canonical, so the BigNumber and its parts are the same value.
BigNumber FromParts(reference::Parts parts) {
    // The constructor normalises, so these checks prove that the parts were canonical already and
    // that both sides of a test start from the same bits.
    const BigNumber value(parts.mantissa, parts.exponent);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value.Mantissa()), std::bit_cast<std::uint64_t>(parts.mantissa));
    EXPECT_EQ(value.Exponent(), parts.exponent);
    return value;
}

::testing::AssertionResult SameBits(BigNumber actual, reference::Parts expected) {
    // Comparing bit patterns catches a difference in the last bit and the sign of zero, which ==
    // on doubles would miss.
    if (std::bit_cast<std::uint64_t>(actual.Mantissa()) == std::bit_cast<std::uint64_t>(expected.mantissa) &&
        actual.Exponent() == expected.exponent) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << fmt::format("{:.17g}e{}", actual.Mantissa(), actual.Exponent())
           << ", the reference gives " << fmt::format("{:.17g}e{}", expected.mantissa, expected.exponent);
}

// Seventeen significant digits identify a double uniquely, so a failing pair can be rebuilt from
// the message.
std::string Describe(reference::Parts a, reference::Parts b) {
    return fmt::format("{:.17g}e{} and {:.17g}e{}", a.mantissa, a.exponent, b.mantissa, b.exponent);
}

// Operands of every kind the paths branch on: fractions over narrow and wide exponent ranges, whole
// amounts (and amounts a few units in the last place off whole), zero, both ends of the mantissa range,
// the ends of the exponent range, and pairs made to cancel or to carry into the next decade.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : generator_(seed) {}

    reference::Parts Any() {
        switch (Pick(9)) {
            case 0:
                return {};
            case 1:
                return Fraction(Uniform(-3, 3));
            case 2:
                return Fraction(Uniform(-25, 25));
            case 3:
                return Fraction(Uniform(-MAX_EXPONENT, MAX_EXPONENT));
            case 4:
                // Sums at these ends can pass the limit and saturate, or cancel below it and
                // vanish.
                return Fraction(Pick(2) ? MAX_EXPONENT - Uniform(0, 3) : -MAX_EXPONENT + Uniform(0, 3));
            case 5:
                return Whole(Uniform(0, 1'000'000));
            case 6:
                // The range runs past 1e15, so it covers both sides of the exponent limit for
                // whole-number addition.
                return Whole(Uniform(0, 2'000'000'000'000'000));
            case 7: {
                const reference::Parts whole = Whole(Uniform(0, 1'000'000'000'000));
                // Up to six units off whole falls on both sides of NearWhole's tolerance. A zero
                // whole turns into a value near 1, because Nudge lifts its magnitude first.
                return {Nudge(whole.mantissa, Uniform(-6, 6)), whole.exponent};
            }
            default:
                return Edge(Uniform(-20, 20));
        }
    }

    // A second operand close to the first: the same or a neighbouring decade, often of the other sign.
    reference::Parts Near(reference::Parts a) {
        // Zero has no neighbouring decade or opposite sign, so any operand will do.
        if (a.mantissa == 0.0) return Any();
        switch (Pick(5)) {
            case 0:
                return {-a.mantissa, a.exponent};
            case 1:
                return {-Nudge(a.mantissa, Uniform(-4, 4)), a.exponent};
            case 2:
                return Fraction(Clamp(a.exponent + Uniform(-2, 2)));
            case 3:
                return Edge(Clamp(a.exponent + Uniform(-1, 1)));
            default:
                // Twenty decades either way straddles the gap of 17 where the smaller operand
                // stops counting.
                return Fraction(Clamp(a.exponent + Uniform(-20, 20)));
        }
    }

private:
    std::int64_t Uniform(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(generator_);
    }
    int Pick(int count) { return static_cast<int>(Uniform(0, count - 1)); }
    double Sign() { return Pick(2) ? -1.0 : 1.0; }
    // An exponent past the limit would be changed by BigNumber's constructor, and the checks in
    // FromParts would fail.
    static std::int64_t Clamp(std::int64_t exponent) {
        return std::min(std::max(exponent, -MAX_EXPONENT), MAX_EXPONENT);
    }
    // Neighbouring positive doubles have neighbouring bit patterns, so adding units steps that
    // many representable values; negative units wrap in unsigned arithmetic and step down. A step
    // out of [1, 10), such as one below 1.0, is undone.
    static double Nudge(double mantissa, std::int64_t units) {
        const double bounded = std::min(std::max(std::fabs(mantissa), 1.0), 9.999999999999998);
        std::uint64_t bits = std::bit_cast<std::uint64_t>(bounded) + static_cast<std::uint64_t>(units);
        double nudged = std::bit_cast<double>(bits);
        if (nudged < 1.0 || nudged >= 10.0) nudged = bounded;
        return std::copysign(nudged, mantissa);
    }

    reference::Parts Fraction(std::int64_t exponent) {
        const double mantissa = std::uniform_real_distribution<double>(1.0, 10.0)(generator_);
        // The distribution can round up to its open end, 10.0, which is not a canonical mantissa.
        return {Sign() * std::min(mantissa, 9.999999999999998), exponent};
    }
    reference::Parts Whole(std::int64_t magnitude) {
        return reference::FromInteger(Pick(2) ? -magnitude : magnitude);
    }
    reference::Parts Edge(std::int64_t exponent) {
        const double edges[] = {1.0, 1.0000000000000002, 9.999999999999998, 9.999999999999996, 5.0, 9.5};
        return {Sign() * edges[Pick(6)], exponent};
    }

    std::mt19937_64 generator_;
};

constexpr int PAIRS = 400'000;

TEST(BigNumberDifferential, AdditionAndSubtractionMatchTheReference) {
    OperandSource source(22);
    for (int i = 0; i < PAIRS; ++i) {
        const reference::Parts a = source.Any();
        // Odd rounds pair independent operands; even rounds use a related one, since cancellation
        // and carries are rare between random values.
        const reference::Parts b = i % 2 ? source.Any() : source.Near(a);
        const BigNumber x = FromParts(a);
        const BigNumber y = FromParts(b);
        ASSERT_TRUE(SameBits(x + y, reference::Add(a, b))) << Describe(a, b);
        // Subtraction must equal adding the negated operand, so the reference needs no subtraction
        // of its own.
        ASSERT_TRUE(SameBits(x - y, reference::Add(a, Negated(b)))) << Describe(a, b);
    }
}

TEST(BigNumberDifferential, ComparisonMatchesTheReference) {
    OperandSource source(24);
    for (int i = 0; i < PAIRS; ++i) {
        const reference::Parts a = source.Any();
        const reference::Parts b = i % 2 ? source.Any() : source.Near(a);
        const BigNumber x = FromParts(a);
        const BigNumber y = FromParts(b);
        const int order = reference::Compare(a, b);
        SCOPED_TRACE(Describe(a, b));
        ASSERT_EQ(x < y, order < 0);
        ASSERT_EQ(x <= y, order <= 0);
        ASSERT_EQ(x > y, order > 0);
        ASSERT_EQ(x >= y, order >= 0);
        ASSERT_EQ(x == y, order == 0);
        ASSERT_EQ((x <=> y) < 0, order < 0);
        // Canonical values that compare equal have equal bits, so on a tie either operand
        // satisfies the check.
        ASSERT_TRUE(SameBits(BigNumber::Min(x, y), order > 0 ? b : a));
        ASSERT_TRUE(SameBits(BigNumber::Max(x, y), order < 0 ? b : a));
    }
}

}  // namespace
}  // namespace game
