#include "app/menu_scene_controller.h"

#include "shell/controller_manager.h"

namespace game {

void MenuSceneController::Awake() {
    Instance = this;
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        popupController = registry->PopupController;
    }
    IsGameStarted = true;
}

void MenuSceneController::Start() {
    // The workshop, card, events and battle-pass pages and the backend sync join the menu as their
    // subsystems land; they are initialised here, in that order, then the sync is requested.
}

void MenuSceneController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
