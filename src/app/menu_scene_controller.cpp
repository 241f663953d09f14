#include "app/menu_scene_controller.h"

#include "online/events_page_ui.h"
#include "online/functions_controller.h"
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
    // The pages read the record as it is now, so each entry to the menu fills them afresh; then the record
    // is synced with the cloud copy. The battle-pass page joins before the sync when it lands.
    if (WorkshopPage) WorkshopPage->Init(EconomyController);
    if (CardPage) CardPage->Init(EconomyController);
    if (EventsPage) EventsPage->Init(EconomyController);
    if (ControllerManager* registry = ControllerManager::Instance; registry && registry->FunctionsController)
        registry->FunctionsController->SyncRequest();
}

void MenuSceneController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
