#include "app/new_run.h"

#include "battle/game_controller.h"
#include "profile/user_controller.h"

namespace game {

void BeginNewEpisodeRun(UserController& user) {
    user.SetUserInGame(true);
    user.SetLevel(1);
    // Counted when the run starts, so the tutorials and menu tabs the count unlocks follow the runs begun.
    user.SetRunCount(user.GetRunCount() + 1);
    GameController::GameType = GameType::Default;
}

}  // namespace game
