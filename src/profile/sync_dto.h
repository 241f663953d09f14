#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/battle_pass_model.h"
#include "profile/user.h"

namespace game {

// Members every backend function answers with.
struct FunctionsResponseDTO {
    bool success = false;
    std::string message;
    std::int32_t serverTime = 0;
};

// The answer to a sync: 200 accepted, 201 a different cloud copy exists (then userData holds it).
struct SyncResponseDTO : FunctionsResponseDTO {
    std::int32_t responseCode = 0;
    std::int32_t syncVersion = 0;
    std::string userData;  // JSON text of the cloud copy, in the user dictionary's form
};

// The cloud copy of the player record, read from SyncResponseDTO::userData. One member per key of the
// user dictionary under the same name, then the members the backend adds. A member absent from the text
// keeps the default below, which is not always the player record's default (HighestEpisode is 0 here).
struct SyncUserResponseDTO {
    std::string UserId;
    std::string Nickname;
    std::int32_t Gold = 0;
    std::int32_t SessionCount = 0;
    std::int32_t Level = 0;
    bool IsFirstSession = false;
    std::int32_t FirstOpenVersion = 0;
    bool IsRateUsSubmitted = false;
    std::int32_t LastSyncedTime = 0;
    std::int32_t Gem = 0;
    bool IsStarterPackBought = false;
    bool IsEpicPackBought = false;
    bool IsRemoveAdsBought = false;
    bool IsGameSpeedBought = false;
    bool IsGameSpeedX3Bought = false;
    double CrownMantissa = 0.0;
    std::int64_t CrownExponent = 0;  // may arrive as a fractional number: truncated toward zero
    StringIntDictionary WorkshopLevelDictionary;
    std::vector<std::string> UnlockedWorkshopGroups;
    std::int32_t RunCount = 0;
    StringIntDictionary CardCountDictionary;
    std::vector<std::string> SelectedCardList;
    std::int32_t UnlockedSlotCount = 0;
    std::int32_t HighestEpisode = 0;
    std::int32_t CurrentEpisode = 0;
    std::vector<std::int32_t> EpisodeHighestLevels;
    std::int32_t GameSpeedRemainingTime = 0;
    bool IsRateUsEpisode2Requested = false;
    bool IsRateUsLevel15Requested = false;
    bool IsRateUsEpisode1Requested = false;
    std::int32_t RewardedGemWatchCount = 0;
    std::int32_t DailyFreeGemClaimTime = 0;
    bool IsWorkshopTutorialCompleted = false;
    bool IsCardTutorialCompleted = false;
    bool IsUnitTutorialCompleted = false;
    bool IsEventsTutorialCompleted = false;
    std::int32_t Ticket = 0;
    std::int32_t EventDungeonLevel = 0;
    std::int32_t EventBossLevel = 0;
    bool HasEventBossFreeJoin = false;
    bool HasEventDungeonFreeJoin = false;
    std::string LastJoinedEventBossId;
    std::string LastJoinedEventDungeonId;
    std::int32_t HighestEventBossTier = 0;
    std::int32_t HighestEventDungeonTier = 0;
    std::int32_t CurrentEventBossTier = 0;
    std::int32_t CurrentEventDungeonTier = 0;
    std::vector<std::int32_t> HighestEventDungeonLevels;
    std::vector<std::int32_t> HighestEventBossLevels;
    double PotionMantissa = 0.0;
    std::int64_t PotionExponent = 0;
    StringIntDictionary PotionUpgradeLevelsDictionary;
    std::string TournamentId;
    std::int32_t TournamentLeague = 0;
    bool HasTournamentFreeJoin = false;
    std::int32_t TournamentWave = 0;
    std::int32_t HighestTournamentWave = 0;
    bool IsNicknameSet = false;
    std::int32_t TournamentFinishTime = 0;
    std::int32_t RegisterTime = 0;
    std::int32_t HighestTier = 1;
    std::int32_t CurrentTier = 1;
    std::vector<std::int32_t> TierHighestLevels{0};
    std::vector<std::int32_t> TierAttemptCounts{1};
    BattlePassModel DefaultPassClaims;  // fixed size: "nothing sent" is every tier unclaimed
    BattlePassModel BattlePassClaims;
    bool IsGoldBattlePassBought = false;
    bool IsDiamondBattlePassBought = false;
    bool IsTournamentUnlocked = false;
    bool IsDungeonEventUnlocked = false;
    bool IsBossEventUnlocked = false;
    bool IsCardPageUnlocked = false;
    bool IsWorkshopPageUnlocked = false;
    std::int32_t CrownMultiplierRemainingTime = 0;
    bool IsFxEnabled = true;
    std::int32_t DiscountDay = 0;
    std::int32_t LastDiscountIndex = -1;
    std::string LastDiscountDate;
    std::int32_t SelectedBadgeIndex = -1;

    // Sent by the backend beside the dictionary's keys. Only RetentionDay is taken over by a sync; the
    // device keeps its own attempts and daily tasks.
    std::vector<std::int32_t> EpisodeAttemptCounts;
    std::int32_t RetentionDay = 0;
    std::int32_t DailyTaskStartTime = 0;
    std::int32_t FinishedDailyTaskCount = 0;
    std::int32_t DailyTasks = 0;
    std::int32_t DailyTaskProgresses = 0;

    bool operator==(const SyncUserResponseDTO&) const = default;
};

// Reads userData. Tables are plain objects (name to number); a member of the wrong type keeps its
// default with one log line. nullopt when the text is not a JSON object. Never throws.
std::optional<SyncUserResponseDTO> ReadSyncUserResponse(std::string_view userData);

// The dictionary's JSON form: the members up to SelectedBadgeIndex, in order, tables as plain objects.
nlohmann::ordered_json WriteUserDictionaryJson(const SyncUserResponseDTO& dto);

}  // namespace game
