#pragma once

namespace engine {
class Engine;
}

namespace game {

// Builds the tabbed menu: the five pages, the top bar, the tab bar and the scene's controller. Every
// element a player presses or reads has a stable name (see menu_scene.cpp) for tests and the bot.
void BuildMenuScene(engine::Engine& engine);

}  // namespace game
