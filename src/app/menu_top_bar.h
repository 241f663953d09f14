#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class GameObject;
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class PWPopupController;
class UserController;

// The menu's top bar: the player's crowns, gems, tickets and potions, kept current through the
// currency events, the title of the open page, and the settings button.
class MenuTopBar : public engine::Component {
public:
    static constexpr int CURRENCY_DECIMALS = 2;

    engine::UiText* CrownText = nullptr;
    engine::UiText* GemText = nullptr;
    engine::UiText* TicketText = nullptr;
    engine::UiText* PotionText = nullptr;
    // Shown by the pages that spend tickets; every tab change hides it.
    engine::GameObject* TicketsGroup = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiButton* SettingsButton = nullptr;

    void Awake() override;
    void Start() override;

    void UpdateCrown();
    void UpdateGem();
    void UpdateTicket();
    void UpdatePotion();
    void OnTabBarSelected(int index);
    void OnSettingsButtonClicked();

private:
    UserController* userController = nullptr;
    PWPopupController* popupController = nullptr;
    engine::SubscriptionBag subscriptions_;
};

}  // namespace game
