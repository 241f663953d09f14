/*
 * Fills the menu button that shows the current episode and opens the episode chooser. Awake hooks
 * up the click, Init takes the shared controllers from the registry and does the first fill, and
 * Refresh rereads the player's episode each time it runs. A click hands the popup controller a
 * callback that leads back into Refresh, so a newly chosen episode reaches the button.
 */
#include "battle/episode_button_ui.h"

#include <fmt/format.h>

#include "battle/choice_button_layout.h"
#include "battle/episode_popup.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "economy/text_sprites.h"
#include "engine/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {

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
    // The menu scene's own economy prices the episodes.
    if (!Economy) Economy = Object().Owner().FindComponent<EconomyController>();
    // Without a registry or a config controller tierLoop stays false, so the button is shown.
    Object().SetActive(!tierLoop);
    Refresh();
}

void EpisodeButtonUI::Refresh() {
    // Nothing is filled in until Init has found a user controller; the texts keep what they were
    // built with.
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
    // The callback may run after this button is destroyed, so it captures a handle and checks it
    // instead of holding a raw pointer.
    engine::Handle<EpisodeButtonUI> self(this);
    popupController->ShowPopup(popupController->EpisodePopup, [self] {
        if (EpisodeButtonUI* button = self.Get()) button->Refresh();
    });
}

EpisodeButtonUI* EpisodeButtonUI::Create(engine::GameObject& parent, engine::Vec2 position) {
    const ChoiceButtonLayout layout = ChoiceButtonLayout::Build(parent, "Episode", position);
    // Awake subscribes to the click only if Button is set, so the widgets are assigned in this
    // setup callback and not after the component is returned.
    return layout.button->Object().AddComponentWith<EpisodeButtonUI>([&](EpisodeButtonUI& ui) {
        ui.Button = layout.button;
        ui.TitleText = layout.title;
        ui.HighestLevelText = layout.highest;
        ui.CrownMultiplierText = layout.multiplier;
        ui.EpisodeImage = layout.image;
    });
}

}  // namespace game
