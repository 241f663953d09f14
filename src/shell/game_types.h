#pragma once

#include <cstdint>

namespace game {

// The course of one battle run.
enum class GameState : std::int32_t {
    Loading = 0,
    Loaded = 1,
    LevelDataLoaded = 2,
    Playing = 3,
    Paused = 4,
    EndGame = 5
};

// The kind of run the menu asked for.
enum class GameType : std::int32_t { Default = 0, EventDungeon = 1, EventBoss = 2, Tournament = 3 };

const char* ToString(GameState state);
const char* ToString(GameType type);

}  // namespace game
