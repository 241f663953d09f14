#include "battle/gameplay_scene.h"

#include "battle/camera_controller.h"
#include "battle/game_controller.h"
#include "battle/gameplay_ui.h"
#include "battle/level_controller.h"
#include "battle/physics_controller.h"
#include "battle/spawn_controller.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"

namespace game {

void BuildGameplayScene(engine::Engine& engine) {
    // The game controller comes first so its Start, which runs the wiring, is the first of the scene.
    engine::GameObject* root = engine.CreateObject("GameController");
    auto* game = root->AddComponent<GameController>();
    game->LevelController = engine.CreateObject("LevelController", root)->AddComponent<LevelController>();
    game->SpawnController = engine.CreateObject("SpawnController", root)->AddComponent<SpawnController>();
    game->WorldController = engine.CreateObject("WorldController", root)->AddComponent<WorldController>();
    game->EconomyController =
        engine.CreateObject("EconomyController", root)->AddComponent<EconomyController>();
    game->CameraController = engine.CreateObject("Main Camera")->AddComponent<CameraController>();
    game->GameplayUI = engine.CreateObject("GameplayUI")->AddComponent<GameplayUI>();
    // Steps the physics world at the game speed; nothing else does.
    engine.CreateObject("PhysicsController", root)->AddComponent<PhysicsController>();
}

}  // namespace game
