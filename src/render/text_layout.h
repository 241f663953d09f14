#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui/rich_text.h"

namespace render {

// What the layout needs to know about a font, in pixels.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float Width(std::string_view utf8, int pixelSize, bool bold) = 0;
    virtual float LineHeight(int pixelSize, bool bold) = 0;
    virtual float Ascent(int pixelSize, bool bold) = 0;
};

// One stretch drawn in one style on one line, or an inline sprite (then `text` is empty). Positions
// are pixels from the line's left edge and the line's top.
struct TextPiece {
    std::string text;
    int sprite = -1;
    int pixelSize = 0;
    bool bold = false;
    engine::Color color{};
    float x = 0.0f;
    float y = 0.0f;  // top of the piece inside its line, so baselines line up
    float width = 0.0f;
    float height = 0.0f;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0.0f;
    float height = 0.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;  // of the widest line
    float height = 0.0f;
};

// The base style of a label, in pixels.
struct TextStyle {
    float pixelSize = 36.0f;
    engine::Color color{};
    bool bold = false;
};

// Inline sprites are a little wider than a capital letter.
inline constexpr float SPRITE_WIDTH_EM = 1.05f;

// Breaks runs into lines: at line breaks, and at spaces where a line would grow past `maxWidth`
// (a word longer than the width stays whole). `unitsToPixels` turns the absolute sizes of <size> tags
// (canvas units) into pixels, as the base size already is.
TextLayout LayOutText(std::span<const engine::TextRun> runs, const TextStyle& base, float unitsToPixels,
                      float maxWidth, TextMeasure& measure);

// Each shrinking step takes this share of the base size off, and at least a pixel.
inline constexpr float SHRINK_STEP = 0.04f;

// Lays out as LayOutText does, but shrinks the whole text (the base size and every <size> in it) step by
// step until its lines fit `maxWidth` x `maxHeight` pixels, and never below `minPixelSize`: at the
// floor the text is laid out there even when it still does not fit. Whole words are never broken.
TextLayout LayOutTextToFit(std::span<const engine::TextRun> runs, const TextStyle& base, float unitsToPixels,
                           float maxWidth, float maxHeight, float minPixelSize, TextMeasure& measure);

}  // namespace render
