#pragma once

#include <string>

namespace game {

class UserController;

// Drops the joined tournament from the player record: no id, no finish time, the next entry free again,
// no best wave and the wave back at 1. Used after a claim and for a group the backend no longer holds.
void ResetTournamentState(UserController& user);

// The account id the backend lists the player under in a group; "" while nobody is signed in.
std::string OwnTournamentUserId();

}  // namespace game
