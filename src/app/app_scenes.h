#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// Registers the game's three scenes with the engine.
void RegisterScenes(engine::Engine& engine);

// The scenes' builders, also used directly by tests.
void BuildStarterScene(engine::Engine& engine);
void BuildMenuScene(engine::Engine& engine);

// The persistent registry with its app-wide controllers, as the starter scene creates it.
engine::GameObject* CreateControllerRegistry(engine::Engine& engine);

}  // namespace game
