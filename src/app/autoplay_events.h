#pragma once

#include <string>

#include "shell/big_number.h"
#include "shell/game_types.h"

namespace engine {
class Engine;
}

namespace game {

// How one of the bot's event runs went.
struct AutoplayEventRun {
    int Number = 0;
    GameType Kind = GameType::EventDungeon;
    int Tier = 1;           // the tier played
    int LevelsCleared = 0;  // levels cleared in the run
    BigNumber Potions;      // potions the record gained by the run
    int Gems = 0;           // gems the record gained by the run
};

// The bot's way into the dungeon and boss events once its ordinary runs are played, through the screens
// a player uses: the events tab, the card of an event open today, the join popup's enter button. It only
// takes entries that cost nothing it would have to buy or watch (the free entry, tickets it owns).
class AutoplayEvents {
public:
    enum class Step {
        Working,     // pressed something, or waits for the page
        RunStarted,  // the entry was pressed: an event battle is on its way
        NoEntry,     // no event can be entered now (tab locked, none open today, no free entry or ticket)
    };

    // One look at the menu.
    Step InMenu(engine::Engine& engine);

    // "event run 1: dungeon tier 1, levels cleared 3, potions 60, gems 6"
    static std::string RunLine(const AutoplayEventRun& run);

private:
    // Presses on the way to one entry, beyond which the bot gives up: a page that never offers the
    // entry must not keep it waiting.
    static constexpr int MAX_STEPS = 40;
    int steps_ = 0;
};

}  // namespace game
