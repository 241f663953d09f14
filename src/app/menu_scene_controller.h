#pragma once

#include "engine/component.h"

namespace game {

class CardPageUI;
class EconomyController;
class EventsPageUI;
class UserController;
class PWPopupController;
class MainPageUI;
class MenuTopBar;
class TabBarUI;
class WorkshopPageUI;

// The menu scene's own controller: owns the menu pages and the menu-side economy. Every entry to the menu
// initialises the pages and asks the backend for one sync of the player record.
class MenuSceneController : public engine::Component {
public:
    static inline MenuSceneController* Instance = nullptr;
    static inline bool IsGameStarted = false;
    static void ResetStatics() {
        Instance = nullptr;
        IsGameStarted = false;
    }

    game::EconomyController* EconomyController = nullptr;
    // The menu's pages and bars, assigned when the scene is built.
    TabBarUI* TabBar = nullptr;
    MenuTopBar* TopBar = nullptr;
    MainPageUI* MainPage = nullptr;
    WorkshopPageUI* WorkshopPage = nullptr;
    CardPageUI* CardPage = nullptr;
    EventsPageUI* EventsPage = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    UserController* userController = nullptr;
    PWPopupController* popupController = nullptr;
};

}  // namespace game
