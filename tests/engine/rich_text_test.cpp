/*
 * Feeds markup to the RichText functions and compares the result with short expected strings.
 * Parse returns a list of runs, and Describe flattens it into one line, with Hex writing the
 * colours, so a table row can show input and complete outcome side by side. Plain, SizeFor and
 * ParseColor are checked on their own. The last test gives Parse seeded random markup and checks
 * only rules that hold for any input.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"

namespace {

using engine::Color;
using engine::RichText;
using engine::TextRun;

// Expects components from 0 to 1. Adding 0.5 rounds to nearest; plain truncation could turn a
// stored 128/255 into 7f instead of 80.
std::string Hex(const Color& c) {
    char buf[16];
    auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// One line per run: "[style]text" with the style listing colour, size, bold and sprite when set.
std::string Describe(const std::vector<TextRun>& runs) {
    // Run text is copied with its spaces, so "red |  rest" has one space from the separator and
    // one from the text.
    std::string out;
    for (const TextRun& r : runs) {
        if (!out.empty()) out += " | ";
        std::string style;
        if (r.color) style += "c=" + Hex(*r.color) + " ";
        // The percent sign keeps a relative size apart from an absolute one: "s=60%" against
        // "s=20".
        if (r.size)
            style += "s=" + std::to_string(static_cast<int>(r.size->value)) + (r.size->percent ? "% " : " ");
        if (r.bold) style += "b ";
        // Sprite 0 is a real sprite; a negative number means the run has none.
        if (r.sprite >= 0) style += "sprite=" + std::to_string(r.sprite) + " ";
        if (!style.empty()) {
            // Each style part ends in a space, so the last one is removed before the bracket
            // closes.
            style.pop_back();
            out += "[" + style + "]";
        }
        out += r.text;
    }
    return out;
}

TEST(RichText, ParsesTagsIntoStyledRuns) {
    struct Case {
        const char* input;
        const char* runs;
    };
    // A closing tag returns to the style around it, not to plain text. A percent size inside
    // another size is worked out at once: 50% in 40 gives 20, and 50% in 120% gives 60%. Bold is
    // counted by depth, so after the inner </b> the text is still bold, and neighbouring text of
    // equal style joins one run, as in "[b]xy". Tags with nothing between them leave no run, and a
    // tag left open lasts to the end.
    const std::vector<Case> cases = {
        {"", ""},
        {"plain words", "plain words"},
        {"<color=#FF0000>red</color> rest", "[c=ff0000ff]red |  rest"},
        {"<color=#00FF0080>half</color>", "[c=00ff0080]half"},
        {"<COLOR=Red>shout</Color>", "[c=ff0000ff]shout"},
        {"<color=\"#0000FF\">quoted</color>", "[c=0000ffff]quoted"},
        {"<color=red>a<color=#00FF00>b</color>c</color>d",
         "[c=ff0000ff]a | [c=00ff00ff]b | [c=ff0000ff]c | d"},
        {"<size=40>big</size>", "[s=40]big"},
        {"<size=40>a<size=50%>b</size>c</size>", "[s=40]a | [s=20]b | [s=40]c"},
        {"<size=120%>a<size=50%>b", "[s=120%]a | [s=60%]b"},
        {"<b>Win <sprite=3></b> 5", "[b]Win  | [b sprite=3] |  5"},
        {"<sprite=0><sprite=12>", "[sprite=0] | [sprite=12]"},
        {"<b><b>x</b>y</b>z", "[b]xy | z"},
        {"<color=red></color>x", "x"},
        // Unknown tags and bad values stay as typed; unmatched closing tags are dropped.
        {"<i>x</i>", "<i>x</i>"},
        {"<color=#12>x</color>", "<color=#12>x"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=>x", "<color=>x"},
        {"<color>x", "<color>x"},
        {"<size=-5>x", "<size=-5>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"<size=40px>x", "<size=40px>x"},
        {"<sprite=x>", "<sprite=x>"},
        {"<sprite=>", "<sprite=>"},
        {"<sprite=-1>", "<sprite=-1>"},
        {"</b></size>x", "x"},
        {"<color=red", "<color=red"},
        {"a < b <b>c", "a < b  | [b]c"},
        {"<<b>>", "< | [b]>"},
        {"5 > 3 <", "5 > 3 <"},
        {"\xE2\x82\xAC<b>\xC3\xBC</b>", "\xE2\x82\xAC | [b]\xC3\xBC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(RichText::Parse(c.input)), c.runs) << "input: " << c.input;
    }
}

TEST(RichText, PlainStripsTagsAndSprites) {
    // The sprite adds no characters, but the space typed after it is text, so the result starts
    // with a space.
    EXPECT_EQ(RichText::Plain("<sprite=0> <color=#FFD700>1.5K</color> <size=80%>gold</size>"), " 1.5K gold");
    EXPECT_EQ(RichText::Plain("<b>Level <color=red>3</color></b>"), "Level 3");
    EXPECT_EQ(RichText::Plain("a <unknown> b"), "a <unknown> b");
}

TEST(RichText, RunSizeResolvesAgainstTheTextSize) {
    // The three runs cover each kind of size: none takes the 36 passed in, 150% of 36 is 54, and
    // an absolute 20 ignores it.
    const auto runs = RichText::Parse("a<size=150%>b</size><size=20>c");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FLOAT_EQ(runs[0].SizeFor(36.0f), 36.0f);
    EXPECT_FLOAT_EQ(runs[1].SizeFor(36.0f), 54.0f);
    EXPECT_FLOAT_EQ(runs[2].SizeFor(36.0f), 20.0f);
}

TEST(RichText, ParseColorAcceptsHexFormsAndNames) {
    struct Case {
        const char* value;
        const char* hex;  // nullptr: rejected
    };
    // Three and four digit forms double each digit, the fourth being alpha: #F80 becomes ff8800
    // with full alpha, while #FF80 is ff, ff, 88 and alpha 00. Names ignore case.
    const std::vector<Case> cases = {
        {"#FF8000", "ff8000ff"}, {"#ff800040", "ff800040"}, {"#F80", "ff8800ff"},
        {"#F808", "ff880088"},   {"white", "ffffffff"},     {"Black", "000000ff"},
        {"#FF80", "ffff8800"},   {"#12345", nullptr},       {"#", nullptr},
        {"", nullptr},           {"teal-ish", nullptr},     {"#FF00ZZ", nullptr},
    };
    for (const Case& c : cases) {
        const auto color = RichText::ParseColor(c.value);
        if (c.hex) {
            // Fatal on purpose, since the next line dereferences the optional.
            ASSERT_TRUE(color.has_value()) << c.value;
            EXPECT_EQ(Hex(*color), c.hex) << c.value;
        } else {
            EXPECT_FALSE(color.has_value()) << c.value;
        }
    }
}

TEST(RichText, ArbitraryMarkupNeverLoopsAndOnlyEverDropsTags) {
    // Pieces of real and broken tags glued at random: every parse must end, keep no empty text run and
    // never invent characters.
    const std::vector<std::string> pieces = {"<",     ">",    "/",      "=",        "#",      "%",  "b",
                                             "color", "size", "sprite", "red",      "FF0000", "40", "0",
                                             "\"",    " ",    "x",      "\xC3\xBC", "</",     "<b>"};
    // A fixed seed and plain % instead of a distribution give the same strings with every standard
    // library, so a failing input can be reproduced.
    std::mt19937 rng(1234);
    for (int i = 0; i < 3000; ++i) {
        std::string input;
        // Gives 0 to 23 pieces, so empty input is covered too.
        const int count = static_cast<int>(rng() % 24);
        for (int k = 0; k < count; ++k) input += pieces[rng() % pieces.size()];
        std::size_t textBytes = 0;
        for (const TextRun& run : RichText::Parse(input)) {
            EXPECT_TRUE(run.sprite >= 0 || !run.text.empty()) << input;
            textBytes += run.text.size();
        }
        // Counts bytes, not characters. Both sides are equal when nothing in the input was taken
        // as a tag.
        EXPECT_LE(textBytes, input.size()) << input;
    }
}

}  // namespace
