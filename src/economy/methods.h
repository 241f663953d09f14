#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/big_number.h"

namespace game::Methods {

// Suffix by e / 3 for a number whose base-10 exponent is e: "" below a thousand, "K" for thousands and
// so on up to "Ce" (e from 303). Exponents above 302 are spelt out by GetAbbreviation instead.
inline constexpr std::array<std::string_view, 102> StandardNotation{
    "",     "K",    "M",    "B",    "T",    "q",    "Q",    "s",    "S",    "O",    "N",    "D",    "aa",
    "ab",   "ac",   "ad",   "ae",   "af",   "ag",   "ah",   "ai",   "aj",   "ak",   "al",   "am",   "an",
    "ao",   "ap",   "aq",   "ar",   "as",   "at",   "au",   "av",   "ay",   "az",   "ba",   "bb",   "bc",
    "bd",   "be",   "bf",   "bg",   "bh",   "bi",   "bj",   "bk",   "bl",   "bm",   "OQd",  "NQd",  "Qi",
    "UQi",  "DQi",  "TQi",  "QaQi", "QtQi", "SxQi", "SpQi", "OQi",  "NQi",  "Se",   "USe",  "DSe",  "TSe",
    "QaSe", "QtSe", "SxSe", "SpSe", "OSe",  "NSe",  "St",   "USt",  "DSt",  "TSt",  "QaSt", "QtSt", "SxSt",
    "SpSt", "OSt",  "NSt",  "Og",   "UOg",  "DOg",  "TOg",  "QaOg", "QtOg", "SxOg", "SpOg", "OOg",  "NOg",
    "Nn",   "UNn",  "DNn",  "TNn",  "QaNn", "QtNn", "SxNn", "SpNn", "ONn",  "NNn",  "Ce"};

// Latin number prefixes by decimal digit: units, tens, hundreds.
inline constexpr std::array<std::array<std::string_view, 10>, 3> StandardPrefixes{{
    {"", "U", "D", "T", "Qa", "Qt", "Sx", "Sp", "O", "N"},
    {"", "Dc", "Vg", "Tg", "Qd", "Qi", "Se", "St", "Og", "Nn"},
    {"", "Ce", "Dn", "Tc", "Qe", "Qu", "Sc", "Si", "Oe", "Ne"},
}};

// The word closing each group of three prefixes, by the group's number.
inline constexpr std::array<std::string_view, 10> StandardPrefixes2{"",    "MI-", "MC-", "NA-", "PC-",
                                                                    "FM-", "Sx",  "Sp",  "O",   "N"};

// From this exponent on the suffix is spelt out from the prefixes.
inline constexpr std::int64_t FIRST_SPELT_EXPONENT = 303;

// The display text of a number: below a thousand in magnitude the whole number with digit groups
// ("1,000" for 999.6), else the number in thousands, millions, ... with `fractions` decimals and the
// suffix ("12.34K"). A quotient that rounds up to 1000 moves to the next suffix ("1.00M", not "1000.00K").
// `fractions` is clamped to 0..NumberFormat::MAX_DECIMALS.
std::string Notate(BigNumber number, int fractions);
// As Notate, but below a thousand too with `fractions` decimals ("999.60").
std::string NotateFloat(BigNumber number, int fractions);

// The suffix for numbers with base-10 exponent `exponent`: spelt from the prefixes from 303 on
// (303 "Ce", 306 "UCe", 3003 "MI"), StandardNotation below, "" for negative exponents.
std::string GetAbbreviation(std::int64_t exponent);
// The same for an exponent held as a number (rounded down, saturating at the int64 range).
std::string GetAbbreviation(BigNumber exp);

// The characters (UTF-8 code points) from `start` up to but not including `end`; a negative `end`
// counts from the end of the text. Positions are clamped to the text; "" when end is not after start.
std::string Slice(std::string_view source, int start, int end);

}  // namespace game::Methods
