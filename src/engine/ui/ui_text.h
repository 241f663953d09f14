#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// Where the text sits inside its rectangle.
enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

// -1 left, 0 centre, 1 right.
int HorizontalAlign(TextAlignment alignment);
// -1 bottom, 0 middle, 1 top.
int VerticalAlign(TextAlignment alignment);

// A label filling the object's UiRect. With RichText on, the renderer reads styling tags in Text
// (see RichText); with it off, tags are shown as typed (player-entered names). With ShrinkToFit the
// renderer draws it smaller, step by step down to MinFontSize, until its lines fit the rectangle;
// otherwise it wraps at the rectangle's width and may overflow its height.
class UiText : public Component {
public:
    std::string Text;  // UTF-8
    float FontSize = 36.0f;
    bool ShrinkToFit = false;
    float MinFontSize = 24.0f;  // canvas units; a text whose FontSize is already smaller keeps it
    engine::Color Color{};
    TextAlignment Alignment = TextAlignment::Center;
    bool RichText = true;
    bool RaycastTarget = false;
    bool Bold = false;
    // The picture an inline <sprite=0> stands for in this text (an asset name such as "text_crown");
    // empty: the renderer's default pictures by index.
    std::string InlineSprite;

    // What a reader sees: tags stripped when RichText is on.
    std::string PlainText() const;
};

}  // namespace engine
