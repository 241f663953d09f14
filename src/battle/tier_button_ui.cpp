/*
 * Create lays out the widgets and hands them to the component, Awake subscribes to the tap and to
 * TierPopup::TierChanged, and Init fetches the controllers and fills the labels for the first
 * time. A tap just asks the popup controller for the chooser; the choice comes back through
 * TierChanged, which runs Refresh again.
 */
#include "battle/tier_button_ui.h"

#include <fmt/format.h>

#include "battle/choice_button_layout.h"
#include "battle/tier_popup.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/text_sprites.h"
#include "engine/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {

void TierButtonUI::Awake() {
    if (Button) subscriptions += Button->OnClick.Subscribe([this] { OnButtonClicked(); });
    subscriptions += TierPopup::TierChanged.Subscribe([this] { Refresh(); });
}

void TierButtonUI::OnDestroy() {
    // Both handlers capture this, so they have to be dropped before the component goes away.
    subscriptions.Clear();
}

void TierButtonUI::Init() {
    // Stays false without a registry or a config controller, so the button is hidden in those
    // cases too.
    bool tierLoop = false;
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        popupController = registry->PopupController;
        gameResources = registry->GameResources;
        if (registry->ConfigController) tierLoop = registry->ConfigController->IsTierLoopEnabled;
    }
    Object().SetActive(tierLoop);
    Refresh();
}

void TierButtonUI::Refresh() {
    // TierChanged is subscribed in Awake and can arrive before Init has fetched the player record;
    // there is nothing to display then.
    if (!userController) return;
    const int tier = userController->GetCurrentTier();
    if (TitleText) TitleText->Text = fmt::format("TIER {}", tier);
    if (HighestLevelText)
        HighestLevelText->Text =
            fmt::format("Highest Level: {}", TierPopup::HighestLevelOf(*userController, tier));
    if (CrownMultiplierText) {
        SetTextSprite(CrownMultiplierText, TextSprite::Crown);
        CrownMultiplierText->Text = CrownMultiplierLabel(EconomyController::GetTierCrownMultiplier(tier));
    }
    // SpriteOf accepts null resources and answers with an empty name, so gameResources needs no
    // test here.
    if (TierImage) TierImage->Sprite = TierPopup::SpriteOf(gameResources, tier);
}

void TierButtonUI::OnButtonClicked() {
    if (popupController) popupController->ShowPopup(popupController->TierPopup);
}

TierButtonUI* TierButtonUI::Create(engine::GameObject& parent, engine::Vec2 position) {
    const ChoiceButtonLayout layout = ChoiceButtonLayout::Build(parent, "Tier", position);
    return layout.button->Object().AddComponentWith<TierButtonUI>([&](TierButtonUI& ui) {
        ui.Button = layout.button;
        ui.TitleText = layout.title;
        ui.HighestLevelText = layout.highest;
        ui.CrownMultiplierText = layout.multiplier;
        ui.TierImage = layout.image;
    });
}

}  // namespace game
