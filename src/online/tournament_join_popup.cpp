/*
 * Lets the player join a tournament and starts its run. A click in the entry controls reaches
 * OnEnter, which sends one request and shows the spinner. OnJoined then either shows an error or
 * charges the entry, stores the group, resets the run's progress, opens the battle scene and
 * closes the popup. isWaiting keeps a second request from going out, and isClosing stops clicks
 * and late answers once the popup is on its way out.
 */
#include "online/tournament_join_popup.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/functions_controller.h"
#include "online/tournament_entry_ui.h"
#include "online/tournament_league_look.h"
#include "online/tournament_popup.h"
#include "online/tournament_prize_panel_ui.h"
#include "profile/registry_user.h"
#include "profile/user_controller.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {
void TournamentJoinPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "EventJoinPopup");
    subscriptions.Clear();
    if (PrizeButton) subscriptions += PrizeButton->OnClick.Subscribe([this] { OnPrizeButtonClicked(); });
    if (CloseButton) subscriptions += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
    ShowLeagueLook(RegistryUser().GetTournamentLeague(), LeagueImage, LeagueNameText);
    if (ErrorText) ErrorText->Object().SetActive(false);
    spin.Hide(LoadingIndicator);
    if (Entry) {
        // The entry controls choose which button shows and whether entering is allowed; the popup
        // supplies only what entering does.
        Entry->OnEnter = [this] { OnEnter(); };
        Entry->Refresh();
    }
}

// Marks the popup as closing even when it is hidden by something other than its own button. An
// answer that comes later is then ignored, and a later close click does nothing.
void TournamentJoinPopup::OnHide() {
    isClosing = true;
    spin.Kill();
}

void TournamentJoinPopup::OnDestroy() {
    subscriptions.Clear();
    spin.Kill();
}

void TournamentJoinPopup::OnEnter() {
    if (isWaiting || isClosing) return;
    // Frees the place for the spinner. Every way out of the request must reach Refresh again, or
    // the player is left without a button; ShowError and OnJoined both do so.
    if (Entry) Entry->HideButtons();
    if (ErrorText) ErrorText->Object().SetActive(false);
    ControllerManager* registry = ControllerManager::Instance;
    FunctionsController* functions = registry ? registry->FunctionsController : nullptr;
    // Signed out nothing is sent and no answer would come to stop the spinner.
    if (!functions || !functions->CanSend()) {
        ShowError();
        return;
    }
    // Set before sending, so that an answer delivered during the call itself still finds the flag
    // and the spinner to clear.
    isWaiting = true;
    spin.Show(LoadingIndicator);
    // The answer may come after the popup is destroyed, so the callback holds a handle and tests
    // it instead of capturing a bare this.
    functions->JoinTournamentRequest(
        [self = engine::Handle<TournamentJoinPopup>(this)](
            bool success, const std::optional<JoinTournamentResponseDTO>& response) {
            if (self) self->OnJoined(success, response);
        });
}

// Waiting ends first, on success and failure alike, so the player can try again after an error.
void TournamentJoinPopup::OnJoined(bool success, const std::optional<JoinTournamentResponseDTO>& response) {
    isWaiting = false;
    spin.Hide(LoadingIndicator);
    // From here on a closing popup changes nothing: no charge, no stored group and no scene
    // change.
    if (isClosing) return;
    // Four things must hold: the call went through, a response was read, the backend accepted, and
    // it sent a group. Missing any one leaves tickets and tournament state as they were.
    if (!success || !response || !response->success || !response->Tournament) {
        // Only a refusal that carries a message is logged; the player sees the same fixed text in
        // every case.
        if (success && response && !response->message.empty())
            engine::Log::Warning("The backend refused the tournament join: {}", response->message);
        ShowError();
        return;
    }
    if (Entry) Entry->Refresh();
    UserController& user = RegistryUser();
    // Charged only now that the backend placed the player.
    if (TournamentEntryUI::IsEntryFree(user))
        user.SetTournamentFreeJoin(false);
    else
        user.SetTicket(user.GetTicket() - 1);
    // Refers into the response, so it is valid only while this method runs; the id and finish time
    // needed later go into the user record.
    const TournamentDTO& group = *response->Tournament;
    TournamentPopup::StoreGroup(group);
    // Starts the run afresh: wave 1, with no highest wave carried over from an earlier tournament.
    user.SetTournamentWave(1);
    user.SetHighestTournamentWave(0);
    engine::Log::Debug("Tournament Id: {}", group.tournamentId);
    // Id, finish time and game type are what TournamentButtonUI reads to decide whether to show in
    // battle, so all three are in place before the scene is opened.
    user.SetTournamentId(group.tournamentId);
    user.SetTournamentFinishTime(group.finishTime);
    BattleSession::GameType = GameType::Tournament;
    ControllerManager* registry = ControllerManager::Instance;
    if (registry && registry->SceneLoadingController)
        registry->SceneLoadingController->OpenScene(GAMEPLAY_SCENE, SceneTransition::Black);
    else
        engine::Log::Error("TournamentJoinPopup: no scene loader; the tournament run cannot open");
    // Runs even when no scene loader was found. Going through the button's handler sets isClosing
    // as well, so a click during the closing does not run the callback twice.
    OnCloseButtonClicked();
}

// Also undoes HideButtons, so it must be used for each failure after OnEnter has hidden the
// buttons.
void TournamentJoinPopup::ShowError() {
    if (Entry) Entry->Refresh();
    if (ErrorText) {
        ErrorText->Text = JOIN_ERROR;
        ErrorText->Object().SetActive(true);
    }
}

void TournamentJoinPopup::OnPrizeButtonClicked() {
    // Reads the league from the record at each click, so the prizes follow a league that changed
    // after Init.
    if (PrizePanel) PrizePanel->Open(RegistryUser().GetTournamentLeague(), std::nullopt);
}

void TournamentJoinPopup::OnCloseButtonClicked() {
    if (isClosing) return;
    isClosing = true;
    CloseWithCallback();
}

namespace {

// Children are placed from the panel's centre, so the usable range is -450 to 450 across and -410
// to 410 in height.
constexpr engine::Vec2 PANEL_SIZE{900.0f, 820.0f};
using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
using popup_colors::LABEL_COLOR;
using popup_colors::BUTTON_COLOR;
using popup_colors::CLOSE_COLOR;
constexpr engine::Color ERROR_COLOR{0.9f, 0.22f, 0.25f, 1.0f};
using popup_colors::INDICATOR_COLOR;

}  // namespace

engine::Prefab TournamentJoinPopup::Template() {
    return {
        "TournamentJoinPopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject& panel =
                engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
            engine::CreateUiLabel(panel, "TournamentTitle", "TOURNAMENT", 60.0f, TEXT_COLOR, {0.0f, 330.0f},
                                  {700.0f, 90.0f}, true);
            engine::UiImage* league =
                engine::CreateUiPanel(panel, "LeagueImage", TEXT_COLOR, {0.0f, 160.0f}, {200.0f, 200.0f});
            engine::UiText* leagueName = engine::CreateUiLabel(panel, "LeagueNameText", "", 48.0f, TEXT_COLOR,
                                                               {0.0f, 20.0f}, {700.0f, 80.0f}, true);
            engine::CreateUiLabel(panel, "JoinDescription", "Reach the highest wave before the end", 34.0f,
                                  LABEL_COLOR, {0.0f, -60.0f}, {800.0f, 60.0f});
            engine::UiButton* prizes =
                engine::CreateUiButton(panel, "PrizeButton", "PRIZES", 40.0f, BUTTON_COLOR, TEXT_COLOR,
                                       {0.0f, -150.0f}, {260.0f, 80.0f});
            TournamentEntryUI* entry = TournamentEntryUI::Create(panel, -280.0f);
            // Spans -400 to -340, directly under the entry buttons, which are 120 high around -280
            // and so end at -340.
            engine::UiText* error = engine::CreateUiLabel(panel, "JoinErrorText", "", 32.0f, ERROR_COLOR,
                                                          {0.0f, -370.0f}, {820.0f, 60.0f});
            // Takes the exact place of the entry buttons: their group is at (0, -280) and they sit
            // 120 to its right. Moving the entry controls means moving this too.
            engine::GameObject* indicator = &engine::CreateUiPanel(panel, "LoadingIndicator", INDICATOR_COLOR,
                                                                   {120.0f, -280.0f}, {80.0f, 80.0f})
                                                 ->Object();
            // The button's edges reach 435 and 395, which leaves 15 to the panel's right and top
            // edges.
            engine::UiButton* close = engine::CreateUiButton(panel, "CloseButton", "X", 48.0f, CLOSE_COLOR,
                                                             TEXT_COLOR, {390.0f, 350.0f}, {90.0f, 90.0f});
            // Created on the root and larger than the join panel, 940 by 1100 against 900 by 820,
            // so it can cover it.
            TournamentPrizePanelUI* prizePanel = TournamentPrizePanelUI::Create(root, {940.0f, 1100.0f});
            root.AddComponentWith<TournamentJoinPopup>([&](TournamentJoinPopup& popup) {
                popup.canvasGroup = group;
                popup.LeagueImage = league;
                popup.LeagueNameText = leagueName;
                popup.Entry = entry;
                popup.ErrorText = error;
                popup.LoadingIndicator = indicator;
                popup.PrizeButton = prizes;
                popup.PrizePanel = prizePanel;
                popup.CloseButton = close;
            });
        }};
}

}  // namespace game
