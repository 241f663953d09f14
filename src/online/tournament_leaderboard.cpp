/*
 * Works out tournament standings: which places are promoted from a league, which prize row a place
 * falls in, how both are worded, and the order of a group's participants. SortLeaderboard gives
 * out the places, counted from 1, that the other functions take; leagues and prize rows count from
 * 0. Nothing is kept between calls.
 */
#include "online/tournament_leaderboard.h"

#include <algorithm>
#include <array>

#include "economy/game_utilities_tournament.h"

namespace game {
namespace {

constexpr std::array<int, GameUtilities::LEAGUE_COUNT> PROMOTION_RANKS{8, 7, 6, 6, 0};
// The last place of each prize row but the last, which takes every place below.
constexpr std::array<int, GameUtilities::LEAGUE_PRIZE_ROWS - 1> ROW_LAST_PLACES{1,  2,  4,  6, 8,
                                                                                10, 12, 15, 22};

}  // namespace

int GetPromotionRank(int league) {
    if (league < 0 || league >= GameUtilities::LEAGUE_COUNT) return 0;
    return PROMOTION_RANKS[static_cast<std::size_t>(league)];
}

// With a rank of 0 no place can meet both bounds, so the top league and an out-of-range league
// promote nobody.
bool IsPromoted(int place, int league) {
    return place >= 1 && place <= GetPromotionRank(league);
}

// The first row whose last place reaches the given one wins, so the table must stay ascending.
// Place 5 passes 1, 2 and 4 and stops at 6, which is row 3.
int GetPrizeRow(int place) {
    for (std::size_t row = 0; row < ROW_LAST_PLACES.size(); ++row) {
        if (place <= ROW_LAST_PLACES[row]) return static_cast<int>(row);
    }
    return GameUtilities::LEAGUE_PRIZE_ROWS - 1;
}

std::string GetPlaceText(int place) {
    const char* suffix = place == 1 ? "ST" : place == 2 ? "ND" : place == 3 ? "RD" : "TH";
    return std::to_string(place) + suffix + " PLACE";
}

std::string GetPrizeRowPlaces(int row) {
    row = std::clamp(row, 0, GameUtilities::LEAGUE_PRIZE_ROWS - 1);
    const auto index = static_cast<std::size_t>(row);
    // A row begins one place after the row before it ends: row 7 begins at 12 + 1 and ends at 15,
    // giving "13-15".
    const int first = row == 0 ? 1 : ROW_LAST_PLACES[index - 1] + 1;
    if (index == ROW_LAST_PLACES.size()) return std::to_string(first) + "+";
    const int last = ROW_LAST_PLACES[index];
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::vector<LeaderboardEntry> SortLeaderboard(const std::vector<TournamentUserDTO>& users,
                                              const std::string& ownUserId,
                                              std::optional<std::int32_t> ownScore) {
    std::vector<LeaderboardEntry> entries;
    entries.reserve(users.size());
    for (const TournamentUserDTO& user : users) {
        // An empty own id marks nobody as own, not even a participant whose id is empty as well.
        LeaderboardEntry entry{user, 0, !ownUserId.empty() && user.userId == ownUserId};
        // The score is replaced before sorting, so it also decides the own place.
        if (entry.IsOwn && ownScore) entry.User.point = *ownScore;
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
                         if (a.User.point != b.User.point) return a.User.point > b.User.point;
                         return a.IsOwn && !b.IsOwn;
                     });
    // Equal scores still get different places: 50, 50 and 40 become 1, 2 and 3.
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].Place = static_cast<int>(i) + 1;
    return entries;
}

std::optional<int> FindOwnPlace(const std::vector<LeaderboardEntry>& entries) {
    for (const LeaderboardEntry& entry : entries) {
        if (entry.IsOwn) return entry.Place;
    }
    return std::nullopt;
}

std::optional<int> GetPromotionLineRow(int league, int rowCount) {
    const int rank = GetPromotionRank(league);
    if (rank == 0) return std::nullopt;
    return std::min(rank, rowCount);
}

}  // namespace game
