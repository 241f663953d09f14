#include "render/text_layout.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_text.h"
#include "render/font_cache.h"
#include "render/text_painter.h"

namespace {

// Every byte is half the size wide, bold ones a little wider; lines are 1.25 sizes high.
class FixedMeasure : public render::TextMeasure {
public:
    // At 20 pixels a regular byte is 10 wide and a bold one 12. Bytes are counted, not characters,
    // so the worked numbers hold for ASCII texts.
    float Width(std::string_view s, int px, bool bold) override {
        return static_cast<float>(s.size()) * px * (bold ? 0.6f : 0.5f);
    }
    float LineHeight(int px, bool) override { return px * 1.25f; }
    float Ascent(int px, bool) override { return px * 1.0f; }
};

// The default maxWidth is too large for the short texts here to wrap. The alpha of 0.5 is there to
// show whether it survives a colour tag.
render::TextLayout Lay(std::string_view text, float px = 20.0f, float maxWidth = 1e6f,
                       float unitsToPixels = 1.0f) {
    FixedMeasure measure;
    render::TextStyle style;
    style.pixelSize = px;
    style.color = {1, 1, 1, 0.5f};
    const auto runs = engine::RichText::Parse(text);
    return render::LayOutText(runs, style, unitsToPixels, maxWidth, measure);
}

// A sprite becomes [*]. Joining the pieces hides the style boundaries, so cases can state just the
// words on each line.
std::string LineText(const render::TextLine& line) {
    std::string out;
    for (const auto& p : line.pieces) out += p.sprite >= 0 ? "[*]" : p.text;
    return out;
}

TEST(TextLayout, RunsKeepTheirStylesSideBySide) {
    const auto layout = Lay("ab<b>cd</b><color=#FF0000>e</color>");
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& pieces = layout.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].text, "ab");
    // Two regular bytes take 20, two bold ones 24 and the last one 10, which gives the offsets 20
    // and 44 and the line width 54.
    EXPECT_FLOAT_EQ(pieces[0].width, 20.0f);
    EXPECT_TRUE(pieces[1].bold);
    EXPECT_FLOAT_EQ(pieces[1].x, 20.0f);
    EXPECT_FLOAT_EQ(pieces[1].width, 24.0f);
    EXPECT_FLOAT_EQ(pieces[2].x, 44.0f);
    // The tag picks the colour and the label's alpha still applies.
    EXPECT_EQ(pieces[2].color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(layout.width, 54.0f);
    EXPECT_FLOAT_EQ(layout.height, 25.0f);
}

TEST(TextLayout, SizesAndSpritesLineUpOnOneBaseline) {
    // <size=40> is in canvas units: at 0.5 pixels per unit it is 20 pixels, the same as the base here.
    const auto scaled = Lay("a<size=40>b</size>", 20.0f, 1e6f, 0.5f);
    ASSERT_EQ(scaled.lines[0].pieces.size(), 1u);  // same style, so one piece
    const auto layout = Lay("a<size=200%>B</size><sprite=0>", 20.0f);
    const auto& pieces = layout.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].pixelSize, 40);
    // The small run drops by the difference in ascent, so baselines match.
    EXPECT_FLOAT_EQ(pieces[0].y, 20.0f);
    // Ascent equals the size in this measure, so the 40 pixel run starts at the top of the line
    // and the 20 pixel run at 40 - 20 = 20.
    EXPECT_FLOAT_EQ(pieces[1].y, 0.0f);
    EXPECT_EQ(pieces[2].sprite, 0);
    // The size tag has closed before the sprite, so its width follows the base size of 20 and not
    // 40.
    EXPECT_FLOAT_EQ(pieces[2].width, 20.0f * render::SPRITE_WIDTH_EM);
    // The tallest run sets the line height: 40 * 1.25.
    EXPECT_FLOAT_EQ(layout.lines[0].height, 50.0f);
}

// The space at a wrap is dropped, but spaces before a written line break stay, and a break at the
// very end adds no empty line. Widths add up across styles: "x bold" is 20 regular plus 48 bold,
// 68 of the 70 allowed.
TEST(TextLayout, WrapsAtSpacesAndLineBreaks) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // Each character is 10 pixels wide.
    const Case cases[] = {
        {"one two three", 1000, {"one two three"}},     {"one two three", 75, {"one two", "three"}},
        {"one two three", 30, {"one", "two", "three"}},  // a word wider than the line stays whole
        {"a\nb\n\nc", 1000, {"a", "b", "", "c"}},       {"tail   \n", 1000, {"tail   "}},
        {"x <b>bold</b> y", 70, {"x bold", "y"}},       {"pay 5 <sprite=0>", 60, {"pay 5", "[*]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto layout = Lay(c.text, 20.0f, c.maxWidth);
        std::vector<std::string> lines;
        for (const auto& line : layout.lines) lines.push_back(LineText(line));
        EXPECT_EQ(lines, c.lines);
        float height = 0.0f;
        for (const auto& line : layout.lines) {
            height += line.height;
            // A blank line has height but no pieces, so back() must not be called on it.
            if (line.pieces.empty()) continue;
            EXPECT_FLOAT_EQ(line.width, line.pieces.back().x + line.pieces.back().width);
        }
        EXPECT_FLOAT_EQ(layout.height, height);
    }
}

// Wrapping is tried at each size before shrinking further. The 19 characters of the episode title
// are 304 wide at 32 pixels and would need two lines, 80 high in a box of 60; at 30 they are 285
// and fit on one. "Congratulations" is 210 wide at 28 and 195 at 26, under its limit of 200.
TEST(TextLayout, ShrinksToFitItsBoxStepByStepDownToTheFloor) {
    struct Case {
        const char* what;
        const char* text;
        float width, height, floor;
        std::vector<std::string> lines;
        int pixelSize;
    };
    // At 40 pixels a character is 20 wide and a line 50 high; steps of 2 pixels (4 % of 40).
    const Case cases[] = {
        {"a title that would wrap onto the next line shrinks onto one",
         "Episode 1 Completed",
         300,
         60,
         10,
         {"Episode 1 Completed"},
         30},
        {"a text that fits keeps its size", "Level 30", 300, 60, 10, {"Level 30"}, 40},
        {"two lines are fine where the box holds two",
         "one two three",
         150,
         110,
         10,
         {"one two", "three"},
         40},
        {"a word wider than the box shrinks too", "Congratulations", 200, 1000, 10, {"Congratulations"}, 26},
        {"never below the floor, even when it still does not fit",
         "far too long for this",
         50,
         10,
         16,
         {"far", "too", "long", "for", "this"},
         16},
    };
    FixedMeasure measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        render::TextStyle style;
        style.pixelSize = 40.0f;
        const auto runs = engine::RichText::Parse(c.text);
        const auto layout = render::LayOutTextToFit(runs, style, 1.0f, c.width, c.height, c.floor, measure);
        std::vector<std::string> lines;
        for (const auto& line : layout.lines) lines.push_back(LineText(line));
        EXPECT_EQ(lines, c.lines);
        // Stops before lines[0] is read from an empty layout.
        ASSERT_FALSE(layout.lines.empty());
        EXPECT_EQ(layout.lines[0].pieces[0].pixelSize, c.pixelSize);
    }
}

TEST(TextLayout, ShrinkingKeepsTheSizesOfTaggedRunsInProportion) {
    // "cd" is 60 canvas units, three times the base: 60 pixels wide, so it needs a third off and more.
    FixedMeasure measure;
    render::TextStyle style;
    style.pixelSize = 20.0f;
    const auto runs = engine::RichText::Parse("ab <size=60>cd</size>");
    // The height of 1000 is never the limit here, so only the width of 40 forces the shrinking.
    const auto layout = render::LayOutTextToFit(runs, style, 1.0f, 40, 1000, 4, measure);
    ASSERT_EQ(layout.lines.size(), 2u);
    const int base = layout.lines[0].pieces[0].pixelSize;
    // At a base of 13 the tagged run is about 39 pixels and "cd" as wide, which fits in 40; at 14
    // it would be about 42.
    EXPECT_EQ(base, 13);
    // Sizes are whole pixels, so rounding may put the ratio off by one.
    EXPECT_NEAR(layout.lines[1].pieces[0].pixelSize, 3 * base, 1);
    EXPECT_LE(layout.width, 40.0f);
}

TEST(TextLayout, EmptyAndUnreadableSizesGiveNothing) {
    EXPECT_TRUE(Lay("").lines.empty());
    EXPECT_TRUE(Lay("<color=red></color>").lines.empty());
    // A size of 0.4 leaves no whole pixel to draw with.
    EXPECT_TRUE(Lay("text", 0.4f).lines.empty());
}

TEST(FontCache, MeasuresWithTheRealFontAndStretchesHugeSizes) {
    render::FontCache fonts;
    ASSERT_TRUE(fonts.Available()) << "fonts-dejavu-core is part of the build's packages";
    EXPECT_GT(fonts.Width("WWWW", 40, false), fonts.Width("iiii", 40, false));
    EXPECT_GT(fonts.Width("Bold", 40, true), fonts.Width("Bold", 40, false));
    // Glyph widths at a given size are not exactly proportional to it, hence the 5 % of slack.
    EXPECT_NEAR(fonts.Width("Hello", 80, false), 2.0f * fonts.Width("Hello", 40, false),
                fonts.Width("Hello", 40, false) * 0.05f);
    // Beyond the largest rendered size, widths keep growing in proportion.
    const int big = render::FontCache::MAX_PIXEL_SIZE * 2;
    // big / 2 is exactly the largest rendered size, so this compares a stretched width with a
    // directly measured one.
    EXPECT_NEAR(fonts.Width("Hello", big, false), 2.0f * fonts.Width("Hello", big / 2, false), 1.0f);
    EXPECT_GT(fonts.LineHeight(40, false), fonts.Ascent(40, false));
    EXPECT_EQ(fonts.Width("Hello", 1, false), 0.0f);  // too small to draw
}

TEST(FontCache, MissingFontsMeanNoTextsAndOneMessageNamingThePackage) {
    engine::LogCapture log;
    render::FontCache fonts("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
    EXPECT_FALSE(fonts.Available());
    EXPECT_EQ(fonts.Get(30, false), nullptr);
    EXPECT_EQ(fonts.Width("text", 30, true), 0.0f);

    // The null renderer is enough because the test only lays text out and never draws.
    render::TextPainter painter(nullptr, fonts);
    engine::UiText label;
    label.Text = "Play";
    // Several frames are needed to show that the messages below are not repeated with each one.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(painter.Layout(label, {0, 0, 400, 100}, 0.5f).lines.empty());
        painter.EndFrame();
    }
    // Two files are missing, yet there must be one message in all.
    EXPECT_EQ(log.Count("could not be read"), 1);
    EXPECT_EQ(log.Count(render::FONT_PACKAGE), 1);
    EXPECT_EQ(log.Count("texts are not drawn"), 2);  // the file, then the painter's first frame
}

// Regular text is requested although only the bold file exists, so a width above zero shows that
// the bold face stands in for it.
TEST(FontCache, ABoldFaceAloneStillDrawsEverything) {
    engine::LogCapture log;
    render::FontCache fonts("/nonexistent/Regular.ttf", render::DEFAULT_BOLD_FONT);
    EXPECT_TRUE(fonts.Available());
    EXPECT_GT(fonts.Width("text", 30, false), 0.0f);
    EXPECT_EQ(log.Count("using the bold face"), 1);
}

}  // namespace
