#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "profile/battle_pass_model.h"
#include "profile/daily_task_progress_data.h"
#include "profile/sync_dto.h"
#include "profile/user.h"
#include "profile/user_dictionary.h"
#include "profile/user_save.h"
#include "shell/big_number.h"

namespace game {

// Owns the one live player record and is the only way to read or change it: a getter and a setter per
// member. Each setter then does one of three things, chosen by how much losing the change would hurt:
//   store and request a disk write (most members),
//   store only (members that change often, like gold: they reach the disk with the next write),
//   change memory only (counters that ride along with the next store of anything else).
// The disk write itself is throttled to one per second of game time, in Update.
//
// Lists and tables are handed out live: change the returned container, then pass it to its setter.
class UserController : public engine::Component {
public:
    static constexpr const char* USER_KEY = UserSave::USER_KEY;
    static constexpr const char* USER_HASH_KEY = UserSave::USER_HASH_KEY;
    // Least game time between two disk writes of the record.
    static constexpr double FLUSH_INTERVAL = 1.0;

    // Raised after the new value is stored.
    static inline engine::Event<> GemChanged;
    static inline engine::Event<> CrownChanged;
    static inline engine::Event<> PotionChanged;
    static inline engine::Event<> TicketChanged;
    static inline engine::Event<int> GoldUpdated;
    // Raised before the new value is stored, and only when tracking becomes allowed.
    static inline engine::Event<> TrackingAllowed;
    static void ResetStatics();

    // Session flags, never stored.
    bool IsNicknameRequestedCurrentSession = false;
    bool IsLastPlayedLevelFailed = false;
    bool IsRateUsRequestedCurrentSession = false;
    bool IsPlayedGameInSession = false;
    std::string ProfilePicture;  // sprite of the player's picture, empty for none

    // The flush throttle.
    void Update() override;

    // Once at start-up, before anything reads the record: load, repair, first-session step. Saves nothing.
    void InitUser();
    void GetUserFromLocalData();
    // Gives older records one TierHighestLevels entry per tier.
    void InitializeUserData();
    // Stores text and hash; with forceSave also asks for a disk write (at most one per second).
    void SaveCurrentUser(bool forceSave = false);
    // Writes the store to disk now.
    void ForceSaveCurrentUser();
    // A new default record with a guest name, written to disk at once (after logging out).
    void ResetUser();
    // The record as the backend sync sends it.
    UserDictionary GetUserDictionary() const;
    // Takes over the cloud copy of a sync answer; an unreadable copy changes nothing.
    void SetUserJSON(const SyncResponseDTO& responseDTO);

    // "Guest" and four digits, never starting with 0.
    static std::string GetRandomNickname();
    // Fifteen digits, never starting with 0.
    static std::string GetRandomUserId();

    const User& CurrentUser() const { return currentUser; }
    // A disk write was asked for and has not happened yet.
    bool IsFlushPending() const { return shouldSave; }

    // Currencies.
    int GetGem() const { return currentUser.Gem; }
    void SetGem(int gem);
    BigNumber GetCrown() const { return currentUser.Crown; }
    void SetCrown(BigNumber crown);
    BigNumber GetPotion() const { return currentUser.Potion; }
    void SetPotion(BigNumber potion);
    int GetTicket() const { return currentUser.Ticket; }
    void SetTicket(int count);
    int GetGold() const { return currentUser.Gold; }
    void SetGold(int gold);

    // Progress.
    int GetLevel() const { return currentUser.Level; }
    void SetLevel(int level);
    int GetHighestEpisode() const { return currentUser.HighestEpisode; }
    void SetHighestEpisode(int episode);
    int GetCurrentEpisode() const { return currentUser.CurrentEpisode; }
    void SetCurrentEpisode(int episode);
    std::vector<std::int32_t>& GetEpisodeHighestLevels() { return currentUser.EpisodeHighestLevels; }
    void SetEpisodeHighestLevels(const std::vector<std::int32_t>& levels);
    std::vector<std::int32_t>& GetEpisodeAttemptCounts() { return currentUser.EpisodeAttemptCounts; }
    void SetEpisodeAttemptCounts(const std::vector<std::int32_t>& counts);
    int GetHighestTier() const { return currentUser.HighestTier; }
    void SetHighestTier(int tier);
    int GetCurrentTier() const { return currentUser.CurrentTier; }
    void SetCurrentTier(int tier);
    std::vector<std::int32_t>& GetTierHighestLevels() { return currentUser.TierHighestLevels; }
    void SetTierHighestLevels(const std::vector<std::int32_t>& levels);
    std::vector<std::int32_t>& GetTierAttemptCounts() { return currentUser.TierAttemptCounts; }
    void SetTierAttemptCounts(const std::vector<std::int32_t>& counts);
    int GetRunCount() const { return currentUser.RunCount; }
    void SetRunCount(int count);

    // Dungeon and boss events.
    int GetEventDungeonLevel() const { return currentUser.EventDungeonLevel; }
    void SetEventDungeonLevel(int level);
    int GetEventBossLevel() const { return currentUser.EventBossLevel; }
    void SetEventBossLevel(int level);
    int GetHighestEventDungeonTier() const { return currentUser.HighestEventDungeonTier; }
    void SetHighestEventDungeonTier(int tier);
    int GetHighestEventBossTier() const { return currentUser.HighestEventBossTier; }
    void SetHighestEventBossTier(int tier);
    int GetCurrentEventBossTier() const { return currentUser.CurrentEventBossTier; }
    void SetCurrentEventBossTier(int tier);
    int GetCurrentEventDungeonTier() const { return currentUser.CurrentEventDungeonTier; }
    void SetCurrentEventDungeonTier(int tier);
    std::vector<std::int32_t>& GetHighestEventDungeonLevels() {
        return currentUser.HighestEventDungeonLevels;
    }
    void SetHighestEventDungeonLevels(const std::vector<std::int32_t>& levels);
    std::vector<std::int32_t>& GetHighestEventBossLevels() { return currentUser.HighestEventBossLevels; }
    void SetHighestEventBossLevels(const std::vector<std::int32_t>& levels);
    const std::string& GetLastJoinedEventBossId() const { return currentUser.LastJoinedEventBossId; }
    void SetLastJoinedEventBossId(const std::string& id);
    const std::string& GetLastJoinedEventDungeonId() const { return currentUser.LastJoinedEventDungeonId; }
    void SetLastJoinedEventDungeonId(const std::string& id);
    bool HasEventBossFreeJoin() const { return currentUser.HasEventBossFreeJoin; }
    void SetEventBossFreeJoin(bool free);
    bool HasEventDungeonFreeJoin() const { return currentUser.HasEventDungeonFreeJoin; }
    void SetEventDungeonFreeJoin(bool free);
    bool HasTournamentFreeJoin() const { return currentUser.HasTournamentFreeJoin; }
    void SetTournamentFreeJoin(bool free);

    // Tournament.
    const std::string& GetTournamentId() const { return currentUser.TournamentId; }
    void SetTournamentId(const std::string& id);
    int GetTournamentLeague() const { return currentUser.TournamentLeague; }
    void SetTournamentLeague(int league);
    int GetTournamentWave() const { return currentUser.TournamentWave; }
    void SetTournamentWave(int wave);
    int GetHighestTournamentWave() const { return currentUser.HighestTournamentWave; }
    void SetHighestTournamentWave(int wave);
    int GetTournamentFinishTime() const { return currentUser.TournamentFinishTime; }
    void SetTournamentFinishTime(int unixSeconds);

    // Cards, workshop, potions.
    StringIntDictionary& GetCardCounts() { return currentUser.CardCountDictionary; }
    void SetCardCounts(const StringIntDictionary& counts);
    std::vector<std::string>& GetSelectedCards() { return currentUser.SelectedCardList; }
    void SetSelectedCards(const std::vector<std::string>& cards);
    int GetUnlockedSlotCount() const { return currentUser.UnlockedSlotCount; }
    void SetUnlockedSlotCount(int count);
    StringIntDictionary& GetWorkshopUpgradeDataLevels() { return currentUser.WorkshopLevelDictionary; }
    void SetWorkshopUpgradeDataLevels(const StringIntDictionary& levels);
    std::vector<std::string>& GetUnlockedWorkshopUpgradeGroups() {
        return currentUser.UnlockedWorkshopGroups;
    }
    void SetUnlockedWorkshopUpgradeGroups(const std::vector<std::string>& groups);
    StringIntDictionary& GetPotionUpgradeLevelsDictionary() {
        return currentUser.PotionUpgradeLevelsDictionary;
    }
    void SetPotionUpgradeLevelsDictionary(const StringIntDictionary& levels);

    // Daily tasks.
    std::vector<std::int32_t>& GetDailyTasks() { return currentUser.DailyTasks; }
    void SetDailyTasks(const std::vector<std::int32_t>& tasks);
    std::vector<DailyTaskProgressData>& GetDailyTaskProgresses() { return currentUser.DailyTaskProgresses; }
    void SetDailyTaskProgresses(const std::vector<DailyTaskProgressData>& progresses);
    int GetDailyTaskStartTime() const { return currentUser.DailyTaskStartTime; }
    void SetDailyTaskStartTime(int unixSeconds);
    int GetFinishedDailyTaskCount() const { return currentUser.FinishedDailyTaskCount; }
    void SetFinishedDailyTaskCount(int count);

    // Battle pass.
    BattlePassModel& GetDefaultPassClaims() { return currentUser.DefaultPassClaims; }
    void SetDefaultPassClaims(const BattlePassModel& claims);
    BattlePassModel& GetBattlePassClaims() { return currentUser.BattlePassClaims; }
    void SetBattlePassClaims(const BattlePassModel& claims);
    bool IsGoldBattlePassBought() const { return currentUser.IsGoldBattlePassBought; }
    void SetGoldBattlePassBought(bool bought);
    bool IsDiamondBattlePassBought() const { return currentUser.IsDiamondBattlePassBought; }
    void SetDiamondBattlePassBought(bool bought);

    // Store flags.
    bool IsStarterPackBought() const { return currentUser.IsStarterPackBought; }
    void SetStarterPackBought(bool bought);
    bool IsEpicPackBought() const { return currentUser.IsEpicPackBought; }
    void SetEpicPackBought(bool bought);
    bool IsRemoveAdsBought() const { return currentUser.IsRemoveAdsBought; }
    void SetRemoveAdsBought(bool bought);
    bool IsGameSpeedBought() const { return currentUser.IsGameSpeedBought; }
    void SetGameSpeedBought(bool bought);
    bool IsGameSpeedX3Bought() const { return currentUser.IsGameSpeedX3Bought; }
    void SetGameSpeedX3Bought(bool bought);

    // Unlocks.
    bool IsTournamentUnlocked() const { return currentUser.IsTournamentUnlocked; }
    void SetTournamentUnlocked(bool unlocked);
    bool IsDungeonEventUnlocked() const { return currentUser.IsDungeonEventUnlocked; }
    void SetDungeonEventUnlocked(bool unlocked);
    bool IsBossEventUnlocked() const { return currentUser.IsBossEventUnlocked; }
    void SetBossEventUnlocked(bool unlocked);
    bool IsCardsPageUnlocked() const { return currentUser.IsCardPageUnlocked; }
    void SetCardsPageUnlocked(bool unlocked);
    bool IsWorkshopPageUnlocked() const { return currentUser.IsWorkshopPageUnlocked; }
    void SetWorkshopPageUnlocked(bool unlocked);

    // Tutorials.
    bool IsWorkshopTutorialCompleted() const { return currentUser.IsWorkshopTutorialCompleted; }
    void SetWorkshopTutorialCompleted(bool completed);
    bool IsCardTutorialCompleted() const { return currentUser.IsCardTutorialCompleted; }
    void SetCardTutorialCompleted(bool completed);
    bool IsEventsTutorialCompleted() const { return currentUser.IsEventsTutorialCompleted; }
    void SetEventsTutorialCompleted(bool completed);
    bool IsUnitTutorialCompleted() const { return currentUser.IsUnitTutorialCompleted; }
    void SetUnitTutorialCompleted(bool completed);

    // Timers.
    int GetCrownMultiplierRemainingTime() const { return currentUser.CrownMultiplierRemainingTime; }
    void SetCrownMultiplierRemainingTime(int seconds);
    int GetDailyFreeGemClaimTime() const { return currentUser.DailyFreeGemClaimTime; }
    void SetDailyFreeGemClaimTime(int unixSeconds);
    int GetLastSyncedTime() const { return currentUser.LastSyncedTime; }
    void SetLastSyncedTime(int unixSeconds);
    int GetSessionEndTime() const { return currentUser.SessionEndTime; }
    void SetSessionEndTime(int unixSeconds);
    int GetGameSpeedRemainingTime() const { return currentUser.GameSpeedRemainingTime; }
    void SetGameSpeedRemainingTime(int seconds);
    int GetRewardedGemWatchCount() const { return currentUser.RewardedGemWatchCount; }
    void SetRewardedGemWatchCount(int count);
    int GetRegisterTime() const { return currentUser.RegisterTime; }
    void SetRegisterTime(int unixSeconds);

    // Rating prompt.
    bool IsRateUsEpisode1Requested() const { return currentUser.IsRateUsEpisode1Requested; }
    void SetRateUsEpisode1Requested(bool requested);
    bool IsRateUsEpisode2Requested() const { return currentUser.IsRateUsEpisode2Requested; }
    void SetRateUsEpisode2Requested(bool requested);
    bool IsRateUsLevel15Requested() const { return currentUser.IsRateUsLevel15Requested; }
    void SetRateUsLevel15Requested(bool requested);
    bool IsRateUsSubmitted() const { return currentUser.IsRateUsSubmitted; }
    void SetRateUsSubmitted(bool submitted);

    // Account.
    const std::string& GetUserId() const { return currentUser.UserId; }
    void SetUserId(const std::string& id);
    const std::string& GetAuthId() const { return currentUser.AuthId; }
    void SetAuthId(const std::string& id);
    const std::string& GetEmail() const { return currentUser.Email; }
    void SetEmail(const std::string& email);
    const std::string& GetNickname() const { return currentUser.Nickname; }
    void SetNickname(const std::string& nickname);
    int GetSelectedBadgeIndex() const { return currentUser.SelectedBadgeIndex; }
    void SetSelectedBadgeIndex(int index);
    int GetSyncVersion() const { return currentUser.SyncVersion; }
    void SetSyncVersion(int version);
    bool IsNicknameSet() const { return currentUser.IsNicknameSet; }
    void SetIsNicknameSet(bool set);

    // Analytics counters.
    int GetInterstitialCount() const { return currentUser.InterstitialCount; }
    void SetInterstitialCount(int count);
    int GetRewardedCount() const { return currentUser.RewardedCount; }
    void SetRewardedCount(int count);
    double GetTotalRevenue() const { return currentUser.TotalRevenue; }
    void SetTotalRevenue(double revenue);
    double GetIAPRevenue() const { return currentUser.IAPRevenue; }
    void SetIAPRevenue(double revenue);
    bool IsPayingUser() const { return currentUser.IsPayingUser; }
    void SetIsPayingUser(bool paying);
    double GetAdRevenue() const { return currentUser.AdRevenue; }
    void SetAdRevenue(double revenue);

    // Privacy.
    bool HasConsentIOS14() const { return currentUser.HasConsentIOS14; }
    void SetHasConsentIOS14(bool consent);
    bool IsTrackingAllowed() const { return currentUser.IsTrackingAllowed; }
    void SetIsTrackingAllowed(bool allowed);

    // Settings and the rest.
    bool IsFXEnabled() const { return currentUser.IsFxEnabled; }
    void SetFXEnabled(bool enabled);
    bool GetRemoteConfigFetchedInFirstSession() const {
        return currentUser.IsRemoteConfigFetchedInFirstSession;
    }
    void SetRemoteConfigFetchedInFirstSession(bool fetched);
    bool IsRemoteConfigCached() const { return currentUser.IsRemoteConfigCached; }
    void SetRemoteConfigCached(bool cached);
    bool IsUserInGame() const { return currentUser.IsUserInGame; }
    void SetUserInGame(bool inGame);
    int GetRetentionDay() const { return currentUser.RetentionDay; }
    void SetRetentionDay(int day);
    int GetLastDiscountIndex() const { return currentUser.LastDiscountIndex; }
    void SetLastDiscountIndex(int index);
    const std::string& GetLastDiscountDate() const { return currentUser.LastDiscountDate; }
    void SetLastDiscountDate(const std::string& date);
    int GetDiscountDay() const { return currentUser.DiscountDay; }
    void SetDiscountDay(int day);

    // Sessions and derived facts.
    int GetSessionCount() const { return currentUser.SessionCount; }
    void IncreaseSessionCount();
    bool IsFirstSession() const { return currentUser.IsFirstSession; }
    int GetFirstOpenVersion() const { return currentUser.FirstOpenVersion; }
    bool IsUserRegistered() const { return !currentUser.UserId.empty(); }
    bool IsUserLoggedIn() const { return !currentUser.AuthId.empty(); }
    // Registered less than a day (a week) ago. A RegisterTime of 0 never counts.
    bool IsWithinDay0() const;
    bool IsWithinDay7() const;
    bool IsHaveConnection() const;

private:
    enum class SaveMode { StoreAndFlush, Store, Memory };
    void Commit(SaveMode mode);
    template <class T>
    void Assign(T& member, const T& value, SaveMode mode) {
        // Callers usually pass back the live container they were handed: nothing to copy then.
        if (&member != &value) member = value;
        Commit(mode);
    }
    bool IsWithin(std::int64_t seconds) const;

    User currentUser;
    bool loaded = false;  // nothing is stored before the record was loaded, so it cannot be overwritten
    bool shouldSave = false;
    double lastSaveTime = -1.0;
};

}  // namespace game
