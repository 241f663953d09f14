/*
 * Writes the four currency counters, the page title and the settings button's action for the
 * menu's bar. Awake fetches the controllers and subscribes to the static change events, Start
 * writes the first values, and from then on each event rewrites just its own counter. Any text
 * left unassigned is skipped, so a bar may carry only some of them.
 */
#include "app/menu_top_bar.h"

#include <string>

#include "app/tab_bar_ui.h"
#include "economy/methods.h"
#include "economy/text_sprites.h"
#include "engine/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {
namespace {
constexpr const char* CURRENCY_TAG = "<sprite=0>";
}

void MenuTopBar::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        popupController = registry->PopupController;
    }
    // These events carry no amount: each update asks the user controller for the current value,
    // and returns early if Awake found no registry.
    subscriptions_ += UserController::CrownChanged.Subscribe([this] { UpdateCrown(); });
    subscriptions_ += UserController::GemChanged.Subscribe([this] { UpdateGem(); });
    subscriptions_ += UserController::TicketChanged.Subscribe([this] { UpdateTicket(); });
    subscriptions_ += UserController::PotionChanged.Subscribe([this] { UpdatePotion(); });
    subscriptions_ += TabBarUI::OnTabBarSelected.Subscribe([this](int index) { OnTabBarSelected(index); });
    if (SettingsButton)
        subscriptions_ += SettingsButton->OnClick.Subscribe([this] { OnSettingsButtonClicked(); });
}

// The events tell of changes only, so without this pass the counters would keep their built text
// until the first change.
void MenuTopBar::Start() {
    UpdateCrown();
    UpdateGem();
    UpdateTicket();
    UpdatePotion();
}

void MenuTopBar::UpdateCrown() {
    if (!CrownText || !userController) return;
    SetTextSprite(CrownText, TextSprite::Crown);
    CrownText->Text = CURRENCY_TAG + Methods::Notate(userController->GetCrown(), CURRENCY_DECIMALS);
}

void MenuTopBar::UpdateGem() {
    if (!GemText || !userController) return;
    SetTextSprite(GemText, TextSprite::Gem);
    // Gems and tickets are written as whole numbers, while crowns and potions go through Notate
    // with two decimals.
    GemText->Text = CURRENCY_TAG + std::to_string(userController->GetGem());
}

void MenuTopBar::UpdateTicket() {
    if (!TicketText || !userController) return;
    SetTextSprite(TicketText, TextSprite::Ticket);
    TicketText->Text = CURRENCY_TAG + std::to_string(userController->GetTicket());
}

void MenuTopBar::UpdatePotion() {
    if (!PotionText || !userController) return;
    SetTextSprite(PotionText, TextSprite::Potion);
    PotionText->Text = CURRENCY_TAG + Methods::Notate(userController->GetPotion(), CURRENCY_DECIMALS);
}

// An index outside 0 to TAB_COUNT - 1 still hides the tickets but leaves the title as it was.
void MenuTopBar::OnTabBarSelected(int index) {
    if (TicketsGroup) TicketsGroup->SetActive(false);
    if (TitleText && index >= 0 && index < TabBarUI::TAB_COUNT) TitleText->Text = TabBarUI::TAB_TITLES[index];
}

void MenuTopBar::OnSettingsButtonClicked() {
    if (popupController) popupController->ShowPopup(popupController->MenuSettingsPopup);
}

}  // namespace game
