#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/callable_functions.h"

namespace backend {

// claimTournament's `code`.
enum class ClaimCode : std::int32_t {
    Claimed = 0,         // the last finished group, claimed now
    ClaimedBefore = 1,   // the same group, answered again; it was claimed already
    NothingToClaim = 2,  // the player has no finished group (success false)
    Removed = 3,         // the last finished group is past the retention period (success false)
};

// Places 1 to this are promoted, by league; 0: no league above.
int PromotionRank(std::int32_t league);

// A group's members, rivals too when they are on, in leaderboard order: best wave first, and of equal
// waves the one reached earlier.
std::vector<TournamentMember> Leaderboard(BackendServices& services, const TournamentEntry& entry,
                                          std::int64_t now);
// The league the account has earned: 0, raised by every finished group it was promoted from. There is
// no relegation.
std::int32_t EarnedLeague(BackendServices& services, const std::string& accountId, std::int64_t now);

// getTournament {userId, tournamentId}: the caller's group in that tournament; isRemoved when the
// caller has none there or the tournament is past the retention period.
nlohmann::ordered_json GetTournament(BackendServices& services, const CallContext& call,
                                     const nlohmann::json& data);
// joinTournament {userId, league, hash, salt}: a place in the running tournament's group of that
// league, while it takes entries, for a league the caller has earned; the same group when joined
// already.
nlohmann::ordered_json JoinTournament(BackendServices& services, const CallContext& call,
                                      const nlohmann::json& data);
// updateTournament {userId, tournamentId, hash, point, salt}: raises the caller's best wave before the
// finish, as far as the time since it joined makes plausible. A score not above the best answers
// success and changes nothing. Limited per account.
nlohmann::ordered_json UpdateTournament(BackendServices& services, const CallContext& call,
                                        const nlohmann::json& data);
// claimTournament {userId}: the caller's place in its last finished group, its league after that group
// and a ClaimCode.
nlohmann::ordered_json ClaimTournament(BackendServices& services, const CallContext& call,
                                       const nlohmann::json& data);

}  // namespace backend
