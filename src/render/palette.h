#pragma once

#include "engine/math.h"

namespace render {

// The front end's own colours: what the window shows around the canvases and the looks of controls
// whose colours the game does not set.
namespace palette {
inline constexpr engine::Color BACKGROUND{0.055f, 0.075f, 0.15f, 1.0f};  // deep blue behind everything
inline constexpr engine::Color ACCENT{0.96f, 0.67f, 0.22f, 1.0f};        // warm amber
inline constexpr engine::Color ACCENT_DEEP{0.86f, 0.40f, 0.16f, 1.0f};   // burnt orange
inline constexpr engine::Color TRACK{0.20f, 0.23f, 0.34f, 1.0f};
inline constexpr engine::Color KNOB{0.97f, 0.95f, 0.90f, 1.0f};
inline constexpr engine::Color TEXT{0.97f, 0.95f, 0.90f, 1.0f};
inline constexpr engine::Color SHADOW{0.0f, 0.0f, 0.04f, 0.30f};
inline constexpr engine::Color GEM{0.25f, 0.85f, 0.95f, 1.0f};
inline constexpr engine::Color GEM_LIGHT{0.75f, 0.98f, 1.0f, 1.0f};
inline constexpr engine::Color GOLD{0.98f, 0.78f, 0.22f, 1.0f};
inline constexpr engine::Color GOLD_DARK{0.80f, 0.52f, 0.10f, 1.0f};
inline constexpr engine::Color POTION{0.78f, 0.30f, 0.92f, 1.0f};
inline constexpr engine::Color GLASS{0.85f, 0.90f, 0.98f, 0.85f};
inline constexpr engine::Color SCROLL_THUMB{0.97f, 0.95f, 0.90f, 0.55f};  // says "there is more"
}  // namespace palette

// How a subtree is shaded: faded by its canvas groups, darkened while its button is held, greyed while
// its button cannot be used.
struct Tint {
    // How much of a text on a control that cannot be used still shows.
    static constexpr float DISABLED_TEXT_ALPHA = 0.8f;

    float alpha = 1.0f;
    bool pressed = false;
    bool disabled = false;

    // Texts keep their own colour on a disabled control, only fainter: the face already reads as
    // disabled, and a coloured text (a price in red) has something to say about why.
    Tint ForText() const {
        Tint text = *this;
        if (text.disabled) {
            text.disabled = false;
            text.alpha *= DISABLED_TEXT_ALPHA;
        }
        return text;
    }

    engine::Color Apply(engine::Color c) const {
        if (disabled) {
            const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            const float dim = grey * 0.55f + 0.18f;
            c = {dim, dim, dim * 1.04f, c.a * 0.85f};
        } else if (pressed) {
            c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
        }
        c.a *= alpha;
        return c;
    }
};

}  // namespace render
