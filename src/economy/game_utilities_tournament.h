#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game::GameUtilities {

// GetTournamentStatus answers.
inline constexpr std::int32_t TOURNAMENT_RUNNING = 0;
inline constexpr std::int32_t TOURNAMENT_ENDED = 1;
// A finish time this far or further after the server's clock cannot come from a real group.
inline constexpr std::int32_t TOURNAMENT_INVALID = 2;
inline constexpr std::int64_t TOURNAMENT_INVALID_AHEAD_SECONDS = 1'209'600;  // 14 days

// Joining is open on the tournament days from 00:00 up to and including the minute 23:30 (UTC).
inline constexpr std::int32_t TOURNAMENT_JOIN_LAST_MINUTE = 23 * 60 + 30;

inline constexpr std::int32_t LEAGUE_COUNT = 5;
inline constexpr std::int32_t LEAGUE_PRIZE_ROWS = 10;

inline constexpr std::array<std::string_view, LEAGUE_COUNT> LeagueNames{
    "Bronze League", "Silver League", "Gold League", "Champion League", "Legend League"};

// Prizes by league, then by prize row (final rank 1 to 10).
inline constexpr std::array<std::array<std::int32_t, LEAGUE_PRIZE_ROWS>, LEAGUE_COUNT> LeagueGemPrizes{{
    {100, 75, 60, 50, 40, 30, 20, 15, 10, 5},
    {200, 150, 100, 75, 60, 50, 40, 30, 20, 10},
    {300, 250, 200, 150, 100, 75, 50, 40, 30, 20},
    {400, 350, 300, 200, 150, 100, 75, 50, 40, 30},
    {600, 500, 425, 350, 300, 250, 200, 150, 100, 75},
}};
inline constexpr std::array<std::array<std::int32_t, LEAGUE_PRIZE_ROWS>, LEAGUE_COUNT> LeaguePotionPrizes{{
    {16000, 13600, 12000, 9600, 7200, 5600, 4000, 2400, 800, 0},
    {18000, 15600, 14000, 11600, 9200, 7600, 6000, 4400, 2800, 2000},
    {20000, 17600, 16000, 13600, 11200, 9600, 8000, 6400, 4800, 4000},
    {22000, 19600, 18000, 15600, 13200, 11600, 10000, 8400, 6800, 6000},
    {24000, 21600, 20000, 17600, 15200, 13600, 12000, 10400, 8800, 8000},
}};

// False without a tournament (-1), else whether the engine clock is still before the finish time.
bool IsTournamentActive(std::int32_t tournamentFinishTime);
// TOURNAMENT_INVALID when the finish time lies 14 days or more after serverTime, else TOURNAMENT_RUNNING
// while serverTime is before it, else TOURNAMENT_ENDED.
std::int32_t GetTournamentStatus(std::int32_t tournamentFinishTime, std::int32_t serverTime);
// Whether a tournament can be joined now (engine clock): Wednesdays and Saturdays, UTC, 00:00 to 23:30.
bool IsTournamentJoinable();
bool IsTournamentJoinableAt(std::int64_t unixSeconds);

// The league's name; "" for a league that does not exist.
std::string GetLeagueName(int league);
// The ten prizes by final rank; empty for a league that does not exist.
std::span<const std::int32_t> GetGemPrizesForLeague(int league);
std::span<const std::int32_t> GetPotionPrizesForLeague(int league);

// Signature of a tournament score request: the salted hash of the score's decimal text, salted with
// salt + userId.
std::string GetHash(std::int32_t tournamentPoint, std::string_view salt, std::string_view userId);

}  // namespace game::GameUtilities
