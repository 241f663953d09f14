/*
 * Runs the menu's tournament button as a small state machine. InitUI picks the state: without a
 * stored tournament id it decides locally between Join and Inactive, otherwise it asks the backend
 * and OnFetched sets the state from the answer. Show turns the state into what is visible and
 * pressable, and OnClick and Open choose the popup from it. Claims, an approaching end and a press
 * on an ended tournament all lead back to InitUI, so the state is worked out in one path.
 */
#include "online/tournament_menu_button_ui.h"

#include <cassert>
#include <chrono>

#include <fmt/format.h>

#include "economy/config_controller.h"
#include "economy/game_utilities_tournament.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_tweens.h"
#include "online/functions_controller.h"
#include "online/tournament_claim_popup.h"
#include "online/tournament_popup.h"
#include "online/tournament_state.h"
#include "profile/registry_user.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {
namespace {

constexpr std::int64_t DAY_SECONDS = 86'400;
constexpr std::int64_t HOUR_SECONDS = 3'600;
constexpr int COUNTDOWN_LOOKAHEAD_DAYS = 7;

}  // namespace

// The search begins with tomorrow, so on a Wednesday the target is already Saturday. Wednesday
// 10:00 UTC is 2 days and 14 hours before Saturday 00:00, which gives "2d 14h " after the heading.
std::string TournamentMenuButtonUI::GetCountdownText(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const sys_days today = floor<days>(sys_seconds{seconds(unixSeconds)});
    std::int64_t target = unixSeconds;
    // Seven days ahead cover every weekday once, so a target is always found.
    for (int ahead = 1; ahead <= COUNTDOWN_LOOKAHEAD_DAYS; ++ahead) {
        const sys_days day = today + days(ahead);
        const weekday dayOfWeek{day};
        if (dayOfWeek == Wednesday || dayOfWeek == Saturday) {
            target = duration_cast<seconds>(day.time_since_epoch()).count();
            break;
        }
    }
    const std::int64_t left = target - unixSeconds;
    const std::int64_t wholeDays = left / DAY_SECONDS;
    const std::int64_t wholeHours = (left % DAY_SECONDS) / HOUR_SECONDS;
    std::string text = "Next In\n";
    // Parts that are zero are left out and minutes are dropped, so in the last hour only the
    // heading remains.
    if (wholeDays >= 1) text += fmt::format("{}d ", wholeDays);
    if (wholeHours >= 1) text += fmt::format("{}h ", wholeHours);
    return text;
}

void TournamentMenuButtonUI::Awake() {
    if (Button) subscriptions += Button->OnClick.Subscribe([this] { OnClick(); });
    subscriptions += TournamentClaimPopup::TournamentClaimed.Subscribe([this] { OnTournamentClaimed(); });
}

void TournamentMenuButtonUI::OnDestroy() {
    // The callbacks capture a bare this, and the claim event belongs to the popup's class, not to
    // this button, so the subscriptions must end with the component.
    subscriptions.Clear();
    badgeTween.Kill();
}

void TournamentMenuButtonUI::Init() {
    // The badge stays at scale zero until PlayBadge grows it, which happens only once a fetch has
    // brought a tournament.
    if (NotificationBadge) NotificationBadge->SetLocalScale(0.0f);
    InitUI();
}

bool TournamentMenuButtonUI::IsUnlockedInTierLoop() const {
    ControllerManager* registry = ControllerManager::Instance;
    const ConfigController* config = registry ? registry->ConfigController : nullptr;
    return config && config->IsTierLoopEnabled && RegistryUser().IsTournamentUnlocked();
}

void TournamentMenuButtonUI::InitUI() {
    // A watch left from an earlier state must not trigger another fetch on top of this one.
    StopRoutine(endTimer);
    UserController& user = RegistryUser();
    const std::string id = user.GetTournamentId();
    if (id.empty()) {
        ControllerManager* registry = ControllerManager::Instance;
        const bool tierLoop =
            registry && registry->ConfigController && registry->ConfigController->IsTierLoopEnabled;
        // In the tier loop the unlock flag decides; otherwise the highest episode must be above 4,
        // so 5 is the first that qualifies.
        const bool reachable =
            tierLoop ? user.IsTournamentUnlocked() : user.GetHighestEpisode() > JOIN_AFTER_EPISODE;
        state = GameUtilities::IsTournamentJoinable() && reachable ? TournamentButtonState::Join
                                                                   : TournamentButtonState::Inactive;
        Show();
        return;
    }
    engine::Log::Debug("Tournament Id: {}", id);
    // Fetch comes before Show because it sets Inactive at once when there is no backend. Otherwise
    // the button goes on showing its previous state until an answer changes it.
    Fetch(id);
    Show();
}

void TournamentMenuButtonUI::Fetch(const std::string& tournamentId) {
    ControllerManager* registry = ControllerManager::Instance;
    FunctionsController* functions = registry ? registry->FunctionsController : nullptr;
    if (!functions) {
        engine::Log::Error("TournamentMenuButtonUI: no backend functions; the tournament is not fetched");
        state = TournamentButtonState::Inactive;
        return;
    }
    functions->GetTournamentRequest(
        tournamentId, [self = engine::Handle<TournamentMenuButtonUI>(this)](
                          bool success, const std::optional<GetTournamentResponseDTO>& response) {
            if (self) self->OnFetched(success, response);
        });
}

void TournamentMenuButtonUI::OnFetched(bool success,
                                       const std::optional<GetTournamentResponseDTO>& response) {
    // The request can succeed while the backend still reports a failure inside the response, so
    // both flags have to hold.
    if (!success || !response || !response->success) {
        state = TournamentButtonState::Inactive;
        Show();
        return;
    }
    UserController& user = RegistryUser();
    // The group no longer exists on the backend, so the local tournament state is reset and InitUI
    // decides anew from the profile.
    if (response->isRemoved) {
        ResetTournamentState(user);
        InitUI();
        return;
    }
    if (!response->Tournament) {
        engine::Log::Warning("TournamentMenuButtonUI: the answer holds no tournament");
        state = TournamentButtonState::Inactive;
        Show();
        return;
    }
    PlayBadge();
    const TournamentDTO& group = *response->Tournament;
    Tournament = group;
    // Storing the finish time lets OnClick notice an ended tournament without asking the backend
    // first.
    user.SetTournamentFinishTime(group.finishTime);
    // The status is judged by the server's time from the same answer, while the watch below counts
    // by the engine's clock.
    switch (GameUtilities::GetTournamentStatus(group.finishTime, response->serverTime)) {
        case GameUtilities::TOURNAMENT_INVALID:
            state = TournamentButtonState::Inactive;
            ResetTournamentState(user);
            break;
        case GameUtilities::TOURNAMENT_ENDED:
            state = TournamentButtonState::Claim;
            break;
        default: {
            state = TournamentButtonState::Active;
            const std::int64_t left =
                static_cast<std::int64_t>(group.finishTime) - engine::Clock::UnixSeconds();
            // With 90 seconds left the state is fetched again after 90 seconds. With 600 or more,
            // or with an end already past by this clock, no watch is set.
            if (left >= 0 && left < END_WATCH_SECONDS) {
                // Each new answer replaces the earlier watch, so two never run side by side.
                StopRoutine(endTimer);
                endTimer = Invoke(
                    static_cast<double>(left),
                    [this] {
                        // The handle is emptied first because InitUI stops whatever endTimer
                        // refers to, which would be the routine now running.
                        endTimer = {};
                        InitUI();
                    },
                    engine::TimeKind::Real);
            }
            break;
        }
    }
    Show();
}

void TournamentMenuButtonUI::Show() {
    if (!Button) return;
    const bool inactive = state == TournamentButtonState::Inactive;
    // The countdown text is a child of the button, so the button's object has to stay active for
    // it to be seen; Interactable alone then keeps presses out.
    const bool countdown = inactive && IsUnlockedInTierLoop();
    Button->Object().SetActive(!inactive || countdown);
    Button->Interactable = !inactive;
    if (CountdownText) {
        CountdownText->Object().SetActive(countdown);
        if (countdown) CountdownText->Text = GetCountdownText(engine::Clock::UnixSeconds());
    }
}

void TournamentMenuButtonUI::PlayBadge() {
    if (!NotificationBadge) return;
    // A running tween has to end before the scale is reset, or both would write to it. The new one
    // goes from 0 to 1.1 and settles at 1, taking 0.25 seconds in all.
    badgeTween.Kill();
    NotificationBadge->SetLocalScale(0.0f);
    badgeTween = engine::Tweens()
                     .Sequence()
                     .Append(engine::ScaleTo(NotificationBadge, BADGE_GROW_SCALE, BADGE_GROW_DURATION))
                     .Append(engine::ScaleTo(NotificationBadge, 1.0f, BADGE_SETTLE_DURATION))
                     .SetRealtime()
                     .SetLink(NotificationBadge);
}

// A press passes several gates in order: the tournament must not have ended unnoticed, the state
// must offer something, the backend must be able to send, and a nickname must be set. Only then
// does Open run.
void TournamentMenuButtonUI::OnClick() {
    badgeTween.Kill();
    if (NotificationBadge)
        badgeTween = engine::ScaleTo(NotificationBadge, 0.0f, BADGE_HIDE_DURATION)
                         .SetRealtime()
                         .SetLink(NotificationBadge);
    UserController& user = RegistryUser();
    // Ended since the last fetch: fetching again turns the button to Claim.
    if (state == TournamentButtonState::Active &&
        !GameUtilities::IsTournamentActive(user.GetTournamentFinishTime())) {
        // This press only refreshes the state; opening the claim takes another press once the
        // answer is in.
        InitUI();
        return;
    }
    if (state == TournamentButtonState::Inactive) return;
    ControllerManager* registry = ControllerManager::Instance;
    assert(registry && registry->PopupController);
    PWPopupController& popups = *registry->PopupController;
    if (!registry->FunctionsController || !registry->FunctionsController->CanSend()) {
        popups.ShowPopup(popups.CloudSaveWarningPopup);
        return;
    }
    if (!user.IsNicknameSet()) {
        // The nickname is checked again in the callback, since the popup may finish without one
        // being set, and the handle covers a button destroyed in the meantime.
        popups.ShowPopup(popups.NicknamePopup, [self = engine::Handle<TournamentMenuButtonUI>(this)] {
            if (self && RegistryUser().IsNicknameSet()) self->Open();
        });
        return;
    }
    Open();
}

void TournamentMenuButtonUI::Open() {
    ControllerManager* registry = ControllerManager::Instance;
    assert(registry && registry->PopupController);
    PWPopupController& popups = *registry->PopupController;
    // The state is read at this moment and not at the press, because an answer may have changed it
    // while the nickname popup was open.
    switch (state) {
        case TournamentButtonState::Active:
            OpenTournamentPopup(popups, true);
            break;
        case TournamentButtonState::Join:
            popups.ShowTournamentJoinPopup();
            break;
        case TournamentButtonState::Claim:
            popups.ShowPopup(popups.TournamentClaimPopup);
            break;
        case TournamentButtonState::Inactive:
            break;
    }
}

void TournamentMenuButtonUI::OnTournamentClaimed() {
    // The claim changes what the profile holds, so the state is worked out again from the start.
    InitUI();
}

void TournamentMenuButtonUI::OnBattlePassRewardClaimed() {
    InitUI();
}

namespace {

constexpr engine::Color BUTTON_COLOR{0.27f, 0.45f, 0.68f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color BADGE_COLOR{0.9f, 0.22f, 0.25f, 1.0f};

}  // namespace

// The component sits on the holder and the button is its child, so Show can switch the button off
// without switching off the object that runs the component.
TournamentMenuButtonUI* TournamentMenuButtonUI::Create(engine::GameObject& parent, engine::Vec2 position) {
    constexpr engine::Vec2 SIZE{600.0f, 130.0f};
    engine::GameObject* holder = engine::CreateUiElement(parent, "TournamentMenuButton", position, SIZE);
    engine::UiButton* button = engine::CreateUiButton(*holder, "TournamentButton", "TOURNAMENT", 48.0f,
                                                      BUTTON_COLOR, TEXT_COLOR, {}, SIZE);
    engine::GameObject* badge =
        &engine::CreateUiPanel(button->Object(), "TournamentNotificationBadge", BADGE_COLOR,
                               {SIZE.x * 0.5f - 20.0f, SIZE.y * 0.5f - 20.0f}, {50.0f, 50.0f},
                               engine::ImageShape::Circle)
             ->Object();
    badge->SetLocalScale(0.0f);
    engine::UiText* countdown =
        engine::CreateUiLabel(button->Object(), "TournamentCountdownText", "", 30.0f, TEXT_COLOR,
                              {0.0f, -SIZE.y * 0.5f - 40.0f}, {400.0f, 80.0f});
    countdown->Object().SetActive(false);
    // The button starts hidden and appears only when Show finds a state that calls for it.
    button->Object().SetActive(false);
    return holder->AddComponentWith<TournamentMenuButtonUI>([&](TournamentMenuButtonUI& ui) {
        ui.Button = button;
        ui.NotificationBadge = badge;
        ui.CountdownText = countdown;
    });
}

}  // namespace game
