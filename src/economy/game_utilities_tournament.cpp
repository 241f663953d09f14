/*
 * Judges tournament times, looks up league names and prizes, and hashes a score.
 * IsTournamentActive and IsTournamentJoinable read the engine clock, while GetTournamentStatus and
 * IsTournamentJoinableAt depend only on the times passed in. The league lookups share one range
 * check before they index the tables.
 */
#include "economy/game_utilities_tournament.h"

#include <chrono>

#include "engine/clock.h"
#include "platform/crypto.h"

namespace game::GameUtilities {
namespace {

bool IsLeague(int league) {
    return league >= 0 && league < LEAGUE_COUNT;
}

}  // namespace

bool IsTournamentActive(std::int32_t tournamentFinishTime) {
    if (tournamentFinishTime == -1) return false;
    return engine::Clock::UnixSeconds() < tournamentFinishTime;
}

std::int32_t GetTournamentStatus(std::int32_t tournamentFinishTime, std::int32_t serverTime) {
    // In 64 bits: the difference of two int32 times can overflow 32.
    const std::int64_t ahead = static_cast<std::int64_t>(tournamentFinishTime) - serverTime;
    // Tested first, because a time this far ahead would otherwise count as running. A difference
    // of exactly 0 counts as ended.
    if (ahead >= TOURNAMENT_INVALID_AHEAD_SECONDS) return TOURNAMENT_INVALID;
    return ahead > 0 ? TOURNAMENT_RUNNING : TOURNAMENT_ENDED;
}

bool IsTournamentJoinable() {
    return IsTournamentJoinableAt(engine::Clock::UnixSeconds());
}

bool IsTournamentJoinableAt(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const sys_seconds time{seconds(unixSeconds)};
    // floor rounds towards the past, so times before 1970 also land on the right day and the time
    // within the day is never negative.
    const sys_days day = floor<days>(time);
    const weekday dayOfWeek{day};
    if (dayOfWeek != Wednesday && dayOfWeek != Saturday) return false;
    // Seconds are cut off, so 23:30:59 is still minute 1410 and passes, while 23:31:00 is 1411 and
    // does not.
    const auto minuteOfDay = duration_cast<minutes>(time - day).count();
    return minuteOfDay <= TOURNAMENT_JOIN_LAST_MINUTE;
}

std::string GetLeagueName(int league) {
    return IsLeague(league) ? std::string(LeagueNames[static_cast<std::size_t>(league)]) : std::string();
}

std::span<const std::int32_t> GetGemPrizesForLeague(int league) {
    if (!IsLeague(league)) return {};
    // The span refers to a constant table, so it stays valid after the call.
    return LeagueGemPrizes[static_cast<std::size_t>(league)];
}

std::span<const std::int32_t> GetPotionPrizesForLeague(int league) {
    if (!IsLeague(league)) return {};
    return LeaguePotionPrizes[static_cast<std::size_t>(league)];
}

std::string GetHash(std::int32_t tournamentPoint, std::string_view salt, std::string_view userId) {
    std::string fullSalt;
    fullSalt.reserve(salt.size() + userId.size());
    // The order of the two parts changes the hash, so anything that recomputes it must join them
    // the same way.
    fullSalt.append(salt).append(userId);
    return platform::GetSha256Hash(std::to_string(tournamentPoint), fullSalt);
}

}  // namespace game::GameUtilities
