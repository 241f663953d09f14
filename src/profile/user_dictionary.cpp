/*
 * Copies the synchronised part of a player record to and from the record a sync carries. One list
 * of member pairs, VisitSyncedPairs, serves both directions: ToSyncUser and ApplySyncUser differ
 * in the lambda they hand it, which decides the side that is written. Crowns and potions are
 * handled after the list in both, because each is one number in the player record and two in the
 * sync record. BuildUserDictionary goes one step further and turns the outgoing copy into JSON.
 */
#include "profile/user_dictionary.h"

namespace game {
namespace {

// Calls pair(recordMember, syncMember) for every member a sync carries both ways, crowns and potions
// aside (they change form on the way).
template <class Rec, class Dto, class Pair>
void VisitSyncedPairs(Rec& user, Dto& dto, Pair&& pair) {
    // Each pair is assigned one way by ToSyncUser and the other way by ApplySyncUser, so both
    // members must accept the other's type. The pairs don't depend on each other, so their order
    // has no effect on the result. A member left out here is neither sent nor overwritten.
    pair(user.UserId, dto.UserId);
    pair(user.Nickname, dto.Nickname);
    pair(user.Gold, dto.Gold);
    pair(user.SessionCount, dto.SessionCount);
    pair(user.Level, dto.Level);
    pair(user.IsFirstSession, dto.IsFirstSession);
    pair(user.FirstOpenVersion, dto.FirstOpenVersion);
    pair(user.IsRateUsSubmitted, dto.IsRateUsSubmitted);
    pair(user.LastSyncedTime, dto.LastSyncedTime);
    pair(user.Gem, dto.Gem);
    pair(user.IsStarterPackBought, dto.IsStarterPackBought);
    pair(user.IsEpicPackBought, dto.IsEpicPackBought);
    pair(user.IsRemoveAdsBought, dto.IsRemoveAdsBought);
    pair(user.IsGameSpeedBought, dto.IsGameSpeedBought);
    pair(user.IsGameSpeedX3Bought, dto.IsGameSpeedX3Bought);
    pair(user.WorkshopLevelDictionary, dto.WorkshopLevelDictionary);
    pair(user.UnlockedWorkshopGroups, dto.UnlockedWorkshopGroups);
    pair(user.RunCount, dto.RunCount);
    pair(user.CardCountDictionary, dto.CardCountDictionary);
    pair(user.SelectedCardList, dto.SelectedCardList);
    pair(user.UnlockedSlotCount, dto.UnlockedSlotCount);
    pair(user.HighestEpisode, dto.HighestEpisode);
    pair(user.CurrentEpisode, dto.CurrentEpisode);
    pair(user.EpisodeHighestLevels, dto.EpisodeHighestLevels);
    pair(user.GameSpeedRemainingTime, dto.GameSpeedRemainingTime);
    pair(user.IsRateUsEpisode2Requested, dto.IsRateUsEpisode2Requested);
    pair(user.IsRateUsLevel15Requested, dto.IsRateUsLevel15Requested);
    pair(user.IsRateUsEpisode1Requested, dto.IsRateUsEpisode1Requested);
    pair(user.RewardedGemWatchCount, dto.RewardedGemWatchCount);
    pair(user.DailyFreeGemClaimTime, dto.DailyFreeGemClaimTime);
    pair(user.IsWorkshopTutorialCompleted, dto.IsWorkshopTutorialCompleted);
    pair(user.IsCardTutorialCompleted, dto.IsCardTutorialCompleted);
    pair(user.IsUnitTutorialCompleted, dto.IsUnitTutorialCompleted);
    pair(user.IsEventsTutorialCompleted, dto.IsEventsTutorialCompleted);
    pair(user.Ticket, dto.Ticket);
    pair(user.EventDungeonLevel, dto.EventDungeonLevel);
    pair(user.EventBossLevel, dto.EventBossLevel);
    pair(user.HasEventBossFreeJoin, dto.HasEventBossFreeJoin);
    pair(user.HasEventDungeonFreeJoin, dto.HasEventDungeonFreeJoin);
    pair(user.LastJoinedEventBossId, dto.LastJoinedEventBossId);
    pair(user.LastJoinedEventDungeonId, dto.LastJoinedEventDungeonId);
    pair(user.HighestEventBossTier, dto.HighestEventBossTier);
    pair(user.HighestEventDungeonTier, dto.HighestEventDungeonTier);
    pair(user.CurrentEventBossTier, dto.CurrentEventBossTier);
    pair(user.CurrentEventDungeonTier, dto.CurrentEventDungeonTier);
    pair(user.HighestEventDungeonLevels, dto.HighestEventDungeonLevels);
    pair(user.HighestEventBossLevels, dto.HighestEventBossLevels);
    pair(user.PotionUpgradeLevelsDictionary, dto.PotionUpgradeLevelsDictionary);
    pair(user.TournamentId, dto.TournamentId);
    pair(user.TournamentLeague, dto.TournamentLeague);
    pair(user.HasTournamentFreeJoin, dto.HasTournamentFreeJoin);
    pair(user.TournamentWave, dto.TournamentWave);
    pair(user.HighestTournamentWave, dto.HighestTournamentWave);
    pair(user.IsNicknameSet, dto.IsNicknameSet);
    pair(user.TournamentFinishTime, dto.TournamentFinishTime);
    pair(user.RegisterTime, dto.RegisterTime);
    pair(user.HighestTier, dto.HighestTier);
    pair(user.CurrentTier, dto.CurrentTier);
    pair(user.TierHighestLevels, dto.TierHighestLevels);
    // Attempts per tier travel with the sync, while EpisodeAttemptCounts has no pair in this list
    // and so remains the device's own.
    pair(user.TierAttemptCounts, dto.TierAttemptCounts);
    pair(user.DefaultPassClaims, dto.DefaultPassClaims);
    pair(user.BattlePassClaims, dto.BattlePassClaims);
    pair(user.IsGoldBattlePassBought, dto.IsGoldBattlePassBought);
    pair(user.IsDiamondBattlePassBought, dto.IsDiamondBattlePassBought);
    pair(user.IsTournamentUnlocked, dto.IsTournamentUnlocked);
    pair(user.IsDungeonEventUnlocked, dto.IsDungeonEventUnlocked);
    pair(user.IsBossEventUnlocked, dto.IsBossEventUnlocked);
    pair(user.IsCardPageUnlocked, dto.IsCardPageUnlocked);
    pair(user.IsWorkshopPageUnlocked, dto.IsWorkshopPageUnlocked);
    pair(user.CrownMultiplierRemainingTime, dto.CrownMultiplierRemainingTime);
    pair(user.IsFxEnabled, dto.IsFxEnabled);
    pair(user.DiscountDay, dto.DiscountDay);
    pair(user.LastDiscountIndex, dto.LastDiscountIndex);
    pair(user.LastDiscountDate, dto.LastDiscountDate);
    pair(user.SelectedBadgeIndex, dto.SelectedBadgeIndex);
    pair(user.RetentionDay, dto.RetentionDay);
}

}  // namespace

SyncUserResponseDTO ToSyncUser(const User& user) {
    SyncUserResponseDTO dto;
    // The record member comes first in every pair, so here the first parameter is the source. The
    // record is const in this direction, which makes a swapped assignment fail to compile.
    VisitSyncedPairs(user, dto, [](const auto& from, auto& to) { to = from; });
    // Mantissa and exponent must be taken from the same number and sent together, since neither
    // half means anything without the other.
    dto.CrownMantissa = user.Crown.Mantissa();
    dto.CrownExponent = user.Crown.Exponent();
    dto.PotionMantissa = user.Potion.Mantissa();
    dto.PotionExponent = user.Potion.Exponent();
    return dto;
}

void ApplySyncUser(const SyncUserResponseDTO& dto, User& user) {
    // Here the record member is the target, so the parameters swap roles. This is a plain
    // overwrite and not a merge: with 500 gold on the device and 300 in the copy, the record ends
    // at 300, and a level list of [30, 12] replaced by [30] loses its second entry.
    VisitSyncedPairs(user, dto, [](auto& to, const auto& from) { to = from; });
    // Built from both halves at once, so the record never holds the new mantissa with the old
    // exponent.
    user.Crown = BigNumber(dto.CrownMantissa, dto.CrownExponent);
    user.Potion = BigNumber(dto.PotionMantissa, dto.PotionExponent);
}

// Goes through the sync record instead of reading the player record directly, so a value reaches
// the JSON only if ToSyncUser has filled it in.
UserDictionary BuildUserDictionary(const User& user) {
    return WriteUserDictionaryJson(ToSyncUser(user));
}

}  // namespace game
