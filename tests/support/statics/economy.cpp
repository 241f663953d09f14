/*
 * Hands the test support a callback that resets the economy controller's statics.
 */
#include "economy/economy_controller.h"
#include "support/game_statics.h"

namespace {
const test::StaticsReset economyStatics(5, [] { game::EconomyController::ResetStatics(); });
}  // namespace
