/*
 * Drives the tournament popup from opening to closing, both from the menu, where a new run can be
 * entered, and from a battle, where it shows the run's progress. Init reads the finish time from
 * the player record, draws the last received group and then calls Fetch, which asks the backend
 * for a newer one when the shared cache is too old. An answer updates the cache, the record and
 * finishTime before the redraw. The player's own row comes from the record rather than the group.
 * A close press, the end timer and a started run all meet in OnCloseButtonClicked, where isClosing
 * lets the first one win.
 */
#include "online/tournament_popup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "economy/game_utilities_tournament.h"
#include "economy/util.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/functions_controller.h"
#include "online/tournament_entry_ui.h"
#include "online/tournament_leaderboard_ui.h"
#include "online/tournament_league_look.h"
#include "online/tournament_prize_panel_ui.h"
#include "online/tournament_state.h"
#include "profile/registry_user.h"
#include "profile/user_controller.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"
#include "shell/popup_template.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {
void TournamentPopup::StoreGroup(const TournamentDTO& group) {
    // Group and time are written together because Fetch judges the age of the group by
    // LastFetchTime alone.
    Tournament = group;
    LastFetchTime = engine::Time::RealTime();
}

// Both values travel through the template's setup callback, because Init already decides from them
// what to subscribe to and whether to show the entry. The event is not owned here and has to stay
// alive for as long as the popup is subscribed to it.
void OpenTournamentPopup(PWPopupController& popups, bool isJoinEnabled, engine::Event<>* runLevelCompleted,
                         std::function<void()> onComplete) {
    popups.ShowPopup(
        TemplateWithValue<TournamentPopup>(popups.TournamentPopup,
                                           [isJoinEnabled, runLevelCompleted](TournamentPopup& popup) {
                                               popup.IsJoinEnabled = isJoinEnabled;
                                               popup.RunLevelCompleted = runLevelCompleted;
                                           }),
        std::move(onComplete));
}

void TournamentPopup::Init(std::function<void()> onComplete) {
    // Both tournament popups leave the same breadcrumb.
    BeginInit(std::move(onComplete), "EventJoinPopup");
    // Clearing first keeps a repeated Init from leaving two handlers on one button.
    subscriptions.Clear();
    if (PrizeButton) subscriptions += PrizeButton->OnClick.Subscribe([this] { OnPrizeButtonClicked(); });
    if (CloseButton) subscriptions += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
    // With a new entry offered no run is being watched, so the battle's event is ignored even if
    // one was passed.
    if (RunLevelCompleted && !IsJoinEnabled)
        subscriptions += RunLevelCompleted->Subscribe([this] { OnRunLevelCompleted(); });

    UserController& user = RegistryUser();
    // Read before Refresh and Fetch: the time text, the own score and the close timer all work
    // from this copy. A value of -1 stands for no known finish.
    finishTime = user.GetTournamentFinishTime();
    ShowLeagueLook(user.GetTournamentLeague(), LeagueImage, LeagueNameText);
    if (Entry) {
        Entry->Object().SetActive(IsJoinEnabled);
        if (IsJoinEnabled) {
            Entry->OnEnter = [this] { OnEnter(); };
            Entry->Refresh();
        }
    }
    // The template builds the panel 1000 high; the entry block needs the extra height, so it grows
    // to 1159 here. Without an entry the height stays as built.
    if (IsJoinEnabled && Panel) Panel->SizeDelta.y = JOIN_ENABLED_HEIGHT;
    // The template creates the indicator without hiding it, so it is put away before Fetch may
    // show it.
    spin.Hide(LoadingIndicator);
    timeLoop = StartRoutine(TimeTextLoop());
    // What was received before stays on screen while a newer group is fetched, or if that fails.
    Refresh();
    Fetch();
}

void TournamentPopup::OnHide() {
    // Set here as well, so that a fetch answer or a press arriving after the popup was hidden some
    // other way is ignored.
    isClosing = true;
    StopRoutine(timeLoop);
    StopRoutine(closeTimer);
    spin.Kill();
}

void TournamentPopup::OnDestroy() {
    // The handlers capture this, and the level event belongs to the battle, so they must be gone
    // before the popup is.
    subscriptions.Clear();
    spin.Kill();
}

void TournamentPopup::Fetch() {
    // A group stays fresh for less than 30 real seconds: one stored at 100 s is reused at 120 s,
    // but at 130 s the difference is exactly 30 and a new request goes out. The check on
    // LastFetchTime rules out the -1 it holds before the first group.
    const bool fresh =
        Tournament && LastFetchTime >= 0.0 && engine::Time::RealTime() - LastFetchTime < CACHE_SECONDS;
    if (fresh) {
        // No answer will come on this path, so the timer is started from the finish time in the
        // player record.
        RestartCloseTimer();
        return;
    }
    ControllerManager* registry = ControllerManager::Instance;
    FunctionsController* functions = registry ? registry->FunctionsController : nullptr;
    if (!functions) {
        engine::Log::Error("TournamentPopup: no backend functions; the group is not fetched");
        return;
    }
    spin.Show(LoadingIndicator);
    // The answer can arrive after the popup is destroyed; the handle then tests false and nothing
    // is touched.
    functions->GetTournamentRequest(
        RegistryUser().GetTournamentId(),
        [self = engine::Handle<TournamentPopup>(this)](
            bool success, const std::optional<GetTournamentResponseDTO>& response) {
            if (self) self->OnFetched(success, response);
        });
}

void TournamentPopup::OnFetched(bool success, const std::optional<GetTournamentResponseDTO>& response) {
    // Hidden before any of the returns below, so that neither a failure nor a closing popup leaves
    // the indicator spinning.
    spin.Hide(LoadingIndicator);
    if (isClosing) return;
    // The transport, the backend's own success flag and the group itself are checked separately,
    // and the dereferences below rely on all of them.
    if (!success || !response || !response->success || !response->Tournament) {
        engine::Log::Warning("TournamentPopup: the group could not be fetched; the last one stays");
        return;
    }
    StoreGroup(*response->Tournament);
    // The new finish time has to be in place before Refresh and RestartCloseTimer, which both read
    // it. Writing it to the record lets the next Init start from it.
    finishTime = response->Tournament->finishTime;
    RegistryUser().SetTournamentFinishTime(finishTime);
    Refresh();
    RestartCloseTimer();
}

void TournamentPopup::RestartCloseTimer() {
    // From the battle screen the popup stays open past the end of the tournament; closing by
    // itself belongs to the menu variant.
    if (!IsJoinEnabled || isClosing) return;
    // The old timer goes first, so a changed finish time cannot leave two of them running. With a
    // finish time of -1 none is started in its place.
    StopRoutine(closeTimer);
    if (finishTime == -1) return;
    // Widened to 64 bits before subtracting from the clock. A finish at 1000 with the clock at 940
    // gives a 60 second timer; with the clock at 1010 the result is -10, which is raised to 0.
    const std::int64_t left = static_cast<std::int64_t>(finishTime) - engine::Clock::UnixSeconds();
    // An ended tournament closes at the next frame: during Init the popup is not the active one yet.
    closeTimer = Invoke(
        static_cast<double>(std::max<std::int64_t>(left, 0)),
        [this] {
            // The timer has fired, so its handle is dropped before closing and OnHide has no
            // finished routine to stop.
            closeTimer = {};
            OnCloseButtonClicked();
        },
        engine::TimeKind::Real);
}

void TournamentPopup::Refresh() {
    UpdateTimeText();
    RefreshLeaderboard();
    if (Entry && IsJoinEnabled) Entry->Refresh();
}

// Hands the cached group to the list together with the player's own data from the record, so a
// changed nickname or badge shows without a new fetch. During an active run the own score is the
// larger of current and best wave: wave 9 with a best of 12 gives 12, wave 13 gives 13. Otherwise
// OwnScore is left at its default.
void TournamentPopup::RefreshLeaderboard() {
    // Before the first group has arrived there is nothing to list, and the view stays as it is.
    if (!Leaderboard || !Tournament) return;
    UserController& user = RegistryUser();
    TournamentLeaderboardUI::View view;
    view.OwnUserId = OwnTournamentUserId();
    view.League = user.GetTournamentLeague();
    view.OwnNickname = user.GetNickname();
    view.OwnHasDiamondPass = user.IsDiamondBattlePassBought();
    view.OwnBadge = user.GetSelectedBadgeIndex();
    // In a run the own score is the wave being played, before any report of it has reached the backend.
    if (!IsJoinEnabled && GameUtilities::IsTournamentActive(finishTime))
        view.OwnScore = std::max(user.GetTournamentWave(), user.GetHighestTournamentWave());
    Leaderboard->Show(*Tournament, view);
}

void TournamentPopup::UpdateTimeText() {
    if (!TimeText) return;
    // An unknown finish time hides the text instead of showing a tournament that has ended.
    if (finishTime == -1) {
        TimeText->Object().SetActive(false);
        return;
    }
    // Turned on again each time, since an earlier call may have hidden the text before a fetch
    // brought the finish time.
    TimeText->Object().SetActive(true);
    const std::int64_t left = static_cast<std::int64_t>(finishTime) - engine::Clock::UnixSeconds();
    // Days are kept: a tournament runs for several of them.
    TimeText->Text = left <= 0
                         ? std::string(ENDED_TEXT)
                         : TIME_LEFT_PREFIX + Util::GetMinutesSecondsFromSeconds(static_cast<double>(left));
}

engine::Routine TournamentPopup::TimeTextLoop() {
    while (true) {
        // The wait comes first because Init has already written the text through Refresh. The loop
        // has no exit of its own; OnHide stops it through timeLoop.
        co_await engine::WaitForSecondsRealtime(1.0);
        UpdateTimeText();
    }
}

void TournamentPopup::OnRunLevelCompleted() {
    UserController& user = RegistryUser();
    // Up to the best wave the larger of the two does not change, so the list would come out the
    // same: with a best of 12, clearing wave 9 redraws nothing and wave 13 does.
    if (user.GetTournamentWave() > user.GetHighestTournamentWave()) RefreshLeaderboard();
}

void TournamentPopup::OnEnter() {
    // A second press while the popup closes must not pay for another run.
    if (isClosing) return;
    UserController& user = RegistryUser();
    // The free entry is used up before tickets are considered, so a player holding both keeps the
    // tickets.
    if (TournamentEntryUI::IsEntryFree(user)) {
        user.SetTournamentFreeJoin(false);
    } else if (user.GetTicket() > 0) {
        user.SetTicket(user.GetTicket() - 1);
    } else {
        // With neither a free entry nor a ticket nothing changes and the popup stays open.
        return;
    }
    // The wave and the game type are set before the scene is requested, so the run finds them
    // ready.
    user.SetTournamentWave(1);
    BattleSession::GameType = GameType::Tournament;
    ControllerManager* registry = ControllerManager::Instance;
    if (registry && registry->SceneLoadingController)
        registry->SceneLoadingController->OpenScene(GAMEPLAY_SCENE, SceneTransition::Black);
    else
        engine::Log::Error("TournamentPopup: no scene loader; the tournament run cannot open");
    OnCloseButtonClicked();
}

void TournamentPopup::OnPrizeButtonClicked() {
    if (!PrizePanel) return;
    // Stays empty when there is no list or the player has no place in it; the prize panel then
    // opens without a highlighted row.
    std::optional<int> row;
    if (Leaderboard) {
        if (const auto place = Leaderboard->OwnPlace()) row = GetPrizeRow(*place);
    }
    PrizePanel->Open(RegistryUser().GetTournamentLeague(), row);
}

void TournamentPopup::OnCloseButtonClicked() {
    // The button, the timer and OnEnter can all arrive here, and the completion callback must run
    // once.
    if (isClosing) return;
    isClosing = true;
    CloseWithCallback();
}

namespace {

constexpr engine::Vec2 PANEL_SIZE{960.0f, 1000.0f};
using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
using popup_colors::LABEL_COLOR;
using popup_colors::BUTTON_COLOR;
constexpr engine::Color WAITING_COLOR{0.35f, 0.38f, 0.48f, 1.0f};
using popup_colors::INDICATOR_COLOR;

}  // namespace

// Builds the widget tree first and attaches the component last, so its setup callback can fill in
// pointers to widgets that already exist. The prize panel hangs under the root rather than the
// main panel, beside it in the tree.
engine::Prefab TournamentPopup::Template() {
    return {
        "TournamentPopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::UiImage* panelImage = engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE);
            engine::GameObject& panel = panelImage->Object();
            // Half of 1000, so positions measured from the top start at 500: the league image is
            // centred at 500 - 90 = 410.
            const float top = PANEL_SIZE.y * 0.5f;
            engine::UiImage* league = engine::CreateUiPanel(panel, "LeagueImage", TEXT_COLOR,
                                                            {-330.0f, top - 90.0f}, {120.0f, 120.0f});
            engine::UiText* leagueName = engine::CreateUiLabel(panel, "LeagueNameText", "", 52.0f, TEXT_COLOR,
                                                               {40.0f, top - 70.0f}, {560.0f, 80.0f}, true);
            engine::UiText* time = engine::CreateUiLabel(panel, "TimeText", "", 36.0f, LABEL_COLOR,
                                                         {40.0f, top - 140.0f}, {560.0f, 60.0f});
            TournamentLeaderboardUI* board =
                TournamentLeaderboardUI::Create(panel, {0.0f, -40.0f}, {860.0f, 640.0f});
            engine::UiButton* prizes =
                engine::CreateUiButton(panel, "PrizeButton", "PRIZES", 40.0f, BUTTON_COLOR, TEXT_COLOR,
                                       {300.0f, top - 200.0f}, {240.0f, 80.0f});
            engine::UiButton* close =
                engine::CreateUiButton(panel, "CloseButton", "X", 48.0f, WAITING_COLOR, TEXT_COLOR,
                                       {420.0f, top - 55.0f}, {90.0f, 90.0f});
            // Placed for the taller panel: -1159 / 2 + 100 = -479.5, which is 100 above its lower
            // edge.
            TournamentEntryUI* entry = TournamentEntryUI::Create(panel, -JOIN_ENABLED_HEIGHT * 0.5f + 100.0f);
            engine::GameObject* indicator = &engine::CreateUiPanel(panel, "LoadingIndicator", INDICATOR_COLOR,
                                                                   {0.0f, 0.0f}, {80.0f, 80.0f})
                                                 ->Object();
            TournamentPrizePanelUI* prizePanel = TournamentPrizePanelUI::Create(root, {940.0f, 1100.0f});

            root.AddComponentWith<TournamentPopup>([&](TournamentPopup& popup) {
                popup.canvasGroup = group;
                popup.Panel = panel.GetComponent<engine::UiRect>();
                popup.LeagueImage = league;
                popup.LeagueNameText = leagueName;
                popup.TimeText = time;
                popup.Leaderboard = board;
                popup.Entry = entry;
                popup.PrizeButton = prizes;
                popup.PrizePanel = prizePanel;
                popup.CloseButton = close;
                popup.LoadingIndicator = indicator;
            });
        }};
}

}  // namespace game
