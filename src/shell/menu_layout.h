#pragma once

namespace game {

// The menu's frame on its 1080x1920 canvas: the top bar (currencies and title) and the bottom tab bar
// cover these bands of every page, so the pages lay their content out between them.
inline constexpr float MENU_CANVAS_WIDTH = 1080.0f;
inline constexpr float MENU_CANVAS_HEIGHT = 1920.0f;
inline constexpr float MENU_TOP_BAR_HEIGHT = 240.0f;
inline constexpr float MENU_TAB_BAR_HEIGHT = 200.0f;

}  // namespace game
