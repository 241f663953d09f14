/*
 * Puts a button on the battle screen that opens the tournament popup. Create builds it hidden,
 * Init decides once whether it shows, and Update can only hide it again, so nothing appears until
 * Init has run. ShouldShow makes both decisions from the battle session's game type and the user's
 * tournament id and finish time.
 */
#include "online/tournament_button_ui.h"

#include <cassert>

#include "economy/game_utilities_tournament.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "online/tournament_popup.h"
#include "profile/user_controller.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {

void TournamentButtonUI::Awake() {
    if (Button) clicks += Button->OnClick.Subscribe([this] { OnClick(); });
}

void TournamentButtonUI::OnDestroy() {
    clicks.Clear();
}

void TournamentButtonUI::Init() {
    if (Button) Button->Object().SetActive(ShouldShow());
}

// The tournament can end during the run; the button goes with it.
void TournamentButtonUI::Update() {
    // Tests ActiveSelf first, so a hidden button costs no further checks each frame and is not
    // brought back here.
    if (Button && Button->Object().ActiveSelf() && !ShouldShow()) Button->Object().SetActive(false);
}

bool TournamentButtonUI::IsShown() const {
    return Button && Button->Object().ActiveSelf();
}

// A missing registry or user counts as "do not show" instead of failing, unlike OnClick, which
// asserts its registry.
bool TournamentButtonUI::ShouldShow() const {
    ControllerManager* registry = ControllerManager::Instance;
    const UserController* user = registry ? registry->UserController : nullptr;
    return user && BattleSession::GameType == GameType::Tournament && !user->GetTournamentId().empty() &&
           GameUtilities::IsTournamentActive(user->GetTournamentFinishTime());
}

void TournamentButtonUI::OnClick() {
    ControllerManager* registry = ControllerManager::Instance;
    assert(registry && registry->PopupController);
    OpenTournamentPopup(*registry->PopupController, false, RunLevelCompleted);
}

TournamentButtonUI* TournamentButtonUI::Create(engine::GameObject& parent, engine::Vec2 position) {
    constexpr engine::Color BUTTON_COLOR{0.85f, 0.62f, 0.18f, 1.0f};
    constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    engine::GameObject* holder =
        engine::CreateUiElement(parent, "TournamentBattleButtonHolder", position, {});
    engine::UiButton* button = engine::CreateUiButton(*holder, "TournamentBattleButton", "RANK", 36.0f,
                                                      BUTTON_COLOR, TEXT_COLOR, {}, {140.0f, 120.0f});
    // Only the button's object is switched off; the component sits on the holder, which stays
    // active, so hiding the button does not stop Update.
    button->Object().SetActive(false);
    return holder->AddComponentWith<TournamentButtonUI>([&](TournamentButtonUI& ui) { ui.Button = button; });
}

}  // namespace game
