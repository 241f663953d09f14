/*
 * Checks how game numbers become text: the two notations with their suffixes, the plain locale
 * format beneath and the cutting of strings. The notation tables are run by one parameterized test
 * that feeds each row to both Notate and NotateFloat. The suffix tests then cover the table of
 * short suffixes and the names composed beyond it, where the two must meet without a gap.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/methods.h"
#include "economy/number_format.h"
#include "shell/big_number.h"

namespace game {
namespace {

// Below a thousand the two texts differ, since notate drops the decimals and notateFloat keeps
// them. From a thousand on they agree.
struct NotationCase {
    BigNumber number;
    int fractions;
    const char* notate;
    const char* notateFloat;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row.
// Without it the raw bytes of the struct would be printed.
void PrintTo(const NotationCase& c, std::ostream* out) {
    *out << c.number << " with " << c.fractions << " decimals";
}

class NotationCases : public ::testing::TestWithParam<NotationCase> {};

TEST_P(NotationCases, ReadsAsTheDeviceWritesNumbers) {
    const NotationCase& c = GetParam();
    EXPECT_EQ(Methods::Notate(c.number, c.fractions), c.notate);
    EXPECT_EQ(Methods::NotateFloat(c.number, c.fractions), c.notateFloat);
}

// The size of the number before rounding decides the form: 999.6 is below 1000, so it rounds to
// 1,000 with a separator and does not become 1.00K.
const NotationCase BELOW_A_THOUSAND[] = {
    {999, 2, "999", "999.00"},
    {999.6, 2, "1,000", "999.60"},  // N0 rounds up into the thousands
    {999.996, 2, "1,000", "1,000.00"},
    {0, 2, "0", "0.00"},
    {12.5, 1, "13", "12.5"},  // halves go away from zero
    {2.5, 0, "3", "3"},
    {-2.5, 0, "-3", "-3"},
    {12.345, 2, "12", "12.35"},  // as written, not as 12.3449999...
    {0.125, 2, "0", "0.13"},
    {-0.4, 2, "0", "-0.40"},  // never "-0"
    {-0.004, 2, "0", "0.00"},
    {-999.6, 0, "-1,000", "-1,000"},
    {1e-300, 3, "0", "0.000"},
};

// Rounding can carry into the next suffix: 999995 is 999.995K, which rounds to 1000.00K and must
// be shown as 1.00M. A decimal count of -3 acts as 0, and 40 is cut to 15.
const NotationCase FROM_A_THOUSAND[] = {
    {1000, 2, "1.00K", "1.00K"},
    {12340, 2, "12.34K", "12.34K"},
    {12345, 2, "12.35K", "12.35K"},
    {-1000, 2, "-1.00K", "-1.00K"},
    {1.5e9, 1, "1.5B", "1.5B"},
    {-1.5e9, 1, "-1.5B", "-1.5B"},
    {123456789, 0, "123M", "123M"},
    {100.5e3, 0, "101K", "101K"},  // mantissa 1.005 is read as written
    {999994, 2, "999.99K", "999.99K"},
    {999995, 2, "1.00M", "1.00M"},  // never "1000.00K"
    {999500, 0, "1M", "1M"},
    {BigNumber(9.99999, 302), 2, "1.00Ce", "1.00Ce"},
    {12340, -3, "12K", "12K"},  // decimals clamped
    {1234, 40, "1.234000000000000K", "1.234000000000000K"},
};

// The exponent divided by 3 picks the suffix and the remainder shifts the point: 146 = 3 * 48 + 2,
// so 2.5 becomes 250.0 with entry 48, bm.
const NotationCase SUFFIXES[] = {
    {BigNumber(1, 6), 2, "1.00M", "1.00M"},       {BigNumber(4.2, 33), 1, "4.2D", "4.2D"},
    {BigNumber(1, 36), 0, "1aa", "1aa"},          {BigNumber(1, 102), 0, "1ay", "1ay"},  // no aw, no ax
    {BigNumber(1, 144), 2, "1.00bm", "1.00bm"},   {BigNumber(2.5, 146), 1, "250.0bm", "250.0bm"},
    {BigNumber(1, 147), 2, "1.00OQd", "1.00OQd"}, {BigNumber(1, 300), 2, "1.00NNn", "1.00NNn"},
    {BigNumber(5, 302), 0, "500NNn", "500NNn"},   {BigNumber(1, 303), 2, "1.00Ce", "1.00Ce"},
    {BigNumber(3, 307), 0, "30UCe", "30UCe"},     {BigNumber(1, 3003), 1, "1.0MI", "1.0MI"},
};

INSTANTIATE_TEST_SUITE_P(BelowAThousand, NotationCases, ::testing::ValuesIn(BELOW_A_THOUSAND));
INSTANTIATE_TEST_SUITE_P(FromAThousand, NotationCases, ::testing::ValuesIn(FROM_A_THOUSAND));
INSTANTIATE_TEST_SUITE_P(Suffixes, NotationCases, ::testing::ValuesIn(SUFFIXES));

TEST(Notation, StandardNotationIsIndexedByThousands) {
    // Stops the test on a wrong size, because the loop below indexes up to 101, the entry for
    // 10^303.
    ASSERT_EQ(Methods::StandardNotation.size(), 102u);
    const std::vector<std::pair<std::size_t, const char*>> entries = {
        {0, ""},    {1, "K"},    {11, "D"},   {12, "aa"},   {33, "av"},  {34, "ay"}, {35, "az"},
        {48, "bm"}, {49, "OQd"}, {50, "NQd"}, {51, "Qi"},   {60, "NQi"}, {61, "Se"}, {71, "St"},
        {81, "Og"}, {90, "NOg"}, {91, "Nn"},  {100, "NNn"}, {101, "Ce"}};
    for (const auto& [index, suffix] : entries) EXPECT_EQ(Methods::StandardNotation[index], suffix) << index;
}

TEST(Notation, AbbreviationSpellsLatinPrefixesFrom303) {
    // From 303 on the name spells exponent / 3 - 1: 306 gives 101, U before Ce, and 3006 gives
    // 1001, written MI-U. Exponents between two steps round down, so 305 is still Ce.
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {303, "Ce"},
        {305, "Ce"},
        {306, "UCe"},
        {333, "DcCe"},
        {336, "UDcCe"},
        {603, "Dn"},
        {3000, "NNnNe"},
        {3003, "MI"},
        {3006, "MI-U"},
        {6003, "DMI"},
        {3'000'003, "MC-MI"},
        {3'000'000'003, "NA-MC-MI"},
        {3'000'000'000'003, "PC-NA-MC-MI"},
        {3'000'000'000'000'003, "FM-PC-NA-MC-MI"},
        // Below 303 the table answers, so every exponent has one suffix.
        {0, ""},
        {3, "K"},
        {302, "NNn"},
        {-3, ""}};
    for (const auto& [exponent, suffix] : cases) {
        EXPECT_EQ(Methods::GetAbbreviation(exponent), suffix) << exponent;
        // The overload for BigNumber takes the exponent itself as a BigNumber, not the number to
        // be shown.
        EXPECT_EQ(Methods::GetAbbreviation(BigNumber(exponent)), suffix) << exponent;
    }
}

TEST(Notation, ExtremeNumbersStillGiveAText) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Methods::Notate(BigNumber(notANumber), 2), "0");
    EXPECT_EQ(Methods::NotateFloat(BigNumber(notANumber), 2), "0.00");

    const std::string largest = Methods::Notate(BigNumber::Largest(), 2);
    // Infinity is held as the largest number, so both give the same text.
    EXPECT_EQ(largest, Methods::Notate(BigNumber(std::numeric_limits<double>::infinity()), 2));
    EXPECT_EQ(largest.substr(0, 8), "10.00USx") << largest;  // a 19-digit exponent, spelt in full
    EXPECT_EQ("-" + largest, Methods::Notate(-BigNumber::Largest(), 2));
    // An exponent beyond 64 bits is held at the largest one that fits instead of wrapping around.
    EXPECT_EQ(Methods::GetAbbreviation(BigNumber(1, 40)), Methods::GetAbbreviation(INT64_MAX));
    EXPECT_EQ(Methods::GetAbbreviation(BigNumber(-1, 40)), "");
}

TEST(NumberFormatTest, GroupsThousandsAndRoundsAsWritten) {
    const NumberFormat& english = NumberFormat::English();
    EXPECT_EQ(english.FormatNumber(1234567.891, 2), "1,234,567.89");
    EXPECT_EQ(english.FormatNumber(-1234567, 0), "-1,234,567");
    // The rounding carry adds a digit, so the separators have to be placed after rounding.
    EXPECT_EQ(english.FormatNumber(999999.5, 0), "1,000,000");
    EXPECT_EQ(english.FormatNumber(100, 0), "100");
    // This value is too large for a 64-bit integer, so the digits cannot be produced through one.
    EXPECT_EQ(english.FormatNumber(1e21, 0), "1,000,000,000,000,000,000,000");
    EXPECT_EQ(english.FormatFixed(1234.5, 2), "1234.50");
    EXPECT_EQ(english.FormatFixed(0.0000001, 3), "0.000");
    EXPECT_EQ(english.FormatNumber(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(english.FormatNumber(-std::numeric_limits<double>::infinity(), 2), "-Infinity");

    // Another locale only swaps the separators.
    const NumberFormat german{".", ","};
    EXPECT_EQ(german.FormatNumber(1234567.891, 2), "1.234.567,89");
}

TEST(Slice, CutsByCharacterWithEndFromTheBack) {
    struct Case {
        const char* source;
        int start;
        int end;
        const char* expected;
    };
    // A negative end counts from the back: -1 in a text of 10 is 9, so 4 to 9 gives namen. A
    // negative start is raised to 0 instead, and an end past the text stops at its length. The ë
    // takes two bytes in UTF-8, so cutting by bytes would split it.
    const Case cases[] = {{"Tournament", 0, 4, "Tour"},
                          {"Tournament", 4, -1, "namen"},
                          {"Tournament", 0, -3, "Tournam"},
                          {"Tournament", 3, 3, ""},
                          {"Tournament", 5, 2, ""},
                          {"Tournament", -2, 3, "Tou"},
                          {"Tournament", 7, 99, "ent"},
                          {"Tournament", 0, -99, ""},
                          {"", 0, 1, ""},
                          {"Zoë!", 1, -1, "oë"},
                          {"Zoë!", 2, 3, "ë"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Methods::Slice(c.source, c.start, c.end), c.expected)
            << c.source << " [" << c.start << ", " << c.end << ")";
    }
}

}  // namespace
}  // namespace game
