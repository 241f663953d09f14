#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/storage.h"
#include "backend/tournament_schedule.h"

namespace backend {

// The rival players a group is filled with when a player is alone on one machine. They are computed,
// never stored: each is drawn from the tournament's id, the group and its seat, so every answer about
// a group shows the same rivals, and their best waves grow along a curve of the tournament's time.
//
// A rival starts playing somewhere in the first third of the tournament and reaches its final wave at
// the finish, fast at first and slower later, as a player improving over a few sessions does:
//   wave(t) = final × (1 − e^(−k·q)) / (1 − e^(−k)),  q = the part of its playing time gone by,
// with k between 2 and 6. The final wave is drawn around a league's typical wave, from 45 % to 135 % of
// 30, 45, 60, 80 and 100 for leagues 0 to 4: a higher league holds stronger players.
namespace rivals {

// Seats numbered from 0; `badgeCount` badges to choose among (none when 0).
TournamentMember RivalAt(const TournamentPeriod& period, std::int32_t league, std::int32_t group, int seat,
                         int badgeCount, std::int64_t now);
// The first `count` seats.
std::vector<TournamentMember> RivalsOf(const TournamentPeriod& period, std::int32_t league,
                                       std::int32_t group, int count, int badgeCount, std::int64_t now);
// Whether an id in a leaderboard is a rival's rather than an account's.
bool IsRivalId(const std::string& userId);

}  // namespace rivals
}  // namespace backend
