/*
 * Changes the player record one member at a time and says, through a SaveMode, how far each change
 * has to be carried. Plain values are assigned to currentUser and followed by Commit, while
 * strings, lists, tables and pass claims go through Assign, which is given the mode directly.
 * Currency setters raise their event last; SetIsTrackingAllowed raises its event before the
 * commit. Arguments are taken as finished values, without a range check at this point, and
 * IncreaseSessionCount alone works from the value already stored.
 */
#include "profile/user_controller.h"

namespace game {

// Currencies: the change event follows the store, so a handler that reads the record sees the new value.
void UserController::SetGem(int gem) {
    // The argument is the new balance, not a difference: to spend 20 of 100 gems the caller passes
    // 80. The event carries no amount, so handlers have to read it from the record.
    currentUser.Gem = gem;
    Commit(SaveMode::StoreAndFlush);
    GemChanged.Raise();
}
void UserController::SetCrown(BigNumber crown) {
    // ReadUserJson puts a negative crown amount, or one at the largest exponent, back to its
    // default on the next load, so callers should keep the balance at zero or above.
    currentUser.Crown = crown;
    Commit(SaveMode::StoreAndFlush);
    CrownChanged.Raise();
}
void UserController::SetPotion(BigNumber potion) {
    // Potions are held to the same limits as crowns when the record is read back.
    currentUser.Potion = potion;
    Commit(SaveMode::StoreAndFlush);
    PotionChanged.Raise();
}
void UserController::SetTicket(int count) {
    currentUser.Ticket = count;
    Commit(SaveMode::StoreAndFlush);
    TicketChanged.Raise();
}
// Gold changes with every kill: stored, and on disk with the next write.
void UserController::SetGold(int gold) {
    // Unlike the other currency events, GoldUpdated hands the new amount to its handlers, so they
    // need not read the record.
    currentUser.Gold = gold;
    Commit(SaveMode::Store);
    GoldUpdated.Raise(gold);
}

// Progress.
void UserController::SetLevel(int level) {
    currentUser.Level = level;
    Commit(SaveMode::StoreAndFlush);
}
// Loading accepts 1 to 1000 and otherwise restores the default. This value is also the upper limit
// for CurrentEpisode, so when lowering it, lower the current episode first.
void UserController::SetHighestEpisode(int episode) {
    currentUser.HighestEpisode = episode;
    Commit(SaveMode::StoreAndFlush);
}
// Must not exceed HighestEpisode, or the next load resets it. Each setter commits by itself, so
// order matters: to move from episode 3 to a newly reached 4, call SetHighestEpisode(4) first. In
// the reverse order, a record written between the two calls holds 4 against a limit of 3.
void UserController::SetCurrentEpisode(int episode) {
    currentUser.CurrentEpisode = episode;
    Commit(SaveMode::StoreAndFlush);
}
// Takes the complete list, not one episode's entry: to change a single level, copy the list, edit
// the copy and pass it whole.
void UserController::SetEpisodeHighestLevels(const std::vector<std::int32_t>& levels) {
    Assign(currentUser.EpisodeHighestLevels, levels, SaveMode::StoreAndFlush);
}
// These counts are stored on the device but are not among the synchronised pairs, so applying a
// cloud copy leaves them as they are.
void UserController::SetEpisodeAttemptCounts(const std::vector<std::int32_t>& counts) {
    Assign(currentUser.EpisodeAttemptCounts, counts, SaveMode::StoreAndFlush);
}
void UserController::SetHighestTier(int tier) {
    currentUser.HighestTier = tier;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetCurrentTier(int tier) {
    currentUser.CurrentTier = tier;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetTierHighestLevels(const std::vector<std::int32_t>& levels) {
    Assign(currentUser.TierHighestLevels, levels, SaveMode::StoreAndFlush);
}
void UserController::SetTierAttemptCounts(const std::vector<std::int32_t>& counts) {
    Assign(currentUser.TierAttemptCounts, counts, SaveMode::StoreAndFlush);
}
void UserController::SetRunCount(int count) {
    currentUser.RunCount = count;
    Commit(SaveMode::StoreAndFlush);
}
// Dungeon and boss events.
void UserController::SetEventDungeonLevel(int level) {
    currentUser.EventDungeonLevel = level;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetEventBossLevel(int level) {
    currentUser.EventBossLevel = level;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetHighestEventDungeonTier(int tier) {
    currentUser.HighestEventDungeonTier = tier;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetHighestEventBossTier(int tier) {
    currentUser.HighestEventBossTier = tier;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetCurrentEventBossTier(int tier) {
    currentUser.CurrentEventBossTier = tier;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetCurrentEventDungeonTier(int tier) {
    currentUser.CurrentEventDungeonTier = tier;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetHighestEventDungeonLevels(const std::vector<std::int32_t>& levels) {
    Assign(currentUser.HighestEventDungeonLevels, levels, SaveMode::StoreAndFlush);
}
void UserController::SetHighestEventBossLevels(const std::vector<std::int32_t>& levels) {
    Assign(currentUser.HighestEventBossLevels, levels, SaveMode::StoreAndFlush);
}
void UserController::SetLastJoinedEventBossId(const std::string& id) {
    Assign(currentUser.LastJoinedEventBossId, id, SaveMode::StoreAndFlush);
}
void UserController::SetLastJoinedEventDungeonId(const std::string& id) {
    Assign(currentUser.LastJoinedEventDungeonId, id, SaveMode::StoreAndFlush);
}
void UserController::SetEventBossFreeJoin(bool free) {
    currentUser.HasEventBossFreeJoin = free;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetEventDungeonFreeJoin(bool free) {
    currentUser.HasEventDungeonFreeJoin = free;
    Commit(SaveMode::StoreAndFlush);
}
// Uses Store where the boss and dungeon free joins use StoreAndFlush, so this setter does not
// itself ask for the flush.
void UserController::SetTournamentFreeJoin(bool free) {
    currentUser.HasTournamentFreeJoin = free;
    Commit(SaveMode::Store);
}
// Tournament.
void UserController::SetTournamentId(const std::string& id) {
    Assign(currentUser.TournamentId, id, SaveMode::StoreAndFlush);
}
void UserController::SetTournamentLeague(int league) {
    currentUser.TournamentLeague = league;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetTournamentWave(int wave) {
    currentUser.TournamentWave = wave;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetHighestTournamentWave(int wave) {
    currentUser.HighestTournamentWave = wave;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetTournamentFinishTime(int unixSeconds) {
    currentUser.TournamentFinishTime = unixSeconds;
    Commit(SaveMode::StoreAndFlush);
}
// Cards, workshop, potions.
void UserController::SetCardCounts(const StringIntDictionary& counts) {
    Assign(currentUser.CardCountDictionary, counts, SaveMode::StoreAndFlush);
}
void UserController::SetSelectedCards(const std::vector<std::string>& cards) {
    Assign(currentUser.SelectedCardList, cards, SaveMode::StoreAndFlush);
}
void UserController::SetUnlockedSlotCount(int count) {
    currentUser.UnlockedSlotCount = count;
    Commit(SaveMode::StoreAndFlush);
}
// Writes WorkshopLevelDictionary; the member's name, not the setter's, is the key to look for in
// the stored text and in the sync pairs.
void UserController::SetWorkshopUpgradeDataLevels(const StringIntDictionary& levels) {
    Assign(currentUser.WorkshopLevelDictionary, levels, SaveMode::StoreAndFlush);
}
void UserController::SetUnlockedWorkshopUpgradeGroups(const std::vector<std::string>& groups) {
    Assign(currentUser.UnlockedWorkshopGroups, groups, SaveMode::StoreAndFlush);
}
void UserController::SetPotionUpgradeLevelsDictionary(const StringIntDictionary& levels) {
    Assign(currentUser.PotionUpgradeLevelsDictionary, levels, SaveMode::StoreAndFlush);
}
// Daily tasks.
void UserController::SetDailyTasks(const std::vector<std::int32_t>& tasks) {
    Assign(currentUser.DailyTasks, tasks, SaveMode::StoreAndFlush);
}
void UserController::SetDailyTaskProgresses(const std::vector<DailyTaskProgressData>& progresses) {
    Assign(currentUser.DailyTaskProgresses, progresses, SaveMode::StoreAndFlush);
}
void UserController::SetDailyTaskStartTime(int unixSeconds) {
    currentUser.DailyTaskStartTime = unixSeconds;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetFinishedDailyTaskCount(int count) {
    currentUser.FinishedDailyTaskCount = count;
    Commit(SaveMode::StoreAndFlush);
}
// Battle pass.
void UserController::SetDefaultPassClaims(const BattlePassModel& claims) {
    Assign(currentUser.DefaultPassClaims, claims, SaveMode::StoreAndFlush);
}
void UserController::SetBattlePassClaims(const BattlePassModel& claims) {
    Assign(currentUser.BattlePassClaims, claims, SaveMode::StoreAndFlush);
}
void UserController::SetGoldBattlePassBought(bool bought) {
    currentUser.IsGoldBattlePassBought = bought;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetDiamondBattlePassBought(bool bought) {
    currentUser.IsDiamondBattlePassBought = bought;
    Commit(SaveMode::StoreAndFlush);
}
// Store flags.
void UserController::SetStarterPackBought(bool bought) {
    currentUser.IsStarterPackBought = bought;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetEpicPackBought(bool bought) {
    currentUser.IsEpicPackBought = bought;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetRemoveAdsBought(bool bought) {
    currentUser.IsRemoveAdsBought = bought;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetGameSpeedBought(bool bought) {
    currentUser.IsGameSpeedBought = bought;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetGameSpeedX3Bought(bool bought) {
    currentUser.IsGameSpeedX3Bought = bought;
    Commit(SaveMode::StoreAndFlush);
}
// Unlocks.
void UserController::SetTournamentUnlocked(bool unlocked) {
    currentUser.IsTournamentUnlocked = unlocked;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetDungeonEventUnlocked(bool unlocked) {
    currentUser.IsDungeonEventUnlocked = unlocked;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetBossEventUnlocked(bool unlocked) {
    currentUser.IsBossEventUnlocked = unlocked;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetCardsPageUnlocked(bool unlocked) {
    currentUser.IsCardPageUnlocked = unlocked;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetWorkshopPageUnlocked(bool unlocked) {
    currentUser.IsWorkshopPageUnlocked = unlocked;
    Commit(SaveMode::StoreAndFlush);
}
// Tutorials.
void UserController::SetWorkshopTutorialCompleted(bool completed) {
    currentUser.IsWorkshopTutorialCompleted = completed;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetCardTutorialCompleted(bool completed) {
    currentUser.IsCardTutorialCompleted = completed;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetEventsTutorialCompleted(bool completed) {
    currentUser.IsEventsTutorialCompleted = completed;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetUnitTutorialCompleted(bool completed) {
    currentUser.IsUnitTutorialCompleted = completed;
    Commit(SaveMode::StoreAndFlush);
}
// Timers.
void UserController::SetCrownMultiplierRemainingTime(int seconds) {
    currentUser.CrownMultiplierRemainingTime = seconds;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetDailyFreeGemClaimTime(int unixSeconds) {
    currentUser.DailyFreeGemClaimTime = unixSeconds;
    Commit(SaveMode::StoreAndFlush);
}
// The sync pairs include this member, so ApplySyncUser overwrites it with the copy's time. A time
// meant to last has to be set after the copy is applied.
void UserController::SetLastSyncedTime(int unixSeconds) {
    currentUser.LastSyncedTime = unixSeconds;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetSessionEndTime(int unixSeconds) {
    currentUser.SessionEndTime = unixSeconds;
    Commit(SaveMode::StoreAndFlush);
}
// Asks for a store without a flush, unlike the crown multiplier's timer above.
void UserController::SetGameSpeedRemainingTime(int seconds) {
    currentUser.GameSpeedRemainingTime = seconds;
    Commit(SaveMode::Store);
}
// Commit receives Memory, so this call does not request a store. The count is still one of the
// members WriteUserText puts out, so it goes along the next time the record is written.
void UserController::SetRewardedGemWatchCount(int count) {
    currentUser.RewardedGemWatchCount = count;
    Commit(SaveMode::Memory);
}
void UserController::SetRegisterTime(int unixSeconds) {
    currentUser.RegisterTime = unixSeconds;
    Commit(SaveMode::Memory);
}
// Rating prompt.
void UserController::SetRateUsEpisode1Requested(bool requested) {
    currentUser.IsRateUsEpisode1Requested = requested;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetRateUsEpisode2Requested(bool requested) {
    currentUser.IsRateUsEpisode2Requested = requested;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetRateUsLevel15Requested(bool requested) {
    currentUser.IsRateUsLevel15Requested = requested;
    Commit(SaveMode::StoreAndFlush);
}
// Kept apart from the three request flags: those are flushed at once, this one is only stored.
void UserController::SetRateUsSubmitted(bool submitted) {
    currentUser.IsRateUsSubmitted = submitted;
    Commit(SaveMode::Store);
}
// Account.
void UserController::SetUserId(const std::string& id) {
    Assign(currentUser.UserId, id, SaveMode::StoreAndFlush);
}
void UserController::SetAuthId(const std::string& id) {
    Assign(currentUser.AuthId, id, SaveMode::StoreAndFlush);
}
void UserController::SetEmail(const std::string& email) {
    Assign(currentUser.Email, email, SaveMode::StoreAndFlush);
}
void UserController::SetNickname(const std::string& nickname) {
    Assign(currentUser.Nickname, nickname, SaveMode::StoreAndFlush);
}
void UserController::SetSelectedBadgeIndex(int index) {
    currentUser.SelectedBadgeIndex = index;
    Commit(SaveMode::StoreAndFlush);
}
// The version is not part of the sync pairs, so applying a cloud copy leaves the old number in
// place and the new one has to be recorded separately.
void UserController::SetSyncVersion(int version) {
    currentUser.SyncVersion = version;
    Commit(SaveMode::StoreAndFlush);
}
// Only the name itself is flushed by its setter; this flag is committed with Memory and depends on
// a later storing commit to be written.
void UserController::SetIsNicknameSet(bool set) {
    currentUser.IsNicknameSet = set;
    Commit(SaveMode::Memory);
}
// Analytics counters.
void UserController::SetInterstitialCount(int count) {
    currentUser.InterstitialCount = count;
    Commit(SaveMode::Memory);
}
void UserController::SetRewardedCount(int count) {
    currentUser.RewardedCount = count;
    Commit(SaveMode::Memory);
}
// Expects the running total: after 1.50 and a further 0.50, the caller passes 2.00.
void UserController::SetTotalRevenue(double revenue) {
    currentUser.TotalRevenue = revenue;
    Commit(SaveMode::Memory);
}
void UserController::SetIAPRevenue(double revenue) {
    currentUser.IAPRevenue = revenue;
    Commit(SaveMode::Memory);
}
void UserController::SetIsPayingUser(bool paying) {
    currentUser.IsPayingUser = paying;
    Commit(SaveMode::Memory);
}
void UserController::SetAdRevenue(double revenue) {
    currentUser.AdRevenue = revenue;
    Commit(SaveMode::Store);
}
// Privacy.
void UserController::SetHasConsentIOS14(bool consent) {
    currentUser.HasConsentIOS14 = consent;
    Commit(SaveMode::StoreAndFlush);
}
// Whoever waits for the permission acts on it before the record is written.
void UserController::SetIsTrackingAllowed(bool allowed) {
    currentUser.IsTrackingAllowed = allowed;
    // The member is already set when handlers run, so they can read it. Refusal raises nothing,
    // and a repeated true raises the event again because the old value is not compared.
    if (allowed) TrackingAllowed.Raise();
    Commit(SaveMode::Store);
}
// Settings and the rest.
void UserController::SetFXEnabled(bool enabled) {
    currentUser.IsFxEnabled = enabled;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetRemoteConfigFetchedInFirstSession(bool fetched) {
    currentUser.IsRemoteConfigFetchedInFirstSession = fetched;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetRemoteConfigCached(bool cached) {
    currentUser.IsRemoteConfigCached = cached;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetUserInGame(bool inGame) {
    currentUser.IsUserInGame = inGame;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetRetentionDay(int day) {
    currentUser.RetentionDay = day;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetLastDiscountIndex(int index) {
    currentUser.LastDiscountIndex = index;
    Commit(SaveMode::StoreAndFlush);
}
void UserController::SetLastDiscountDate(const std::string& date) {
    Assign(currentUser.LastDiscountDate, date, SaveMode::StoreAndFlush);
}
// Committed with Memory, unlike the discount index and date. Calling this before
// SetLastDiscountIndex lets that setter's flush take the new day along.
void UserController::SetDiscountDay(int day) {
    currentUser.DiscountDay = day;
    Commit(SaveMode::Memory);
}
// Sessions.
void UserController::IncreaseSessionCount() {
    // Builds on the stored count, so 4 becomes 5 and a second call makes it 6: call it once per
    // session. Raising the number before the commit is what puts the new count into the write.
    ++currentUser.SessionCount;
    Commit(SaveMode::StoreAndFlush);
}

}  // namespace game
