/*
 * Breaks styled text runs into lines of positioned pieces, measured in pixels. LayOutText works
 * out each run's style and feeds the runs in order to a Builder, which splits them into tokens,
 * wraps where a line would grow too wide and sets the baselines when a line ends. LayOutTextToFit
 * repeats the whole layout at smaller sizes until it fits or reaches the floor. Font metrics come
 * from the caller's TextMeasure, so nothing here touches a font directly.
 */
#include "render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

// The text is a view into the run it came from, so a token must not outlive that run.
struct Token {
    enum class Kind { Word, Space, Break } kind;
    std::string_view text;
};

// Words, runs of spaces and line breaks; UTF-8 safe because only ASCII bytes split.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\n') {
            out.push_back({Token::Kind::Break, s.substr(i, 1)});
            ++i;
            continue;
        }
        // A token takes the longest stretch of its kind: "ab  c" gives a word, one token of two
        // spaces, and a word. A tab counts as part of a word.
        const bool space = s[i] == ' ';
        std::size_t j = i;
        while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
        out.push_back({space ? Token::Kind::Space : Token::Kind::Word, s.substr(i, j - i)});
        i = j;
    }
    return out;
}

// Collects one line at a time: pieces gather in line_, and EndLine moves them into layout_. Add
// runs in reading order, then call Finish once, because it moves the result out.
class Builder {
public:
    Builder(float maxWidth, TextMeasure& measure) : maxWidth_(maxWidth), measure_(measure) {}

    void AddText(const engine::TextRun& run, const TextStyle& style) {
        for (const Token& token : Tokenize(run.text)) {
            switch (token.kind) {
                case Token::Kind::Break:
                    EndLine(style);
                    break;
                // Spaces at the start of the text and after a line break are dropped in the same
                // way.
                case Token::Kind::Space:
                    if (LineEmpty()) break;  // a wrapped line does not start with the space it broke at
                    Append(token.text, style);
                    break;
                case Token::Kind::Word:
                    // The half pixel absorbs rounding: at width 200 and x_ 150, a word of 50.4
                    // stays and one of 50.6 wraps. On an empty line even a word that is too wide
                    // is placed, since wrapping would gain it nothing.
                    if (!LineEmpty() && x_ + Measure(token.text, style, true) > maxWidth_ + 0.5f) {
                        // Must come before EndLine, which takes the line's width from its last
                        // piece; a trailing space would shift centred and right-aligned lines.
                        TrimTrailingSpace();
                        EndLine(style);
                    }
                    Append(token.text, style);
                    break;
            }
        }
    }

    void AddSprite(int sprite, const TextStyle& style) {
        const float width = style.pixelSize * SPRITE_WIDTH_EM;
        if (!LineEmpty() && x_ + width > maxWidth_ + 0.5f) {
            TrimTrailingSpace();
            EndLine(style);
        }
        TextPiece piece;
        piece.sprite = sprite;
        piece.pixelSize = static_cast<int>(style.pixelSize);
        piece.color = style.color;
        piece.x = x_;
        piece.width = width;
        piece.height = measure_.LineHeight(piece.pixelSize, style.bold);
        x_ += width;
        line_.pieces.push_back(std::move(piece));
        // Text after a sprite has to start a new piece, as it cannot be joined to this one.
        open_ = false;
        lastStyle_ = style;
    }

    TextLayout Finish() {
        if (!line_.pieces.empty()) EndLine(lastStyle_);
        // Empty lines at the end are removed along with their height, while those between lines of
        // text stay.
        while (!layout_.lines.empty() && layout_.lines.back().pieces.empty()) {
            layout_.height -= layout_.lines.back().height;
            layout_.lines.pop_back();
        }
        return std::move(layout_);
    }

private:
    bool LineEmpty() const { return line_.pieces.empty(); }

    // The width `text` adds to the open piece when it continues it, so kerning across the join counts.
    float Measure(std::string_view text, const TextStyle& style, bool continuing) {
        const int px = static_cast<int>(style.pixelSize);
        if (continuing && open_ && SameStyle(style)) {
            // If "Hi " is 30 wide and "Hi there" is 95, the word adds 65, whatever it measures
            // alone.
            const TextPiece& p = line_.pieces.back();
            return measure_.Width(p.text + std::string(text), px, style.bold) - p.width;
        }
        return measure_.Width(text, px, style.bold);
    }

    // Needs at least one piece on the line, so callers test open_ first.
    bool SameStyle(const TextStyle& s) const {
        const TextPiece& p = line_.pieces.back();
        return p.pixelSize == static_cast<int>(s.pixelSize) && p.bold == s.bold && p.color == s.color;
    }

    void Append(std::string_view text, const TextStyle& style) {
        const int px = static_cast<int>(style.pixelSize);
        if (!(open_ && SameStyle(style))) {
            TextPiece piece;
            piece.pixelSize = px;
            piece.bold = style.bold;
            piece.color = style.color;
            piece.x = x_;
            piece.height = measure_.LineHeight(px, style.bold);
            line_.pieces.push_back(std::move(piece));
            open_ = true;
        }
        TextPiece& p = line_.pieces.back();
        p.text += text;
        // The whole piece is measured again instead of adding up parts, so the width matches what
        // is drawn as a single string.
        p.width = measure_.Width(p.text, px, style.bold);
        x_ = p.x + p.width;
        lastStyle_ = style;
    }

    void TrimTrailingSpace() {
        while (!line_.pieces.empty()) {
            TextPiece& p = line_.pieces.back();
            if (p.sprite >= 0) return;
            const std::size_t end = p.text.find_last_not_of(' ');
            // A piece of nothing but spaces goes entirely, and the search moves on to the piece
            // before it, which may have another style.
            if (end == std::string::npos) {
                line_.pieces.pop_back();
                continue;
            }
            if (end + 1 < p.text.size()) {
                p.text.resize(end + 1);
                p.width = measure_.Width(p.text, p.pixelSize, p.bold);
            }
            return;
        }
    }

    // Works in two passes, because a piece can only be placed once the line's largest ascent is
    // known. With ascents of 32 and 16, the smaller piece gets y = 16. A sprite counts 80 percent
    // of its height as ascent.
    void EndLine(const TextStyle& style) {
        // Baselines line up: each piece drops by the difference between the line's ascent and its own.
        float ascent = 0.0f, descent = 0.0f;
        for (const TextPiece& p : line_.pieces) {
            const float a = p.sprite >= 0 ? p.height * 0.8f : measure_.Ascent(p.pixelSize, p.bold);
            ascent = std::max(ascent, a);
            descent = std::max(descent, p.height - a);
        }
        if (line_.pieces.empty()) {
            // An empty line keeps the height of the style it was typed in.
            const int px = static_cast<int>(style.pixelSize);
            ascent = measure_.Ascent(px, style.bold);
            descent = measure_.LineHeight(px, style.bold) - ascent;
        }
        for (TextPiece& p : line_.pieces) {
            const float a = p.sprite >= 0 ? p.height * 0.8f : measure_.Ascent(p.pixelSize, p.bold);
            p.y = ascent - a;
        }
        line_.height = ascent + descent;
        line_.width = line_.pieces.empty() ? 0.0f : line_.pieces.back().x + line_.pieces.back().width;
        layout_.width = std::max(layout_.width, line_.width);
        layout_.height += line_.height;
        layout_.lines.push_back(std::move(line_));
        // A moved-from line has no guaranteed content, so it is reset before the next one starts.
        line_ = {};
        x_ = 0.0f;
        open_ = false;
    }

    float maxWidth_;
    TextMeasure& measure_;
    TextLayout layout_;
    TextLine line_;
    TextStyle lastStyle_;
    // Right edge of the line so far in pixels, where the next piece starts.
    float x_ = 0.0f;
    bool open_ = false;  // the last piece is text and may be continued
};

}  // namespace

TextLayout LayOutText(std::span<const engine::TextRun> runs, const TextStyle& base, float unitsToPixels,
                      float maxWidth, TextMeasure& measure) {
    Builder builder(maxWidth, measure);
    // Back to canvas units, the unit SizeFor's result is scaled from: 36 pixels at 2 pixels per
    // unit are 18 units.
    const float baseUnits = unitsToPixels > 0.0f ? base.pixelSize / unitsToPixels : base.pixelSize;
    for (const engine::TextRun& run : runs) {
        // Each run starts again from the base, so one run's tags do not leak into the next.
        TextStyle style = base;
        if (run.size)
            style.pixelSize = std::round(run.SizeFor(baseUnits) * unitsToPixels);
        else
            style.pixelSize = std::round(base.pixelSize);
        // A tag picks the colour; the label's own alpha still fades it, as it fades the rest.
        if (run.color) style.color = run.color->WithAlpha(run.color->a * base.color.a);
        style.bold = base.bold || run.bold;
        // A run this small is left out together with any line breaks in it.
        if (style.pixelSize < 1.0f) continue;
        if (run.sprite >= 0)
            builder.AddSprite(run.sprite, style);
        else
            builder.AddText(run, style);
    }
    return builder.Finish();
}

TextLayout LayOutTextToFit(std::span<const engine::TextRun> runs, const TextStyle& base, float unitsToPixels,
                           float maxWidth, float maxHeight, float minPixelSize, TextMeasure& measure) {
    auto fits = [&](const TextLayout& layout) {
        return layout.width <= maxWidth + 0.5f && layout.height <= maxHeight + 0.5f;
    };
    TextLayout layout = LayOutText(runs, base, unitsToPixels, maxWidth, measure);
    // Taking the smaller of the two keeps a base size already under the minimum from being
    // enlarged.
    const float floor = std::min(std::round(minPixelSize), std::round(base.pixelSize));
    const float step = std::max(1.0f, std::round(base.pixelSize * SHRINK_STEP));
    // The size + step test allows one last try at the floor itself: base 100 with floor 50 steps
    // by 4 down to 52, then 48 is raised to 50 and the loop ends.
    for (float size = std::round(base.pixelSize) - step; !fits(layout) && size + step > floor; size -= step) {
        // Shrinking the pixels per unit with the size scales the absolute <size> tags in step.
        const float pixelSize = std::max(size, floor);
        TextStyle smaller = base;
        smaller.pixelSize = pixelSize;
        // Both factors shrink by the same ratio, so the base size in canvas units stays as it was.
        // Lines are broken afresh each time, since smaller text may wrap elsewhere.
        layout = LayOutText(runs, smaller, unitsToPixels * pixelSize / base.pixelSize, maxWidth, measure);
    }
    return layout;
}

}  // namespace render
