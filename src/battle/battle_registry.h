#pragma once

#include "engine/math.h"

namespace engine {
class Engine;
class GameObject;
class UiImage;
}  // namespace engine

namespace game {

// Canvas layers: battle and menus below, popups above them, the scene fade above everything.
inline constexpr int POPUP_CANVAS_ORDER = 100;
inline constexpr int FADE_CANVAS_ORDER = 1000;

// The persistent registry with the app-wide controllers a battle uses and the popups it opens: what the
// starter scene creates, less the menu's own popups, which the app adds.
engine::GameObject* CreateBattleRegistry(engine::Engine& engine);

// A canvas under `parent` (the scene's root when null), stretched over the screen.
engine::GameObject* CreateCanvas(engine::Engine& engine, const char* name, int sortingOrder,
                                 engine::GameObject* parent = nullptr);
// A full-screen image under `parent` in `color`.
engine::UiImage* CreateFullScreenImage(engine::Engine& engine, const char* name, engine::GameObject* parent,
                                       engine::Color color);

}  // namespace game
