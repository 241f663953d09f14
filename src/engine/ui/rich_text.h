#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

// A font size from a <size> tag: absolute, or a percentage of the text's own size.
struct TextSize {
    float value = 0.0f;
    bool percent = false;
    bool operator==(const TextSize&) const = default;
};

// A stretch of text drawn in one style, or one inline sprite (then `text` is empty).
struct TextRun {
    std::string text;
    std::optional<engine::Color> color;  // none: the text's own colour
    std::optional<TextSize> size;        // none: the text's own size
    bool bold = false;
    int sprite = -1;

    float SizeFor(float baseSize) const;
    bool operator==(const TextRun&) const = default;
};

// The rich-text tags the game writes: <sprite=N>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>,
// </color>, <size=40>, <size=120%>, </size>, <b>, </b>. Colour and size tags nest; a percentage inside
// another size tag is a percentage of that size. Anything else in angle brackets, and any tag with a
// bad value, is shown as typed. A closing tag with nothing open is dropped.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text);
    // The text without tags; sprites become nothing.
    static std::string Plain(std::string_view text);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name such as "red".
    static std::optional<engine::Color> ParseColor(std::string_view value);
};

}  // namespace engine
