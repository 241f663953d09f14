#pragma once

#include "engine/math.h"

namespace game::popup_colors {

// The look most popups share, so that they read as one game and a change of it is made once.
inline constexpr engine::Color PANEL_COLOR{0.15f, 0.17f, 0.24f, 1.0f};
inline constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color LABEL_COLOR{0.78f, 0.81f, 0.89f, 1.0f};
inline constexpr engine::Color BUTTON_COLOR{0.27f, 0.45f, 0.68f, 1.0f};
inline constexpr engine::Color CLOSE_COLOR{0.35f, 0.38f, 0.48f, 1.0f};
inline constexpr engine::Color WARNING_COLOR{0.9f, 0.22f, 0.25f, 1.0f};
inline constexpr engine::Color INDICATOR_COLOR{0.36f, 0.55f, 0.78f, 1.0f};

}  // namespace game::popup_colors
