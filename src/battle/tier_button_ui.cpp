#include "battle/tier_button_ui.h"

#include <fmt/format.h>

#include "app/controller_manager.h"
#include "app/pw_popup_controller.h"
#include "app/text_sprites.h"
#include "battle/episode_button_ui.h"
#include "battle/tier_popup.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"

namespace game {

void TierButtonUI::Awake() {
    if (Button) subscriptions += Button->OnClick.Subscribe([this] { OnButtonClicked(); });
    subscriptions += TierPopup::TierChanged.Subscribe([this] { Refresh(); });
}

void TierButtonUI::OnDestroy() {
    subscriptions.Clear();
}

void TierButtonUI::Init() {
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
    if (TierImage) TierImage->Sprite = TierPopup::SpriteOf(gameResources, tier);
}

void TierButtonUI::OnButtonClicked() {
    if (popupController) popupController->ShowPopup(popupController->TierPopup);
}

namespace {
constexpr engine::Color BUTTON_COLOR{0.22f, 0.25f, 0.36f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vec2 SIZE{600.0f, 240.0f};
}  // namespace

TierButtonUI* TierButtonUI::Create(engine::GameObject& parent, engine::Vec2 position) {
    engine::UiButton* button =
        engine::CreateUiButton(parent, "TierButton", "", 40.0f, BUTTON_COLOR, TEXT_COLOR, position, SIZE);
    engine::GameObject& root = button->Object();
    engine::UiImage* image = engine::CreateUiPanel(root, "TierButtonImage", {1.0f, 1.0f, 1.0f, 1.0f},
                                                   {-200.0f, 0.0f}, {160.0f, 160.0f});
    image->RaycastTarget = false;
    engine::UiText* title = engine::CreateUiLabel(root, "TierButtonTitle", "", 56.0f, TEXT_COLOR,
                                                  {80.0f, 60.0f}, {400.0f, 70.0f}, true);
    engine::UiText* highest = engine::CreateUiLabel(root, "TierButtonHighestLevel", "", 40.0f, TEXT_COLOR,
                                                    {80.0f, -10.0f}, {400.0f, 60.0f});
    engine::UiText* multiplier = engine::CreateUiLabel(root, "TierButtonCrownMultiplier", "", 40.0f,
                                                       TEXT_COLOR, {80.0f, -70.0f}, {400.0f, 60.0f});
    return root.AddComponentWith<TierButtonUI>([&](TierButtonUI& ui) {
        ui.Button = button;
        ui.TitleText = title;
        ui.HighestLevelText = highest;
        ui.CrownMultiplierText = multiplier;
        ui.TierImage = image;
    });
}

}  // namespace game
