#pragma once

namespace engine {
class Engine;
}

namespace game {

// Builds the battle scene: the game controller and the battle controllers it owns, with the references
// assigned, so that the game controller's Start wires them and starts the run.
void BuildGameplayScene(engine::Engine& engine);

}  // namespace game
