#include "profile/user_json.h"

#include <cstdint>
#include <exception>

#include "engine/log.h"
#include "profile/record_json.h"

namespace game {
namespace {

// The one list of stored members, in stored order: calls visit(name, member) for each. Rec is User or
// const User, so writing and reading cannot disagree about a name.
template <class Rec, class Visit>
void VisitUserMembers(Rec& user, Visit&& visit) {
    visit("UserId", user.UserId);
    visit("AuthId", user.AuthId);
    visit("Nickname", user.Nickname);
    visit("Email", user.Email);
    visit("Gold", user.Gold);
    visit("SessionCount", user.SessionCount);
    visit("Level", user.Level);
    visit("SyncVersion", user.SyncVersion);
    visit("IsFirstSession", user.IsFirstSession);
    visit("FirstOpenVersion", user.FirstOpenVersion);
    visit("IsRateUsSubmitted", user.IsRateUsSubmitted);
    visit("AdRevenue", user.AdRevenue);
    visit("IsTrackingAllowed", user.IsTrackingAllowed);
    visit("HasConsentIOS14", user.HasConsentIOS14);
    visit("RegisterTime", user.RegisterTime);
    visit("IsUserInGame", user.IsUserInGame);
    visit("LastSyncedTime", user.LastSyncedTime);
    visit("InterstitialCount", user.InterstitialCount);
    visit("RewardedCount", user.RewardedCount);
    visit("TotalRevenue", user.TotalRevenue);
    visit("IAPRevenue", user.IAPRevenue);
    visit("IsPayingUser", user.IsPayingUser);
    visit("SessionEndTime", user.SessionEndTime);
    visit("IsRemoteConfigFetchedInFirstSession", user.IsRemoteConfigFetchedInFirstSession);
    visit("Gem", user.Gem);
    visit("IsRemoteConfigCached", user.IsRemoteConfigCached);
    visit("IsStarterPackBought", user.IsStarterPackBought);
    visit("IsEpicPackBought", user.IsEpicPackBought);
    visit("IsRemoveAdsBought", user.IsRemoveAdsBought);
    visit("IsGameSpeedBought", user.IsGameSpeedBought);
    visit("IsGameSpeedX3Bought", user.IsGameSpeedX3Bought);
    visit("Crown", user.Crown);
    visit("WorkshopLevelDictionary", user.WorkshopLevelDictionary);
    visit("UnlockedWorkshopGroups", user.UnlockedWorkshopGroups);
    visit("RunCount", user.RunCount);
    visit("CardCountDictionary", user.CardCountDictionary);
    visit("SelectedCardList", user.SelectedCardList);
    visit("UnlockedSlotCount", user.UnlockedSlotCount);
    visit("HighestEpisode", user.HighestEpisode);
    visit("CurrentEpisode", user.CurrentEpisode);
    visit("EpisodeHighestLevels", user.EpisodeHighestLevels);
    visit("EpisodeAttemptCounts", user.EpisodeAttemptCounts);
    visit("GameSpeedRemainingTime", user.GameSpeedRemainingTime);
    visit("IsRateUsEpisode2Requested", user.IsRateUsEpisode2Requested);
    visit("IsRateUsLevel15Requested", user.IsRateUsLevel15Requested);
    visit("IsRateUsEpisode1Requested", user.IsRateUsEpisode1Requested);
    visit("RewardedGemWatchCount", user.RewardedGemWatchCount);
    visit("DailyFreeGemClaimTime", user.DailyFreeGemClaimTime);
    visit("IsWorkshopTutorialCompleted", user.IsWorkshopTutorialCompleted);
    visit("IsCardTutorialCompleted", user.IsCardTutorialCompleted);
    visit("IsUnitTutorialCompleted", user.IsUnitTutorialCompleted);
    visit("IsEventsTutorialCompleted", user.IsEventsTutorialCompleted);
    visit("DailyTaskStartTime", user.DailyTaskStartTime);
    visit("FinishedDailyTaskCount", user.FinishedDailyTaskCount);
    visit("DailyTasks", user.DailyTasks);
    visit("DailyTaskProgresses", user.DailyTaskProgresses);
    visit("Ticket", user.Ticket);
    visit("EventDungeonLevel", user.EventDungeonLevel);
    visit("EventBossLevel", user.EventBossLevel);
    visit("HasEventBossFreeJoin", user.HasEventBossFreeJoin);
    visit("HasEventDungeonFreeJoin", user.HasEventDungeonFreeJoin);
    visit("HasTournamentFreeJoin", user.HasTournamentFreeJoin);
    visit("LastJoinedEventBossId", user.LastJoinedEventBossId);
    visit("LastJoinedEventDungeonId", user.LastJoinedEventDungeonId);
    visit("HighestEventBossTier", user.HighestEventBossTier);
    visit("HighestEventDungeonTier", user.HighestEventDungeonTier);
    visit("CurrentEventBossTier", user.CurrentEventBossTier);
    visit("CurrentEventDungeonTier", user.CurrentEventDungeonTier);
    visit("HighestEventDungeonLevels", user.HighestEventDungeonLevels);
    visit("HighestEventBossLevels", user.HighestEventBossLevels);
    visit("Potion", user.Potion);
    visit("PotionUpgradeLevelsDictionary", user.PotionUpgradeLevelsDictionary);
    visit("TournamentId", user.TournamentId);
    visit("TournamentLeague", user.TournamentLeague);
    visit("TournamentWave", user.TournamentWave);
    visit("HighestTournamentWave", user.HighestTournamentWave);
    visit("TournamentFinishTime", user.TournamentFinishTime);
    visit("IsNicknameSet", user.IsNicknameSet);
    visit("HighestTier", user.HighestTier);
    visit("CurrentTier", user.CurrentTier);
    visit("TierHighestLevels", user.TierHighestLevels);
    visit("TierAttemptCounts", user.TierAttemptCounts);
    visit("DefaultPassClaims", user.DefaultPassClaims);
    visit("BattlePassClaims", user.BattlePassClaims);
    visit("IsGoldBattlePassBought", user.IsGoldBattlePassBought);
    visit("IsDiamondBattlePassBought", user.IsDiamondBattlePassBought);
    visit("IsTournamentUnlocked", user.IsTournamentUnlocked);
    visit("IsDungeonEventUnlocked", user.IsDungeonEventUnlocked);
    visit("IsBossEventUnlocked", user.IsBossEventUnlocked);
    visit("IsCardPageUnlocked", user.IsCardPageUnlocked);
    visit("IsWorkshopPageUnlocked", user.IsWorkshopPageUnlocked);
    visit("CrownMultiplierRemainingTime", user.CrownMultiplierRemainingTime);
    visit("IsFxEnabled", user.IsFxEnabled);
    visit("RetentionDay", user.RetentionDay);
    visit("DiscountDay", user.DiscountDay);
    visit("LastDiscountIndex", user.LastDiscountIndex);
    visit("LastDiscountDate", user.LastDiscountDate);
    visit("SelectedBadgeIndex", user.SelectedBadgeIndex);
}

// One episode is thirty levels; a thousand of them is hundreds of hours beyond anything played, and the
// record keeps an entry per episode in two lists. A larger number is damage, and near INT_MAX the next
// episode's number would overflow.
constexpr std::int32_t MAX_EPISODE = 1000;

// Values that read as the right type but cannot be the game's own: each is logged and set back to the
// default, like a member of the wrong type.
void KeepSensibleValues(User& user, const record_json::Context& context) {
    const User defaults;
    auto intWithin = [&](const char* name, std::int32_t& member, std::int32_t fallback, std::int32_t low,
                         std::int32_t high) {
        if (member >= low && member <= high) return;
        engine::Log::Warning("{} member '{}' is {}, outside [{}, {}]; kept its default", context.record, name,
                             member, low, high);
        member = fallback;
    };
    auto amount = [&](const char* name, BigNumber& member, const BigNumber& fallback) {
        // A big number saturates at its largest exponent, which is what an infinite or absurd exponent
        // in the text reads as; no balance of the game ever gets there.
        if (member >= BigNumber::Zero() && member.Exponent() < BigNumber::MAX_EXPONENT) return;
        engine::Log::Warning("{} member '{}' is negative or beyond any amount; kept its default",
                             context.record, name);
        member = fallback;
    };
    amount("Crown", user.Crown, defaults.Crown);
    amount("Potion", user.Potion, defaults.Potion);
    intWithin("HighestEpisode", user.HighestEpisode, defaults.HighestEpisode, 1, MAX_EPISODE);
    // Only an episode the player has reached can be selected.
    intWithin("CurrentEpisode", user.CurrentEpisode, defaults.CurrentEpisode, 1, user.HighestEpisode);
}

}  // namespace

std::string WriteUserText(const User& user) {
    JsonTextWriter out;
    out.Reserve(16 * 1024);  // a late-game record is about 11 kB
    out.BeginObject();
    VisitUserMembers(user, [&](const char* name, const auto& member) {
        out.Key(name);
        record_json::Write(out, member);
    });
    out.EndObject();
    return out.Take();
}

nlohmann::ordered_json WriteUserJson(const User& user) {
    return nlohmann::ordered_json::parse(WriteUserText(user));
}

void ReadUserJson(const nlohmann::json& json, User& user) {
    const record_json::Context context{"Player record", ""};
    VisitUserMembers(
        user, [&](const char* name, auto& member) { record_json::ReadMember(json, name, member, context); });
    KeepSensibleValues(user, context);
}

std::optional<User> ReadUserText(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    User user;
    try {
        ReadUserJson(json, user);
    } catch (const std::exception& e) {
        // The readers check every type first; this only guards against a case they missed.
        engine::Log::Warning("Player record could not be read ({}); starting a new one", e.what());
        return std::nullopt;
    }
    return user;
}

}  // namespace game
