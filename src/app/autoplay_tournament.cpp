/*
 * Steers the bot through sign-up, naming and entry of a tournament, and ends its battles at the
 * wave cap. Each call to InMenu looks at the type of the popup in front and does what that one
 * needs, so the popups may come in whatever order the game shows them. What carries over between
 * calls is whether the sign-up was sent and the last leaderboard row read. InBattle works the same
 * way, one press per look, until the run is left.
 */
#include "app/autoplay_tournament.h"

#include <fmt/format.h>

#include "analytics/analytics_controller.h"
#include "battle/game_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_query.h"
#include "online/cloud_save_popup.h"
#include "online/cloud_save_warning_popup.h"
#include "online/nickname_popup.h"
#include "online/tournament_join_popup.h"
#include "online/tournament_leaderboard_ui.h"
#include "online/tournament_popup.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {
namespace {

// Does nothing when the field is not found or has no input component; the caller is not told.
void Type(engine::Engine& engine, const std::string& field, const std::string& text) {
    engine::GameObject* object = engine::FindUi(engine, field);
    if (auto* input = object ? object->GetComponent<engine::UiInputField>() : nullptr) input->SetText(text);
}

}  // namespace

AutoplayTournament::Step AutoplayTournament::InMenu(engine::Engine& engine, bool enter) {
    ControllerManager* registry = ControllerManager::Instance;
    PWPopupController* popups = registry ? registry->PopupController : nullptr;
    Popup* active = popups ? popups->ActivePopup() : nullptr;
    if (active == nullptr) {
        // Also the way back in after a popup has closed: the next look finds none in front and
        // presses again.
        engine::PressIfPressable(engine, "TournamentButton");
        return Step::Working;
    }
    if (dynamic_cast<CloudSaveWarningPopup*>(active)) {
        engine::PressIfPressable(engine, "CloudSaveWarningButton");
    } else if (auto* account = dynamic_cast<CloudSavePopup*>(active)) {
        // While a request is under way the popup's state is not yet the answer, so nothing is
        // typed or pressed.
        if (account->IsLoading()) return Step::Working;
        switch (account->State()) {
            case CloudSaveState::Login:
                // The bot creates an account instead of logging in; the next look then finds the
                // SignUp state.
                engine::PressIfPressable(engine, "SwitchToSignUpButton");
                break;
            case CloudSaveState::SignUp:
                // One try: a refused sign-up would refuse again, and the popup shows why.
                if (signUpSent_) return Step::NoEntry;
                Type(engine, "SignUpEmailInput", email_);
                Type(engine, "SignUpPasswordInput", password_);
                // Set only when the press went through. If the button could not be pressed, the
                // next look types both fields again and retries.
                signUpSent_ = engine::PressIfPressable(engine, "SignUpButton");
                break;
            case CloudSaveState::LoggedIn:
                engine::PressIfPressable(engine, "CloudSaveCloseButton");
                break;
        }
    } else if (auto* naming = dynamic_cast<NicknamePopup*>(active)) {
        if (naming->IsLoading()) return Step::Working;
        Type(engine, "NicknameInputField", nickname_);
        engine::PressIfPressable(engine, "DoneButton");
    } else if (auto* board = dynamic_cast<TournamentPopup*>(active);
               board && (board->IsLoading() || !enter)) {
        // Loading comes first even when only looking, since the rows are read once the popup has
        // finished loading.
        if (board->IsLoading()) return Step::Working;
        ReadBoard(*board);
        popups->CloseActivePopup();
        return Step::PlaceRead;
    } else if (dynamic_cast<TournamentJoinPopup*>(active) || dynamic_cast<TournamentPopup*>(active)) {
        // The join popup also lands here but has no leaderboard to read, hence the second cast.
        if (auto* board = dynamic_cast<TournamentPopup*>(active)) ReadBoard(*board);
        if (engine::PressIfPressable(engine, "EnterButton")) return Step::RunStarted;
        // Enter could not be pressed. An advert on offer or the waiting button means there is no
        // entry now; with neither, the popup gets another look.
        if (engine::CanPress(engine, "AdButton") || engine::IsShown(engine, "WaitingButton"))
            return Step::NoEntry;
    } else {
        // Offers and requests on the way are declined as a player closes them.
        popups->CloseActivePopup();
    }
    return Step::Working;
}

void AutoplayTournament::ReadBoard(const TournamentPopup& popup) {
    if (!popup.Leaderboard) return;
    // Without a row of the player's own, the board read earlier stays. Players is the number of
    // rows listed.
    for (const LeaderboardEntry& entry : popup.Leaderboard->Entries()) {
        if (!entry.IsOwn) continue;
        board_ = Board{entry.Place, static_cast<int>(popup.Leaderboard->Entries().size()), entry.User.point};
    }
}

bool AutoplayTournament::InBattle(engine::Engine& engine) {
    ControllerManager* registry = ControllerManager::Instance;
    if (GameController::GameType != GameType::Tournament || !registry || !registry->UserController)
        return false;
    // With a cap of 10, wave 9 plays on and wave 10 starts the exit.
    if (registry->UserController->GetTournamentWave() < waveCap_) return false;
    // The cap is reached: leave the run from the battle's settings, as a player would.
    if (engine::PressIfPressable(engine, "EndRoundButton")) return true;
    // Leaving takes two looks: the first finds no end button to press and opens the settings, a
    // later one presses the end button there.
    return engine::PressIfPressable(engine, "SettingsButton");
}

std::string AutoplayTournament::RunLine(const AutoplayTournamentRun& run) {
    return fmt::format("tournament run {}: wave {}, best wave {}", run.Number, run.Wave, run.BestWave);
}

}  // namespace game
