/*
 * These tests pin down BigNumber's behaviour through tables of inputs and expected results, from
 * construction and arithmetic to ordering, powers, rounding and conversions. Values are kept as a
 * decimal mantissa and an int64 exponent, and ExpectCanonical states the form that results must
 * have. ExpectParts adds a comparison that forgives a few last-place units in the mantissa, while
 * tests that need exact results compare BigNumbers with EXPECT_EQ. Numbers too large for a double
 * are checked through logarithms or separate parts. The tests share only constants and helpers, so
 * they can run in any order.
 */
#include "shell/big_number.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

constexpr std::int64_t INT64_TOP = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t INT64_BOTTOM = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MAX_EXPONENT = BigNumber::MAX_EXPONENT;
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
const double SQRT_10 = std::sqrt(10.0);

// Values built at compile time: integers need no floating-point library.
static_assert(BigNumber(1234).Mantissa() == 1.234 && BigNumber(1234).Exponent() == 3);
// Negative integers must also be usable in constant expressions, with the sign carried by the
// mantissa.
static_assert(BigNumber(-7LL).Mantissa() == -7.0);
static_assert(BigNumber(999'999'999'999'999'999).Mantissa() == 1.0);  // 1e18 as a double
static_assert(BigNumber(999'999'999'999'999'999).Exponent() == 18);
static_assert(BigNumber::Max(BigNumber(-3), BigNumber(2)) == BigNumber(2));
// Sixteen bytes is exactly a double and an int64 with no padding. Being trivially copyable keeps
// passing by value cheap, as the helpers here do.
static_assert(std::is_trivially_copyable_v<BigNumber> && sizeof(BigNumber) == 16);

// Canonical form gives each value one representation: zero is +0.0 with exponent 0, and anything
// else has a finite mantissa with magnitude in [1, 10) and an exponent within the limits. Zero
// returns early because it would fail the lower bound on the mantissa.
void ExpectCanonical(BigNumber value) {
    if (value.IsZero()) {
        EXPECT_EQ(value.Exponent(), 0) << value;
        // -0.0 == 0.0 holds for doubles, so only the sign bit reveals a negative zero.
        EXPECT_FALSE(std::signbit(value.Mantissa())) << "negative zero";
        return;
    }
    EXPECT_TRUE(std::isfinite(value.Mantissa())) << value;
    EXPECT_GE(std::fabs(value.Mantissa()), 1.0) << value;
    EXPECT_LT(std::fabs(value.Mantissa()), 10.0) << value;
    EXPECT_LE(value.Exponent(), MAX_EXPONENT) << value;
    EXPECT_GE(value.Exponent(), -MAX_EXPONENT) << value;
}

// EXPECT_DOUBLE_EQ accepts a mantissa within four units in the last place, while the exponent must
// match exactly. A result just under a decade boundary therefore fails against one just over it.
void ExpectParts(BigNumber actual, double mantissa, std::int64_t exponent) {
    ExpectCanonical(actual);
    EXPECT_DOUBLE_EQ(actual.Mantissa(), mantissa) << actual;
    EXPECT_EQ(actual.Exponent(), exponent) << actual;
}

void ExpectParts(BigNumber actual, BigNumber expected) {
    ExpectParts(actual, expected.Mantissa(), expected.Exponent());
}

// Adds the exponent to the logarithm of the mantissa, so a value far beyond a double's range can
// still be compared. The sign is dropped and callers must check it separately; zero would give
// minus infinity.
long double Log10(BigNumber value) {
    return static_cast<long double>(value.Exponent()) +
           std::log10(std::fabs(static_cast<long double>(value.Mantissa())));
}

// --- Normalisation ------------------------------------------------------------------------------------

TEST(BigNumberNormalisation, DoublesKeepTheirValue) {
    // The list mixes exact powers, values one step below a decade boundary, both ends of the
    // double range and subnormals, where the scaling is most likely to pick the wrong decade.
    const double values[] = {1.0,
                             -1.0,
                             10.0,
                             0.5,
                             -2500.0,
                             0.1,
                             123456.789,
                             -3.5e-7,
                             1e22,
                             1e23,
                             1e300,
                             std::nextafter(10.0, 0.0),
                             std::nextafter(1.0, 0.0),
                             99999.99999999999,
                             0.09999999999999999,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             std::numeric_limits<double>::denorm_min(),
                             -1e-310};
    for (const double value : values) {
        SCOPED_TRACE(value);
        const BigNumber number(value);
        ExpectCanonical(number);
        // Long double keeps the rounding of the rebuild itself small against the tolerance on
        // platforms where that type is wider than double.
        const long double rebuilt =
            number.Mantissa() * std::pow(10.0L, static_cast<long double>(number.Exponent()));
        // One rounding of the mantissa, half a unit each way (subnormals hold fewer digits).
        const long double tolerance =
            std::fabs(value) < DBL_MIN ? 1e-323L : 1.5L * DBL_EPSILON * std::fabs(value);
        // For subnormals the allowance of 1e-323 is about two steps of the smallest double, as a
        // relative bound would be meaningless there.
        EXPECT_LE(std::fabs(rebuilt - value), tolerance);
    }
}

TEST(BigNumberNormalisation, PartsForKnownValues) {
    struct Case {
        BigNumber actual;
        double mantissa;
        std::int64_t exponent;
    };
    // The constructor takes a mantissa of any size and shifts the exponent to suit: 0.5 at
    // exponent 3 becomes 5.0 at 2. An exponent outside the limits is acceptable if scaling brings
    // it back, so the range test has to come after scaling.
    const Case cases[] = {
        {BigNumber(-2500.0), -2.5, 3},
        {BigNumber(1e300), 1.0, 300},
        {BigNumber(1e23), 1.0, 23},  // the double lies a hair below 10^23; its nearest mantissa is 10
        {BigNumber(DBL_MAX), 1.7976931348623157, 308},
        {BigNumber(std::numeric_limits<double>::denorm_min()), 4.9406564584124654, -324},
        {BigNumber(10.0, 0), 1.0, 1},
        {BigNumber(9.9999999999999999, 5), 1.0, 6},  // the literal is 10.0
        {BigNumber(99.99999999999999, 0), 9.999999999999998, 1},
        {BigNumber(0.5, 3), 5.0, 2},
        {BigNumber(-250.0, 10), -2.5, 12},
        {BigNumber(0.25, -7), 2.5, -8},
        {BigNumber(1e300, -300), 1.0, 0},
        {BigNumber(1e-300, MAX_EXPONENT + 100), 1.0, MAX_EXPONENT - 200},  // back in range after scaling
        {BigNumber(1e300, -MAX_EXPONENT - 100), 1.0, -MAX_EXPONENT + 200},
        {BigNumber(9.9, MAX_EXPONENT), 9.9, MAX_EXPONENT},
        {BigNumber(5.0, -MAX_EXPONENT), 5.0, -MAX_EXPONENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actual.ToString());
        ExpectParts(c.actual, c.mantissa, c.exponent);
    }
}

TEST(BigNumberNormalisation, OutOfRangeSaturatesOrVanishes) {
    struct Case {
        BigNumber actual;
        BigNumber expected;
    };
    // Scaling can push a value over the limit: 50.0 at MAX_EXPONENT becomes 5.0 one above it and
    // saturates, while 0.5 at -MAX_EXPONENT becomes 5.0 one below and vanishes. Infinity saturates
    // whatever its exponent, and NaN counts as zero.
    const Case cases[] = {
        {BigNumber(5.0, INT64_TOP), BigNumber::Largest()},
        {BigNumber(-5.0, INT64_TOP), -BigNumber::Largest()},
        {BigNumber(50.0, MAX_EXPONENT), BigNumber::Largest()},
        {BigNumber(1e300, MAX_EXPONENT), BigNumber::Largest()},
        {BigNumber(1e-300, INT64_TOP), BigNumber::Largest()},
        {BigNumber(1e300, INT64_TOP), BigNumber::Largest()},  // the exponent must not wrap around
        {BigNumber(5.0, INT64_BOTTOM), BigNumber::Zero()},
        {BigNumber(-1e300, INT64_BOTTOM), BigNumber::Zero()},
        {BigNumber(0.5, -MAX_EXPONENT), BigNumber::Zero()},
        {BigNumber(0.0, 77), BigNumber::Zero()},
        {BigNumber(-0.0, -5), BigNumber::Zero()},
        {BigNumber(-0.0), BigNumber::Zero()},
        {BigNumber(NOT_A_NUMBER), BigNumber::Zero()},
        {BigNumber(NOT_A_NUMBER, 3), BigNumber::Zero()},
        {BigNumber(INF), BigNumber::Largest()},
        {BigNumber(INF, -50), BigNumber::Largest()},
        {BigNumber(-INF), -BigNumber::Largest()},
        {BigNumber::FromDouble(-INF), -BigNumber::Largest()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.ToString());
        ExpectCanonical(c.actual);
        // Exact equality is used here, since a saturated value has to be the very same number as
        // Largest().
        EXPECT_EQ(c.actual, c.expected);
    }
    // The largest mantissa is the last double below 10, so no canonical value can exceed it at the
    // same exponent.
    EXPECT_EQ(BigNumber::Largest().Mantissa(), std::nextafter(10.0, 0.0));
}

TEST(BigNumberNormalisation, IntegersMatchTheirDoubles) {
    // Includes 2^53 + 1, which no double holds, INT64_BOTTOM, whose magnitude does not fit in
    // int64, and 10^18 - 1, which rounds up into the next decade.
    const std::int64_t values[] = {1,
                                   -1,
                                   9,
                                   10,
                                   -10,
                                   99,
                                   100,
                                   1007,
                                   1234567,
                                   -987654,
                                   4294967296,
                                   9007199254740993,
                                   INT64_TOP,
                                   INT64_BOTTOM,
                                   999'999'999'999'999'999,
                                   -100'000'000'000'000'000};
    for (const std::int64_t value : values) {
        SCOPED_TRACE(value);
        const BigNumber number(value);
        ExpectCanonical(number);
        // The integer and double constructors take different input types but must agree exactly,
        // or the same amount would compare unequal depending on how it was written.
        EXPECT_EQ(number, BigNumber(static_cast<double>(value)));
    }
    // The literal rounds to 2^64, as does the largest uint64 when converted, so unsigned values
    // above INT64_TOP must not be read as negative.
    EXPECT_EQ(BigNumber(std::numeric_limits<std::uint64_t>::max()), BigNumber(18446744073709551615.0));
    EXPECT_EQ(BigNumber(0), BigNumber::Zero());
}

// --- Arithmetic -------------------------------------------------------------------------------------

enum class Op { ADD, SUBTRACT, MULTIPLY, DIVIDE };

// Lets the table name an operator as data, so that one loop runs every row.
BigNumber Apply(BigNumber a, Op op, BigNumber b) {
    switch (op) {
        case Op::ADD:
            return a + b;
        case Op::SUBTRACT:
            return a - b;
        case Op::MULTIPLY:
            return a * b;
        case Op::DIVIDE:
            return a / b;
    }
    // The switch returns for all four Op values; this line only gives the function a return on
    // every path.
    return {};
}

TEST(BigNumberArithmetic, Table) {
    const BigNumber largest = BigNumber::Largest();
    // The smallest positive magnitude: mantissa 1 at the lowest exponent. Dividing by it or
    // squaring it goes past the exponent range.
    const BigNumber tiniest(1.0, -MAX_EXPONENT);
    // The BigNumber members convert implicitly from integers and doubles, which is why rows can
    // use plain literals.
    struct Case {
        const char* name;
        BigNumber a;
        Op op;
        BigNumber b;
        BigNumber expected;
    };
    // Dividing by zero gives zero, not infinity or an error, and overflow stays at the largest
    // value with the proper sign. In the decade row, 1e20 - 9e19 lines up as 10 - 9 at exponent 19
    // and gives 1e19.
    const Case cases[] = {
        {"plain sum", 1.5e12, Op::ADD, 2.5e11, 1.75e12},
        {"sum across signs", -3, Op::ADD, 5, 2},
        {"sum across signs, negative result", 3, Op::ADD, -5, -2},
        {"difference drops a decade", BigNumber(1.0, 20), Op::SUBTRACT, BigNumber(9.0, 19),
         BigNumber(1.0, 19)},
        {"sum carries a decade", 9.5, Op::ADD, 0.5, 10},
        {"digits just within precision", BigNumber(1.0, 15), Op::ADD, 1, 1000000000000001.0},
        {"exact cancellation", 5, Op::SUBTRACT, 5, 0},
        {"cancellation at a huge exponent", BigNumber(1.5, 100), Op::ADD, BigNumber(-1.5, 100), 0},
        {"product beyond a double", 1e300, Op::MULTIPLY, 1e300, BigNumber(1.0, 600)},
        {"product below a double", 1e-300, Op::MULTIPLY, 1e-300, BigNumber(1.0, -600)},
        {"product carries a decade", 5, Op::MULTIPLY, 2, 10},
        {"negative times positive", -2, Op::MULTIPLY, 3, -6},
        {"negative times negative", -2, Op::MULTIPLY, -3, 6},
        {"negative times zero", -7, Op::MULTIPLY, 0, 0},
        {"quotient beyond a double", 1e300, Op::DIVIDE, 1e-300, BigNumber(1.0, 600)},
        {"quotient drops a decade", BigNumber(1.0, 10), Op::DIVIDE, 4, BigNumber(2.5, 9)},
        {"negative quotient", -1, Op::DIVIDE, 8, -0.125},
        {"third", 1, Op::DIVIDE, 3, 1.0 / 3.0},
        {"division by zero", 5, Op::DIVIDE, 0, 0},
        {"zero by zero", 0, Op::DIVIDE, 0, 0},
        {"zero by a number", 0, Op::DIVIDE, 5, 0},
        {"largest plus largest", largest, Op::ADD, largest, largest},
        {"largest minus its negative", largest, Op::SUBTRACT, -largest, largest},
        {"largest times ten", largest, Op::MULTIPLY, 10, largest},
        {"largest times its negative", -largest, Op::MULTIPLY, largest, -largest},
        {"largest by the tiniest", largest, Op::DIVIDE, tiniest, largest},
        {"tiniest squared", tiniest, Op::MULTIPLY, tiniest, 0},
        {"tiniest by largest", tiniest, Op::DIVIDE, largest, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last-place allowance matters for rows such as a third, where BigNumber and plain
        // double division may round differently.
        ExpectParts(Apply(c.a, c.op, c.b), c.expected);
    }
}

TEST(BigNumberArithmetic, GapsBeyondPrecisionLeaveTheLargerOperandExact) {
    struct Case {
        BigNumber large;
        BigNumber small;
    };
    // The narrowest gap is 18 decades, 3.0e40 against -9.99e22: the smaller operand is about 3e-18
    // of the larger, far less than half a unit in its last place. The row pairing the two exponent
    // limits has the widest gap possible.
    const Case cases[] = {
        {1e300, 1},
        {BigNumber(-4.2, 50), 7},
        {BigNumber(3.0, 40), BigNumber(-9.99, 22)},
        {BigNumber(1.0, MAX_EXPONENT), BigNumber(1.0, -MAX_EXPONENT)},
        {BigNumber(-1.0, -MAX_EXPONENT + 20), BigNumber(9.0, -MAX_EXPONENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.large.ToString() + " and " + c.small.ToString());
        // Equality is exact and both operand orders are tried, so neither side may pick up a stray
        // rounding. When the large operand is subtracted, only its sign changes.
        EXPECT_EQ(c.large + c.small, c.large);
        EXPECT_EQ(c.small + c.large, c.large);
        EXPECT_EQ(c.large - c.small, c.large);
        EXPECT_EQ(c.small - c.large, -c.large);
    }
}

TEST(BigNumberArithmetic, CompoundOperatorsMatchTheBinaryOnes) {
    const BigNumber a(1.5, 12);
    const BigNumber b(-2.0, 3);
    // The value is reset from a before each operator, so a wrong result cannot carry into the next
    // check.
    BigNumber value = a;
    EXPECT_EQ(value += b, a + b);
    value = a;
    EXPECT_EQ(value -= b, a - b);
    value = a;
    EXPECT_EQ(value *= b, a * b);
    value = a;
    EXPECT_EQ(value /= b, a / b);
    // The earlier checks compare what the operator returns; this one confirms that the object
    // itself was updated.
    EXPECT_EQ(value, a / b);
}

// --- Comparison -------------------------------------------------------------------------------------

TEST(BigNumberComparison, OrdersAcrossSignsAndMagnitudes) {
    // The list must be strictly ascending with no equal entries, because the loops take the
    // expected answer from the positions alone. Among negatives a larger exponent comes earlier:
    // -9e2 stands before -1.
    const std::vector<BigNumber> ascending = {
        -BigNumber::Largest(),
        BigNumber(-1.0, 500),
        BigNumber(-9.0, 2),
        -1,
        -0.5,
        BigNumber(-1.0, -300),
        BigNumber::Zero(),
        BigNumber(1.0, -300),
        0.5,
        1,
        2,
        BigNumber(9.0, 2),
        BigNumber(1.0, 500),
        BigNumber::Largest(),
    };
    // All 196 ordered pairs are tried, including each value with itself, so every operator is
    // tested in both directions and on equality.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            const BigNumber a = ascending[i];
            const BigNumber b = ascending[j];
            SCOPED_TRACE(a.ToString() + " vs " + b.ToString());
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a <= b, i <= j);
            EXPECT_EQ(a > b, i > j);
            EXPECT_EQ(a >= b, i >= j);
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a != b, i != j);
        }
    }
}

TEST(BigNumberComparison, NegativeZeroIsZeroAndMinMaxFollowTheOrder) {
    const BigNumber negative_zero(-0.0);
    EXPECT_EQ(negative_zero, BigNumber::Zero());
    EXPECT_FALSE(negative_zero < BigNumber::Zero());
    EXPECT_EQ(-BigNumber::Zero(), BigNumber::Zero());
    // Equality cannot tell -0.0 from 0.0, so the canonical check is what proves that negating zero
    // leaves no sign behind.
    ExpectCanonical(-BigNumber::Zero());
    EXPECT_EQ(BigNumber::Min(BigNumber(-1.0, 500), BigNumber(1.0, -300)), BigNumber(-1.0, 500));
    // -9e2 has the larger exponent yet is the smaller number, so comparing exponents without the
    // sign would return the wrong operand.
    EXPECT_EQ(BigNumber::Max(BigNumber(-9.0, 2), -1), BigNumber(-1));
    EXPECT_EQ(BigNumber::Max(BigNumber(1.0, 500), BigNumber(9.0, 2)), BigNumber(1.0, 500));
    EXPECT_EQ(BigNumber(-3.5, 40).Abs(), BigNumber(3.5, 40));
}

// --- Pow ----------------------------------------------------------------------------------------------

TEST(BigNumberPow, MatchesLongDoubleReferenceToTwelveDigits) {
    struct Case {
        double mantissa;
        std::int64_t exponent;
        double power;
    };
    // Many results are far outside a double's range, such as 1.15^10000, which is near 10^607.
    // Negative bases come with whole powers, both odd and even, to cover both signs.
    const Case cases[] = {
        {1.15, 0, 1000}, {1.15, 0, 10000}, {1.07, 0, 40000}, {2.0, 0, 0.5},    {1.0, 300, 2.5},
        {3.7, -200, 3},  {-2.0, 0, 3},     {-2.0, 0, 1001},  {-1.5, 0, 2000},  {2.0, 1000, -1.5},
        {1.0, 1, 0.3},   {7.5, 450, 0.25}, {5.0, -1, 3000},  {1.5, 3, -120.5}, {9.99, 300, 10},
    };
    for (const Case& c : cases) {
        const BigNumber base(c.mantissa, c.exponent);
        SCOPED_TRACE(base.ToString() + " ^ " + std::to_string(c.power));
        // The reference is computed in long double, so this test relies on that type having a much
        // wider exponent range than double.
        const long double reference = std::pow(
            static_cast<long double>(c.mantissa) * std::pow(10.0L, static_cast<long double>(c.exponent)),
            static_cast<long double>(c.power));
        const BigNumber result = base.Pow(c.power);
        ExpectCanonical(result);
        // Log10 ignores the sign, so it is checked here: (-2)^1001 is negative and (-1.5)^2000 is
        // positive.
        EXPECT_EQ(result.Sign(), reference < 0 ? -1 : 1);
        // Equal logarithms to 4e-13 means mantissas equal to 12 significant digits.
        EXPECT_NEAR(static_cast<double>(Log10(result) - std::log10(std::fabs(reference))), 0.0, 4e-13);
    }
}

TEST(BigNumberPow, KeepsPrecisionWithHugeExponents) {
    // log10 of 1.0000000000000002 is tiny, so only an exact product with 2^62 gives the right mantissa.
    const long double nudge_log = (1024.0L - 0x1p-43L) / std::log(10.0L);
    // With e = 2^-52, the natural log of (1 + e)^(2^62) is 2^62 * (e - e*e/2) = 1024 - 2^-43, and
    // dividing by ln 10 gives about 444.72. The whole part becomes the exponent 444 and the
    // fraction becomes the mantissa, about 5.2.
    const double nudge_mantissa = static_cast<double>(std::pow(10.0L, nudge_log - std::floor(nudge_log)));
    const auto nudge_exponent = static_cast<std::int64_t>(std::floor(nudge_log));

    struct Case {
        BigNumber base;
        double power;
        double mantissa;
        std::int64_t exponent;
    };
    // Half of 10^18 + 1 is 5*10^17 plus one half, and the half turns into a mantissa of sqrt(10).
    // For the negative exponent the whole part is rounded down, giving -5*10^17 - 1, so that the
    // remaining half is still positive.
    const Case cases[] = {
        // An exponent a double cannot hold: halving it must keep the odd half.
        {BigNumber(1.0, 1'000'000'000'000'000'001), 0.5, SQRT_10, 500'000'000'000'000'000},
        {BigNumber(1.0, -1'000'000'000'000'000'001), 0.5, SQRT_10, -500'000'000'000'000'001},
        {BigNumber(1.0, 300'000'000'000'000'001), 1.5, SQRT_10, 450'000'000'000'000'001},
        {BigNumber(4.0, 2'000'000'000'000'000'000), 0.5, 2.0, 1'000'000'000'000'000'000},
        {BigNumber(1.0, 1'000'000'000'000'000'000), -0.25, 1.0, -250'000'000'000'000'000},
        {BigNumber(1.0, MAX_EXPONENT), 0.5, SQRT_10, MAX_EXPONENT / 2},
        {BigNumber(1.0, 3), 1e15, 1.0, 3'000'000'000'000'000},
        {BigNumber(1.0000000000000002), 0x1p62, nudge_mantissa, nudge_exponent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.ToString() + " ^ " + std::to_string(c.power));
        const BigNumber result = c.base.Pow(c.power);
        ExpectCanonical(result);
        // The mantissa may be off by a relative 1e-12, but the exponent has to be exact: one lost
        // unit would be a factor of ten.
        EXPECT_NEAR(result.Mantissa(), c.mantissa, 1e-12 * c.mantissa) << result;
        EXPECT_EQ(result.Exponent(), c.exponent) << result;
    }
}

TEST(BigNumberPow, EdgeCases) {
    const BigNumber largest = BigNumber::Largest();
    struct Case {
        const char* name;
        BigNumber base;
        double power;
        BigNumber expected;
    };
    // Power zero gives one even for a zero base, while a zero base with any other listed power
    // gives zero, negative powers included. Results that are not real numbers, and NaN powers,
    // also give zero instead of an error.
    const Case cases[] = {
        {"exact integer power", 2, 10, 1024},
        {"anything to zero", -3, 0, 1},
        {"zero to zero", 0, 0, 1},
        {"zero to a positive power", 0, 2, 0},
        {"zero to a negative power", 0, -1, 0},
        {"negative to a fraction", -8, 1.0 / 3.0, 0},
        {"NaN power", 5, NOT_A_NUMBER, 0},
        {"above one to infinity", 2, INF, largest},
        {"below one to infinity", 0.5, INF, 0},
        {"one to infinity", 1, INF, 1},
        {"above one to minus infinity", 2, -INF, 0},
        {"below one to minus infinity", 0.5, -INF, largest},
        {"exponent overflow", BigNumber(1.0, 1'000'000'000'000'000'000), 10, largest},
        {"exponent underflow", BigNumber(1.0, -1'000'000'000'000'000'000), 10, 0},
        {"negative power of a tiny number", BigNumber(1.0, -1'000'000'000'000'000'000), -10, largest},
        {"power beyond int64", 2, 1e20, largest},
        {"even power of a negative", -2, 3e20, largest},
        {"odd power of the negative largest", -largest, 3, -largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BigNumber result = c.base.Pow(c.power);
        ExpectCanonical(result);
        // Comparison is exact, so 2^10 has to be precisely 1024 and not a neighbour produced by
        // logarithms.
        EXPECT_EQ(result, c.expected);
    }
}

// --- Whole numbers ------------------------------------------------------------------------------------

TEST(BigNumberRounding, FloorCeilRound) {
    struct Case {
        BigNumber value;
        BigNumber floor;
        BigNumber ceil;
        BigNumber round;
    };
    // At exponents 15 and 40 the values are treated as whole already, so all three functions must
    // hand them back unchanged.
    const BigNumber huge(1.2345678901234567, 15);
    const BigNumber huge_negative(-9.87654321, 40);
    // Round takes halves away from zero: 2.5 goes to 3 and -2.5 to -3. Rounding may also change
    // the decade, as 99.7 to 100 does, and tiny values still reach 1 or -1 through Ceil and Floor.
    const Case cases[] = {
        {2.5, 2, 3, 3},
        {-2.5, -3, -2, -3},
        {0.5, 0, 1, 1},
        {-0.5, -1, 0, -1},
        {9.5, 9, 10, 10},
        {99.7, 99, 100, 100},
        {0.04, 0, 1, 0},
        {-0.04, -1, 0, 0},
        {BigNumber(1.0, -300), 0, 1, 0},
        {BigNumber(-1.0, -300), -1, 0, 0},
        {1234567.25, 1234567, 1234568, 1234567},
        {-1234567.75, -1234568, -1234567, -1234568},
        {huge, huge, huge, huge},
        {huge_negative, huge_negative, huge_negative, huge_negative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        // Ceil of -0.5 and Round of -0.04 are zero from the negative side, where a plain double
        // would give -0.0; these checks demand the canonical zero.
        ExpectCanonical(c.value.Floor());
        ExpectCanonical(c.value.Ceil());
        ExpectCanonical(c.value.Round());
        EXPECT_EQ(c.value.Floor(), c.floor);
        EXPECT_EQ(c.value.Ceil(), c.ceil);
        EXPECT_EQ(c.value.Round(), c.round);
    }
}

TEST(BigNumberRounding, WholeNumbersStayWhole) {
    // The mantissa of 1007 times 1000 is 1006.9999999999999 as a double: a plain floor would lose one.
    const BigNumber values[] = {
        1007,
        4031,
        -8049,
        123'456'789'012'345,
        BigNumber(1) / 3 * 3,
        (BigNumber(0.1) + BigNumber(0.2)) * 10,
        BigNumber(7) * 0.1 * 10,
    };
    for (const BigNumber& value : values) {
        SCOPED_TRACE(value.ToString());
        // Round absorbs a small error in either direction, so it serves as the yardstick: Floor
        // must not drop below it when the value is a hair under, nor Ceil rise above it when a
        // hair over.
        const BigNumber whole = value.Round();
        // Confirms that the yardstick itself has no fractional part once it is a plain double.
        EXPECT_EQ(std::fmod(whole.ToDouble(), 1.0), 0.0);
        EXPECT_EQ(value.Floor(), whole);
        EXPECT_EQ(value.Ceil(), whole);
    }
    // The loop only compares the functions with each other, so the actual results are fixed here.
    EXPECT_EQ(BigNumber(1007).Floor(), BigNumber(1007));
    EXPECT_EQ((BigNumber(1) / 3 * 3).Floor(), BigNumber(1));
}

TEST(BigNumberArithmetic, WholeAmountsAddAndSubtractExactly) {
    // A balance that came out of a sum or a difference must equal the whole number the player reads,
    // or a price equal to it is refused.
    struct Case {
        BigNumber result;
        std::int64_t expected;
    };
    // The longer chains show that errors do not build up from step to step: 399 - 100 - 190 - 100
    // must be exactly 9. The fifteen-digit row cancels down to its last digit.
    const Case cases[] = {
        {BigNumber(402) - BigNumber(100), 302},
        {BigNumber(399) - BigNumber(100) - BigNumber(190) - BigNumber(100), 9},
        {BigNumber(717) + BigNumber(100) - BigNumber(100) - BigNumber(190) - BigNumber(282), 245},
        {BigNumber(123'456'789'012'345) - BigNumber(123'456'789'012'344), 1},
        {BigNumber(-8049) + BigNumber(8049), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.result, BigNumber(c.expected));
        // Repeats the check in the form a purchase would use: a balance must not count as less
        // than an equal price.
        EXPECT_FALSE(c.result < BigNumber(c.expected));
    }
    // Fractions keep their own arithmetic.
    EXPECT_NEAR((BigNumber(402.5) - BigNumber(100)).ToDouble(), 302.5, 1e-12);
    // Sums with fractions get a tolerance, because 0.1 and 0.2 have no exact binary form.
    EXPECT_NEAR((BigNumber(0.1) + BigNumber(0.2)).ToDouble(), 0.3, 1e-15);
}

// --- Conversions ------------------------------------------------------------------------------------

TEST(BigNumberToDouble, SaturatesInsteadOfInfinity) {
    struct Case {
        BigNumber value;
        double expected;
    };
    // The exponent alone does not decide: 1.8e308 has an exponent a double can hold but still
    // exceeds DBL_MAX, so it must be capped. At the other end -5e-330 is below the smallest
    // subnormal and becomes zero.
    const Case cases[] = {
        {BigNumber::Largest(), DBL_MAX}, {-BigNumber::Largest(), -DBL_MAX},    {BigNumber(1.0, 309), DBL_MAX},
        {BigNumber(1.8, 308), DBL_MAX},  {BigNumber(-1.8, 308), -DBL_MAX},     {BigNumber(1.0, -400), 0.0},
        {BigNumber(-5.0, -330), 0.0},    {BigNumber(1.0, -MAX_EXPONENT), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        EXPECT_EQ(c.value.ToDouble(), c.expected);
    }
}

TEST(BigNumberToDouble, RoundTripsDoubles) {
    const double values[] = {1.0,
                             -1.0,
                             0.1,
                             1234567.0,
                             6.02214076e23,
                             1e23,
                             99999.99999999999,
                             0.09999999999999999,
                             -3.5e-7,
                             1e-305,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             std::numeric_limits<double>::denorm_min()};
    for (const double value : values) {
        SCOPED_TRACE(value);
        // The value is scaled once on the way in and once on the way out, so the last bits may
        // differ; EXPECT_DOUBLE_EQ allows four units.
        EXPECT_DOUBLE_EQ(BigNumber::FromDouble(value).ToDouble(), value);
    }
}

TEST(BigNumberToString, ReadsLikeScientificNotation) {
    EXPECT_EQ(BigNumber(1.5e12).ToString(), "1.5e12");
    EXPECT_EQ(BigNumber(-0.0025).ToString(), "-2.5e-3");
    // Here the product is taken in double and only its result is converted. The next check
    // multiplies BigNumbers, which is how it reaches an exponent of 600.
    EXPECT_EQ(BigNumber(1e300 * 10).ToString(), "1e301");
    EXPECT_EQ((BigNumber(1e300) * 1e300).ToString(), "1e600");
    // Zero is printed without an exponent part, unlike the other values here.
    EXPECT_EQ(BigNumber::Zero().ToString(), "0");
}

// --- JSON ---------------------------------------------------------------------------------------------

TEST(BigNumberJson, RoundTripsThroughText) {
    // Covers zero, both extremes of mantissa and exponent, and mantissas with a full set of
    // digits, such as a third.
    const BigNumber values[] = {
        BigNumber::Zero(),
        1,
        -1,
        1.5e12,
        BigNumber(1.0, 600),
        BigNumber(-3.25, -4000),
        BigNumber::Largest(),
        -BigNumber::Largest(),
        BigNumber(1.0, -MAX_EXPONENT),
        BigNumber(1.15).Pow(1000),
        BigNumber(1) / 3,
    };
    for (const BigNumber& value : values) {
        SCOPED_TRACE(value.ToString());
        const std::string text = value.ToJson().dump();
        // Equality can be exact because nlohmann writes doubles with enough digits to read back
        // the same value. FromJson returns an optional, and an empty one would fail this
        // comparison.
        EXPECT_EQ(BigNumber::FromJson(nlohmann::json::parse(text)), value) << text;
        const std::string ordered = value.ToJson<nlohmann::ordered_json>().dump();
        EXPECT_EQ(BigNumber::FromJson(nlohmann::ordered_json::parse(ordered)), value) << ordered;
        // Through nlohmann's own conversions.
        const nlohmann::json converted = value;
        // get<BigNumber>() yields the value itself and reports failure by throwing, unlike
        // FromJson.
        EXPECT_EQ(converted.get<BigNumber>(), value);
        const nlohmann::ordered_json converted_ordered = value;
        EXPECT_EQ(converted_ordered.get<BigNumber>(), value);
    }
}

TEST(BigNumberJson, OrderedJsonPutsMantissaFirst) {
    // ordered_json keeps members in the order they were inserted, whereas the default json sorts
    // keys and would put exponent first.
    EXPECT_EQ(BigNumber(1.5e12).ToJson<nlohmann::ordered_json>().dump(), R"({"mantissa":1.5,"exponent":12})");
    const nlohmann::ordered_json converted = BigNumber(-2.5, -3);
    EXPECT_EQ(converted.dump(), R"({"mantissa":-2.5,"exponent":-3})");
}

TEST(BigNumberJson, AcceptsAnyNumericMembersAndNormalises) {
    struct Case {
        const char* text;
        BigNumber expected;
    };
    // Input need not be canonical: 15 at exponent 2 becomes 1.5e3. A fractional exponent is cut
    // toward zero, so -12.9 reads as -12, not -13. Exponents beyond int64 saturate without
    // wrapping, and unknown members are ignored.
    const Case cases[] = {
        {R"({"mantissa": 15, "exponent": 2})", BigNumber(1.5, 3)},
        {R"({"exponent": 12, "mantissa": 1.5})", BigNumber(1.5, 12)},
        {R"({"mantissa": 1.5, "exponent": 12.9})", BigNumber(1.5, 12)},
        {R"({"mantissa": 1.5, "exponent": -12.9})", BigNumber(1.5, -12)},
        {R"({"mantissa": -2, "exponent": 1e300})", -BigNumber::Largest()},
        {R"({"mantissa": 2, "exponent": 18446744073709551615})", BigNumber::Largest()},
        {R"({"mantissa": 2, "exponent": -9223372036854775808})", BigNumber::Zero()},
        {R"({"mantissa": 1e308, "exponent": 5})", BigNumber(1.0, 313)},
        {R"({"mantissa": 0, "exponent": 55})", BigNumber::Zero()},
        {R"({"mantissa": -0.0, "exponent": 0})", BigNumber::Zero()},
        {R"({"mantissa": 1, "exponent": 3, "note": "ignored"})", BigNumber(1.0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<BigNumber> parsed = BigNumber::FromJson(nlohmann::json::parse(c.text));
        // Stops this test before an empty optional would be dereferenced below.
        ASSERT_TRUE(parsed.has_value());
        ExpectCanonical(*parsed);
        EXPECT_EQ(*parsed, c.expected);
        EXPECT_EQ(BigNumber::FromJson(nlohmann::ordered_json::parse(c.text)), c.expected);
    }
}

TEST(BigNumberJson, RejectsAnythingElse) {
    std::vector<nlohmann::json> inputs;
    // Both members must be present under their exact lower-case names and be numbers; strings that
    // look numeric, booleans, null and arrays do not count.
    for (const char* text : {
             "null",
             "1.5",
             R"("1.5e12")",
             "[1.5, 12]",
             "{}",
             R"({"mantissa": 1.5})",
             R"({"exponent": 12})",
             R"({"mantissa": "1.5", "exponent": 12})",
             R"({"mantissa": 1.5, "exponent": "12"})",
             R"({"mantissa": true, "exponent": 12})",
             R"({"mantissa": 1.5, "exponent": null})",
             R"({"mantissa": [1.5], "exponent": 12})",
             R"({"Mantissa": 1.5, "Exponent": 12})",
         }) {
        inputs.push_back(nlohmann::json::parse(text));
    }
    // Text cannot carry these, but a json built in code can.
    inputs.push_back({{"mantissa", NOT_A_NUMBER}, {"exponent", 1}});
    inputs.push_back({{"mantissa", INF}, {"exponent", 1}});
    // A non-finite exponent is refused, whereas a finite one that is merely huge, such as 1e300,
    // is accepted and saturates.
    inputs.push_back({{"mantissa", 1.0}, {"exponent", NOT_A_NUMBER}});
    inputs.push_back({{"mantissa", 1.0}, {"exponent", -INF}});

    for (const nlohmann::json& input : inputs) {
        // dump() writes non-finite numbers as null, so the trace for the last four inputs shows
        // null in their place.
        SCOPED_TRACE(input.dump());
        // The same rejection is checked in both styles and for both json types: FromJson returns
        // an empty optional, while get<BigNumber>() throws type_error.
        EXPECT_FALSE(BigNumber::FromJson(input).has_value());
        EXPECT_FALSE(BigNumber::FromJson(nlohmann::ordered_json(input)).has_value());
        EXPECT_THROW(input.get<BigNumber>(), nlohmann::json::type_error);
        EXPECT_THROW(nlohmann::ordered_json(input).get<BigNumber>(), nlohmann::ordered_json::type_error);
    }
}

}  // namespace
}  // namespace game
