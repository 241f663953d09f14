#pragma once

#include "battle/level_controller.h"
#include "battle/level_layouts.h"
#include "battle/spawn_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"

namespace units_test {

// The least battle units fight in: an economy, an empty first level on the field, and a spawner that
// knows them, so targeting finds the level's enemies and the spawner's home units.
struct EmptyLevel {
    game::EconomyController* economy = nullptr;
    game::LevelController* levelController = nullptr;
    game::SpawnController* spawner = nullptr;

    static EmptyLevel Create(engine::Engine& engine) {
        EmptyLevel level;
        level.economy = engine.CreateObject("economy")->AddComponent<game::EconomyController>();
        game::LevelLayouts::Register("Levels/Level1", game::LevelLayouts::MakeLayout("Level1"));
        level.levelController = engine.CreateObject("levels")->AddComponent<game::LevelController>();
        level.levelController->LoadLevel();
        level.spawner = engine.CreateObject("spawner")->AddComponent<game::SpawnController>();
        level.spawner->Init(nullptr, nullptr, level.levelController, level.economy, nullptr);
        return level;
    }
};

}  // namespace units_test
