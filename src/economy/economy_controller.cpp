#include "economy/economy_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/log.h"

namespace game {

void EconomyController::Init(GameController* gameController) {
    this->gameController = gameController;
}

void EconomyController::SetGameSpeed(float gameSpeed) {
    if (!std::isfinite(gameSpeed) || gameSpeed < 0.0f) {
        engine::Log::Warning(fmt::format("Game speed {} refused; it stays {}", gameSpeed, GameSpeed));
        return;
    }
    GameSpeed = gameSpeed;
    GameSpeedChanged.Raise(GameSpeed);
}

}  // namespace game
