/*
 * Gives the run's states and kinds as text for output; the results are string literals, so callers
 * never free them.
 */
#include "shell/game_types.h"

namespace game {

const char* ToString(GameState state) {
    switch (state) {
        case GameState::Loading:
            return "Loading";
        case GameState::Loaded:
            return "Loaded";
        case GameState::LevelDataLoaded:
            return "LevelDataLoaded";
        case GameState::Playing:
            return "Playing";
        case GameState::Paused:
            return "Paused";
        case GameState::EndGame:
            return "EndGame";
    }
    // Reached only by a number outside the enumerators, such as 6 cast to GameState.
    return "Unknown";
}

const char* ToString(GameType type) {
    switch (type) {
        case GameType::Default:
            return "Default";
        case GameType::EventDungeon:
            return "EventDungeon";
        case GameType::EventBoss:
            return "EventBoss";
        case GameType::Tournament:
            return "Tournament";
    }
    // The same fallback for kinds, for example a GameType made from 4.
    return "Unknown";
}

}  // namespace game
