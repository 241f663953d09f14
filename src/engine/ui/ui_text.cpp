/*
 * Splits an alignment into a horizontal and a vertical sign, and gives a label's text as it reads
 * without styling tags.
 */
#include "engine/ui/ui_text.h"

#include "engine/ui/rich_text.h"

namespace engine {

int HorizontalAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            return -1;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight:
            return 1;
        // Top, Center and Bottom, the middle column.
        default:
            return 0;
    }
}

int VerticalAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            return 1;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            return -1;
        // Left, Center and Right, the middle row.
        default:
            return 0;
    }
}

std::string UiText::PlainText() const {
    // The engine:: prefix is needed because the bool member RichText hides the namespace-level
    // name inside the class.
    return RichText ? engine::RichText::Plain(Text) : Text;
}

}  // namespace engine
