#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/big_number.h"

namespace game {

// The player record, members in stored order. It holds the members the game uses so far; the rest of
// the record joins it as the features that own them land.
struct User {
    std::string UserId;
    std::string Nickname;
    std::int32_t Gold = 0;
    std::int32_t SessionCount = 0;
    std::int32_t Level = 1;
    bool IsFirstSession = false;
    std::int32_t FirstOpenVersion = 30;
    bool IsRateUsSubmitted = false;
    bool IsUserInGame = false;
    std::int32_t Gem = 0;
    BigNumber Crown;
    std::int32_t RunCount = 0;
    std::int32_t HighestEpisode = 1;
    std::int32_t CurrentEpisode = 1;
    std::int32_t EventDungeonLevel = 0;
    std::int32_t EventBossLevel = 0;
    std::int32_t HighestEventBossTier = 1;
    std::int32_t HighestEventDungeonTier = 1;
    std::vector<std::int32_t> HighestEventDungeonLevels{0};
    std::vector<std::int32_t> HighestEventBossLevels{0};
    BigNumber Potion;
    std::int32_t TournamentWave = 1;
    std::int32_t HighestTournamentWave = 0;
    std::int32_t TournamentFinishTime = -1;
};

}  // namespace game
