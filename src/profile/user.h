/*
 * Holds the player record as one plain value, whose member defaults together form a fresh record.
 * UserController owns the live copy: it replaces it with what UserSave::Load returns at start-up,
 * assigns User{} to reset it, and stores it after changes. Nothing here checks ranges or saves
 * anything. A sync exchanges part of the record through SyncUserResponseDTO, whose defaults differ
 * for several members of the same name.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "profile/battle_pass_model.h"
#include "profile/daily_task_progress_data.h"
#include "shell/big_number.h"

namespace game {

// Name-to-level and name-to-count tables of the record. Enumerated (and stored) in key order.
using StringIntDictionary = std::map<std::string, std::int32_t>;

// Everything the game keeps about the player between runs. The members are the stored form: the JSON
// object lists them in this order under these names. Times are Unix seconds, -1 for "never".
struct User {
    // The build version a fresh record starts with; the same value as ConfigController::VERSION.
    static constexpr std::int32_t FIRST_OPEN_VERSION = 30;

    // Empty means not registered, which is what IsUserRegistered tests.
    std::string UserId;
    // Empty means not logged in. It has no counterpart in the sync DTO.
    std::string AuthId;
    std::string Nickname;
    std::string Email;
    std::int32_t Gold = 0;
    // While this is 0, InitUser treats the start as the first session and sets the version, the
    // flag and a guest nickname.
    std::int32_t SessionCount = 0;
    std::int32_t Level = 1;
    // SetUserJSON takes this from the sync answer itself, not from the userData text.
    std::int32_t SyncVersion = 1;
    bool IsFirstSession = false;
    std::int32_t FirstOpenVersion = FIRST_OPEN_VERSION;
    bool IsRateUsSubmitted = false;
    double AdRevenue = 0.0;
    bool IsTrackingAllowed = false;
    bool HasConsentIOS14 = true;
    // IsWithin excludes only 0 explicitly. The default -1 also counts as long ago, since the
    // current time plus one exceeds a week's 604800 seconds.
    std::int32_t RegisterTime = -1;
    bool IsUserInGame = false;
    // The sync DTO defaults to 0 here, so a key absent from the cloud copy does not read as
    // "never".
    std::int32_t LastSyncedTime = -1;
    std::int32_t InterstitialCount = 0;
    std::int32_t RewardedCount = 0;
    double TotalRevenue = 0.0;
    double IAPRevenue = 0.0;
    bool IsPayingUser = false;
    std::int32_t SessionEndTime = -1;
    bool IsRemoteConfigFetchedInFirstSession = false;
    std::int32_t Gem = 0;
    bool IsRemoteConfigCached = false;
    bool IsStarterPackBought = false;
    bool IsEpicPackBought = false;
    bool IsRemoveAdsBought = false;
    bool IsGameSpeedBought = false;
    bool IsGameSpeedX3Bought = false;
    // Sent as CrownMantissa and CrownExponent; Potion is split the same way.
    BigNumber Crown;
    StringIntDictionary WorkshopLevelDictionary;
    std::vector<std::string> UnlockedWorkshopGroups;
    std::int32_t RunCount = 0;
    StringIntDictionary CardCountDictionary;
    // A fresh record holds one "None" entry, whereas the sync DTO's list starts empty.
    std::vector<std::string> SelectedCardList{"None"};
    std::int32_t UnlockedSlotCount = 1;
    std::int32_t HighestEpisode = 1;
    std::int32_t CurrentEpisode = 1;
    std::vector<std::int32_t> EpisodeHighestLevels{1};
    std::vector<std::int32_t> EpisodeAttemptCounts{0};
    std::int32_t GameSpeedRemainingTime = 0;
    bool IsRateUsEpisode2Requested = false;
    bool IsRateUsLevel15Requested = false;
    bool IsRateUsEpisode1Requested = false;
    std::int32_t RewardedGemWatchCount = 0;
    std::int32_t DailyFreeGemClaimTime = -1;
    bool IsWorkshopTutorialCompleted = false;
    bool IsCardTutorialCompleted = false;
    bool IsUnitTutorialCompleted = false;
    bool IsEventsTutorialCompleted = false;
    std::int32_t DailyTaskStartTime = -1;
    std::int32_t FinishedDailyTaskCount = 0;
    std::vector<std::int32_t> DailyTasks;  // DailyTask values
    std::vector<DailyTaskProgressData> DailyTaskProgresses;
    std::int32_t Ticket = 0;
    std::int32_t EventDungeonLevel = 0;
    std::int32_t EventBossLevel = 0;
    bool HasEventBossFreeJoin = false;
    bool HasEventDungeonFreeJoin = false;
    bool HasTournamentFreeJoin = true;
    std::string LastJoinedEventBossId;
    std::string LastJoinedEventDungeonId;
    std::int32_t HighestEventBossTier = 1;
    std::int32_t HighestEventDungeonTier = 1;
    std::int32_t CurrentEventBossTier = 1;
    std::int32_t CurrentEventDungeonTier = 1;
    std::vector<std::int32_t> HighestEventDungeonLevels{0};
    std::vector<std::int32_t> HighestEventBossLevels{0};
    BigNumber Potion;
    StringIntDictionary PotionUpgradeLevelsDictionary;
    std::string TournamentId;
    std::int32_t TournamentLeague = 0;
    std::int32_t TournamentWave = 1;
    std::int32_t HighestTournamentWave = 0;
    std::int32_t TournamentFinishTime = -1;
    bool IsNicknameSet = false;
    std::int32_t HighestTier = 1;
    std::int32_t CurrentTier = 1;
    // InitializeUserData appends zeros up to BATTLE_PASS_TIER_COUNT, so {5,3} becomes {5,3,0,...};
    // a longer list is left alone.
    std::vector<std::int32_t> TierHighestLevels{0};  // padded to one entry per tier when loaded
    // InitializeUserData does not pad this list, so it can be shorter than TierHighestLevels;
    // check its size before indexing by tier.
    std::vector<std::int32_t> TierAttemptCounts{1};
    BattlePassModel DefaultPassClaims;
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
    std::int32_t RetentionDay = 0;
    std::int32_t DiscountDay = 0;
    // The sync DTO also starts at -1, so an absent key cannot be mistaken for index 0.
    std::int32_t LastDiscountIndex = -1;
    std::string LastDiscountDate;
    std::int32_t SelectedBadgeIndex = -1;

    // Compares member by member, so a new member joins in by itself. Doubles must match exactly,
    // and a NaN makes a record unequal even to itself.
    bool operator==(const User&) const = default;
};

}  // namespace game
