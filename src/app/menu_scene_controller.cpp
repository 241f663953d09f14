#include "app/menu_scene_controller.h"

#include "progression/card_page_ui.h"
#include "progression/workshop_page_ui.h"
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
    // The pages read the record as it is now, so each entry to the menu fills them afresh. The events and
    // battle-pass pages and the backend sync join here, in that order, as their subsystems land.
    if (WorkshopPage) WorkshopPage->Init(EconomyController);
    if (CardPage) CardPage->Init(EconomyController);
}

void MenuSceneController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
