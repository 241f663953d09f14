/*
 * Hands the test support a callback that resets the user controller's statics.
 */
#include "profile/user_controller.h"
#include "support/game_statics.h"

namespace {
const test::StaticsReset profileStatics(4, [] { game::UserController::ResetStatics(); });
}  // namespace
