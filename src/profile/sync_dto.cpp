/*
 * Converts between the text of a cloud copy and SyncUserResponseDTO. Two visitor templates pair
 * each JSON key with its member, and both directions walk the first one, so a key is spelled once
 * for reading and writing. Per value, the ReadSyncValue and WriteSyncValue overloads handle the
 * types whose sync form or tolerance differs from the stored form and pass the rest to
 * record_json. Reading fills a default DTO key by key and logs what does not fit; writing goes
 * through JsonTextWriter and is parsed again into a JSON value that keeps the key order.
 */
#include "profile/sync_dto.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/log.h"
#include "profile/record_json.h"

namespace game {
namespace {

using record_json::Context;
using record_json::Json;
using OrderedJson = nlohmann::ordered_json;

// The user dictionary's keys, in the order the sync sends them.
template <class Dto, class Visit>
void VisitDictionaryMembers(Dto& dto, Visit&& visit) {
    // Dto is deduced, so the same list serves a DTO being filled and a const one being written. A
    // member missing here and in VisitBackendMembers is neither read nor sent; it silently keeps
    // its default.
    visit("UserId", dto.UserId);
    visit("Nickname", dto.Nickname);
    visit("Gold", dto.Gold);
    visit("SessionCount", dto.SessionCount);
    visit("Level", dto.Level);
    visit("IsFirstSession", dto.IsFirstSession);
    visit("FirstOpenVersion", dto.FirstOpenVersion);
    visit("IsRateUsSubmitted", dto.IsRateUsSubmitted);
    visit("LastSyncedTime", dto.LastSyncedTime);
    visit("Gem", dto.Gem);
    visit("IsStarterPackBought", dto.IsStarterPackBought);
    visit("IsEpicPackBought", dto.IsEpicPackBought);
    visit("IsRemoveAdsBought", dto.IsRemoveAdsBought);
    visit("IsGameSpeedBought", dto.IsGameSpeedBought);
    visit("IsGameSpeedX3Bought", dto.IsGameSpeedX3Bought);
    // The crown and potion amounts travel as two flat keys each, a double and a 64-bit whole
    // number, where User holds one BigNumber.
    visit("CrownMantissa", dto.CrownMantissa);
    visit("CrownExponent", dto.CrownExponent);
    // The table type selects the plain-object overloads, so this arrives and leaves as {"name":3}
    // and not as a _serializedList.
    visit("WorkshopLevelDictionary", dto.WorkshopLevelDictionary);
    visit("UnlockedWorkshopGroups", dto.UnlockedWorkshopGroups);
    visit("RunCount", dto.RunCount);
    visit("CardCountDictionary", dto.CardCountDictionary);
    visit("SelectedCardList", dto.SelectedCardList);
    visit("UnlockedSlotCount", dto.UnlockedSlotCount);
    visit("HighestEpisode", dto.HighestEpisode);
    visit("CurrentEpisode", dto.CurrentEpisode);
    visit("EpisodeHighestLevels", dto.EpisodeHighestLevels);
    visit("GameSpeedRemainingTime", dto.GameSpeedRemainingTime);
    visit("IsRateUsEpisode2Requested", dto.IsRateUsEpisode2Requested);
    visit("IsRateUsLevel15Requested", dto.IsRateUsLevel15Requested);
    visit("IsRateUsEpisode1Requested", dto.IsRateUsEpisode1Requested);
    visit("RewardedGemWatchCount", dto.RewardedGemWatchCount);
    visit("DailyFreeGemClaimTime", dto.DailyFreeGemClaimTime);
    visit("IsWorkshopTutorialCompleted", dto.IsWorkshopTutorialCompleted);
    visit("IsCardTutorialCompleted", dto.IsCardTutorialCompleted);
    visit("IsUnitTutorialCompleted", dto.IsUnitTutorialCompleted);
    visit("IsEventsTutorialCompleted", dto.IsEventsTutorialCompleted);
    visit("Ticket", dto.Ticket);
    visit("EventDungeonLevel", dto.EventDungeonLevel);
    visit("EventBossLevel", dto.EventBossLevel);
    visit("HasEventBossFreeJoin", dto.HasEventBossFreeJoin);
    visit("HasEventDungeonFreeJoin", dto.HasEventDungeonFreeJoin);
    visit("LastJoinedEventBossId", dto.LastJoinedEventBossId);
    visit("LastJoinedEventDungeonId", dto.LastJoinedEventDungeonId);
    visit("HighestEventBossTier", dto.HighestEventBossTier);
    visit("HighestEventDungeonTier", dto.HighestEventDungeonTier);
    visit("CurrentEventBossTier", dto.CurrentEventBossTier);
    visit("CurrentEventDungeonTier", dto.CurrentEventDungeonTier);
    visit("HighestEventDungeonLevels", dto.HighestEventDungeonLevels);
    visit("HighestEventBossLevels", dto.HighestEventBossLevels);
    visit("PotionMantissa", dto.PotionMantissa);
    visit("PotionExponent", dto.PotionExponent);
    visit("PotionUpgradeLevelsDictionary", dto.PotionUpgradeLevelsDictionary);
    visit("TournamentId", dto.TournamentId);
    visit("TournamentLeague", dto.TournamentLeague);
    visit("HasTournamentFreeJoin", dto.HasTournamentFreeJoin);
    visit("TournamentWave", dto.TournamentWave);
    visit("HighestTournamentWave", dto.HighestTournamentWave);
    visit("IsNicknameSet", dto.IsNicknameSet);
    visit("TournamentFinishTime", dto.TournamentFinishTime);
    visit("RegisterTime", dto.RegisterTime);
    visit("HighestTier", dto.HighestTier);
    visit("CurrentTier", dto.CurrentTier);
    visit("TierHighestLevels", dto.TierHighestLevels);
    visit("TierAttemptCounts", dto.TierAttemptCounts);
    // Battle-pass claims have no overload of their own here, so they keep the nested Tiers form of
    // record_json.
    visit("DefaultPassClaims", dto.DefaultPassClaims);
    visit("BattlePassClaims", dto.BattlePassClaims);
    visit("IsGoldBattlePassBought", dto.IsGoldBattlePassBought);
    visit("IsDiamondBattlePassBought", dto.IsDiamondBattlePassBought);
    visit("IsTournamentUnlocked", dto.IsTournamentUnlocked);
    visit("IsDungeonEventUnlocked", dto.IsDungeonEventUnlocked);
    visit("IsBossEventUnlocked", dto.IsBossEventUnlocked);
    visit("IsCardPageUnlocked", dto.IsCardPageUnlocked);
    visit("IsWorkshopPageUnlocked", dto.IsWorkshopPageUnlocked);
    visit("CrownMultiplierRemainingTime", dto.CrownMultiplierRemainingTime);
    visit("IsFxEnabled", dto.IsFxEnabled);
    visit("DiscountDay", dto.DiscountDay);
    visit("LastDiscountIndex", dto.LastDiscountIndex);
    visit("LastDiscountDate", dto.LastDiscountDate);
    visit("SelectedBadgeIndex", dto.SelectedBadgeIndex);
}

// Keys that are read from the cloud copy but not written back. They stay in a separate list
// because WriteUserDictionaryJson visits the dictionary members alone; moving one up would add it
// to what is sent.
template <class Dto, class Visit>
void VisitBackendMembers(Dto& dto, Visit&& visit) {
    visit("EpisodeAttemptCounts", dto.EpisodeAttemptCounts);
    visit("RetentionDay", dto.RetentionDay);
    visit("DailyTaskStartTime", dto.DailyTaskStartTime);
    visit("FinishedDailyTaskCount", dto.FinishedDailyTaskCount);
    visit("DailyTasks", dto.DailyTasks);
    visit("DailyTaskProgresses", dto.DailyTaskProgresses);
}

// The dictionary writes tables as plain objects, not in the stored form.
bool ReadSyncValue(const Json& value, StringIntDictionary& out, const Context& context) {
    // An array, including the stored form's list, is refused here.
    if (!value.is_object()) return false;
    // Entries collect in a local table so that a failure halfway leaves out untouched.
    // {"a":1,"b":"x"} returns false at b, and a is dropped with it.
    StringIntDictionary read;
    for (const auto& [key, number] : value.items()) {
        std::int32_t parsed = 0;
        // The context is the table's own, so the caller's warning names the table and not the
        // entry.
        if (!record_json::Read(number, parsed, context)) return false;
        read[key] = parsed;
    }
    out = std::move(read);
    return true;
}

// Used for the exponents. Unlike the int32 members, which refuse a fractional or out-of-range
// number, this accepts any JSON number except NaN and fits it into the range.
bool ReadSyncValue(const Json& value, std::int64_t& out, const Context&) {
    constexpr auto LOW = std::numeric_limits<std::int64_t>::min();
    constexpr auto HIGH = std::numeric_limits<std::int64_t>::max();
    // Must come before the integer test: the parser stores non-negative whole numbers as unsigned,
    // and is_number_integer is true for those as well. Without this branch a value above HIGH
    // would be converted to a signed one and could turn negative; here 18446744073709551615
    // becomes HIGH.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        out = number > static_cast<std::uint64_t>(HIGH) ? HIGH : static_cast<std::int64_t>(number);
        return true;
    }
    // Negative whole numbers are what is left for this branch.
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return true;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // NaN fails both range comparisons below and would reach the cast, whose result is
        // undefined for it.
        if (std::isnan(number)) return false;
        // Toward zero; out-of-range values saturate (the big number saturates them further).
        if (number >= static_cast<double>(HIGH)) {
            // HIGH has no exact double and rounds up to 2^63, which no longer fits. The comparison
            // therefore includes equality, so that 2^63 itself is caught before the cast.
            out = HIGH;
        } else if (number <= static_cast<double>(LOW)) {
            out = LOW;
        } else {
            // Strictly inside the range, so the cast is defined: 12.9 gives 12 and -12.9 gives
            // -12.
            out = static_cast<std::int64_t>(number);
        }
        return true;
    }
    return false;
}

// Fallback for the remaining member types. The plain functions above win overload resolution on an
// exact match, so tables and 64-bit numbers do not land here.
template <class T>
bool ReadSyncValue(const Json& value, T& out, const Context& context) {
    return record_json::Read(value, out, context);
}

// Counterpart of the table reader above. Entries come out in the map's key order, and an empty
// table is written as {}.
void WriteSyncValue(JsonTextWriter& out, const StringIntDictionary& value) {
    out.BeginObject();
    for (const auto& [key, number] : value) {
        out.Key(key);
        out.Value(number);
    }
    out.EndObject();
}

// Every other type has the same form in the sync as in the stored record.
template <class T>
void WriteSyncValue(JsonTextWriter& out, const T& value) {
    record_json::Write(out, value);
}

}  // namespace

// Yields nullopt when the text as a whole is unusable; a single bad member costs only that member.
std::optional<SyncUserResponseDTO> ReadSyncUserResponse(std::string_view userData) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so fails the next test together with arrays, numbers and null.
    const auto json = Json::parse(userData, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    SyncUserResponseDTO dto;
    const Context context{"Sync record", ""};
    auto read = [&](const char* name, auto& member) {
        const auto it = json.find(name);
        // An absent key is normal and logs nothing. A key holding null is present and goes through
        // the type check.
        if (it == json.end()) return;
        const Context at = context.Member(name);
        // A failed read has not touched the member, so the DTO's default stands.
        if (!ReadSyncValue(*it, member, at)) at.WarnWrongType();
    };
    try {
        VisitDictionaryMembers(dto, read);
        VisitBackendMembers(dto, read);
    } catch (const std::exception& e) {
        // An exception can leave dto partly filled, so the whole result is dropped and SetUserJSON
        // keeps the local record.
        engine::Log::Warning("Sync record could not be read ({})", e.what());
        return std::nullopt;
    }
    return dto;
}

// Builds text first because the record_json writers work on a JsonTextWriter. The result has to be
// ordered_json: plain Json would sort the keys by name and lose the visiting order.
OrderedJson WriteUserDictionaryJson(const SyncUserResponseDTO& dto) {
    JsonTextWriter out;
    out.BeginObject();
    VisitDictionaryMembers(dto, [&](const char* name, const auto& member) {
        out.Key(name);
        WriteSyncValue(out, member);
    });
    out.EndObject();
    return OrderedJson::parse(out.Text());
}

}  // namespace game
