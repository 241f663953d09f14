/*
 * Puts the player record back to having no tournament, and looks up the account id used to find
 * the player's own row.
 */
#include "online/tournament_state.h"

#include "platform/auth_session.h"
#include "profile/user_controller.h"

namespace game {

void ResetTournamentState(UserController& user) {
    user.SetTournamentId("");
    user.SetTournamentFinishTime(-1);
    user.SetTournamentFreeJoin(true);
    user.SetHighestTournamentWave(0);
    user.SetTournamentWave(1);
}

std::string OwnTournamentUserId() {
    // A copy, so a sign-out meanwhile cannot change it.
    const auto user = platform::AuthSession::Instance().CurrentUser();
    return user ? user->AccountId : std::string();
}

}  // namespace game
