/*
 * Holds the scene names as constants, so callers need not repeat strings.
 */
#pragma once

namespace game {

inline constexpr const char* STARTER_SCENE = "StarterScene";
inline constexpr const char* MENU_SCENE = "MenuScene";
inline constexpr const char* GAMEPLAY_SCENE = "GameplayScene";

}  // namespace game
