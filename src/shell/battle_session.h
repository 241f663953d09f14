#pragma once

#include "engine/event.h"
#include "shell/game_types.h"

namespace game {

// The kind and state of the battle run, where every layer can read and hear them. The game controller
// sets and raises them and inherits them, so they are GameController::GameType and ::StateChanged too.
class BattleSession {
public:
    // The kind of the next or current run; the menu sets it before it opens the battle.
    static inline game::GameType GameType = game::GameType::Default;
    static inline engine::Event<GameState> StateChanged;
};

}  // namespace game
