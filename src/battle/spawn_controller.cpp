#include "battle/spawn_controller.h"

#include "app/controller_manager.h"
#include "app/pw_popup_controller.h"

namespace game {

void SpawnController::ResetStatics() {
    RunFailed.Clear();
    OnEndRoundButtonClicked.Clear();
}

void SpawnController::Init(GameController* gameController, WorldController* worldController,
                           LevelController* levelController, EconomyController* economyController,
                           CameraController* cameraController) {
    this->gameController = gameController;
    this->worldController = worldController;
    this->levelController = levelController;
    this->economyController = economyController;
    this->cameraController = cameraController;
}

void SpawnController::EndRoundButtonClicked() {
    if (ControllerManager::Instance && ControllerManager::Instance->PopupController) {
        ControllerManager::Instance->PopupController->CloseActivePopup();
    }
    OnEndRoundButtonClicked.Raise();
}

}  // namespace game
