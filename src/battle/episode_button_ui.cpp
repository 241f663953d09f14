#include "battle/episode_button_ui.h"

#include <fmt/format.h>

#include "app/controller_manager.h"
#include "app/menu_scene_controller.h"
#include "app/pw_popup_controller.h"
#include "app/text_sprites.h"
#include "battle/episode_popup.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "economy/methods.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"

namespace game {

std::string CrownMultiplierLabel(double multiplier) {
    return "<sprite=0> x " + Methods::NotateFloat(BigNumber(multiplier), 2);
}

void EpisodeButtonUI::Awake() {
    if (Button) clicked = Button->OnClick.Subscribe([this] { OnButtonClicked(); });
}

void EpisodeButtonUI::OnDestroy() {
    clicked.Unsubscribe();
}

void EpisodeButtonUI::Init() {
    bool tierLoop = false;
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        popupController = registry->PopupController;
        gameResources = registry->GameResources;
        if (registry->ConfigController) tierLoop = registry->ConfigController->IsTierLoopEnabled;
    }
    if (!Economy && MenuSceneController::Instance) Economy = MenuSceneController::Instance->EconomyController;
    Object().SetActive(!tierLoop);
    Refresh();
}

void EpisodeButtonUI::Refresh() {
    if (!userController) return;
    const int episode = userController->GetCurrentEpisode();
    if (TitleText) TitleText->Text = fmt::format("EPISODE {}", episode);
    if (HighestLevelText)
        HighestLevelText->Text =
            fmt::format("Highest Level: {}", EpisodePopup::HighestLevelOf(*userController, episode));
    if (CrownMultiplierText && Economy) {
        SetTextSprite(CrownMultiplierText, TextSprite::Crown);
        CrownMultiplierText->Text = CrownMultiplierLabel(Economy->GetEpisodeCrownMultiplier(episode));
    }
    if (EpisodeImage) EpisodeImage->Sprite = EpisodePopup::SpriteOf(gameResources, episode);
}

void EpisodeButtonUI::OnButtonClicked() {
    if (!popupController) return;
    engine::Handle<EpisodeButtonUI> self(this);
    popupController->ShowPopup(popupController->EpisodePopup, [self] {
        if (EpisodeButtonUI* button = self.Get()) button->Refresh();
    });
}

namespace {
constexpr engine::Color BUTTON_COLOR{0.22f, 0.25f, 0.36f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vec2 SIZE{600.0f, 240.0f};
}  // namespace

EpisodeButtonUI* EpisodeButtonUI::Create(engine::GameObject& parent, engine::Vec2 position) {
    engine::UiButton* button =
        engine::CreateUiButton(parent, "EpisodeButton", "", 40.0f, BUTTON_COLOR, TEXT_COLOR, position, SIZE);
    engine::GameObject& root = button->Object();
    engine::UiImage* image = engine::CreateUiPanel(root, "EpisodeButtonImage", {1.0f, 1.0f, 1.0f, 1.0f},
                                                   {-200.0f, 0.0f}, {160.0f, 160.0f});
    image->RaycastTarget = false;
    engine::UiText* title = engine::CreateUiLabel(root, "EpisodeButtonTitle", "", 56.0f, TEXT_COLOR,
                                                  {80.0f, 60.0f}, {400.0f, 70.0f}, true);
    engine::UiText* highest = engine::CreateUiLabel(root, "EpisodeButtonHighestLevel", "", 40.0f, TEXT_COLOR,
                                                    {80.0f, -10.0f}, {400.0f, 60.0f});
    engine::UiText* multiplier = engine::CreateUiLabel(root, "EpisodeButtonCrownMultiplier", "", 40.0f,
                                                       TEXT_COLOR, {80.0f, -70.0f}, {400.0f, 60.0f});
    return root.AddComponentWith<EpisodeButtonUI>([&](EpisodeButtonUI& ui) {
        ui.Button = button;
        ui.TitleText = title;
        ui.HighestLevelText = highest;
        ui.CrownMultiplierText = multiplier;
        ui.EpisodeImage = image;
    });
}

}  // namespace game
