#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/functions_dto.h"

namespace game {

// Places 1 to this are promoted out of the league; 0 where nobody is (the top league).
int GetPromotionRank(int league);
bool IsPromoted(int place, int league);
// The prize row (0 to 9) of a final place counted from 1.
int GetPrizeRow(int place);
// "1ST PLACE", "2ND PLACE", "3RD PLACE", then the number and "TH PLACE" (21 reads "21TH PLACE").
std::string GetPlaceText(int place);
// The places a prize row stands for, as the prize panel labels it: "1", "3-4", "23+".
std::string GetPrizeRowPlaces(int row);

struct LeaderboardEntry {
    TournamentUserDTO User;
    int Place = 0;  // from 1
    bool IsOwn = false;
};

// The group's participants, highest score first. Between equal scores the player's own entry comes
// first, so a tie never pushes the player down; other ties keep the group's order. ownScore, when given,
// replaces the own entry's score (the run in progress).
std::vector<LeaderboardEntry> SortLeaderboard(const std::vector<TournamentUserDTO>& users,
                                              const std::string& ownUserId,
                                              std::optional<std::int32_t> ownScore = std::nullopt);
// The own entry's place; nullopt when the player is not in the list.
std::optional<int> FindOwnPlace(const std::vector<LeaderboardEntry>& entries);
// How many rows stand above the promotion line: the promotion rank, or every row of a shorter list;
// nullopt for a league without a line.
std::optional<int> GetPromotionLineRow(int league, int rowCount);

}  // namespace game
