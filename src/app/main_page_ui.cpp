/*
 * Runs the menu's battle page. Awake collects the shared controllers and subscribes to the events;
 * Start then offers to resume a run or, failing that, may ask for a rating. A press on play wipes
 * the old level data, prepares a new run and opens either a selection popup or the battle scene.
 * That press also marks the session as played, which the rating rule requires.
 */
#include "app/main_page_ui.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/new_run.h"
#include "app/tab_bar_ui.h"
#include "battle/episode_button_ui.h"
#include "battle/game_controller.h"
#include "battle/tier_button_ui.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "online/tournament_menu_button_ui.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {
namespace {

// Templates of other features arrive one by one; an empty one is not opened.
bool ShowIfPresent(PWPopupController* popups, const engine::Prefab& popupTemplate) {
    // The result steers the callers: false lets Start go on to the rating and lets the play button
    // go on to open the battle.
    if (popups == nullptr || !popupTemplate.build) return false;
    popups->ShowPopup(popupTemplate);
    return true;
}

}  // namespace

void MainPageUI::Awake() {
    // Without a registry the three pointers stay null, so the code below tests them before use.
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        popupController = registry->PopupController;
        sceneLoadingController = registry->SceneLoadingController;
    }
    if (PlayButton) subscriptions_ += PlayButton->OnClick.Subscribe([this] { OnPlayButtonClicked(); });
    subscriptions_ += TabBarUI::TutorialStarted.Subscribe([this] { OnTutorialStarted(); });
    subscriptions_ += TabBarUI::TutorialCompleted.Subscribe([this] { OnTutorialCompleted(); });
}

void MainPageUI::Start() {
    const bool resumeOffered = OpenResumeOffer();
    if (EpisodeButton) EpisodeButton->Init();
    if (TierButton) TierButton->Init();
    if (TournamentButton) TournamentButton->Init();
    // A second popup would close the resume offer, so the rating waits for the next visit.
    if (!resumeOffered) ApplyRateUsRule();
}

bool MainPageUI::OpenResumeOffer() {
    if (userController == nullptr || !userController->IsUserInGame() || userController->GetLevel() == 1)
        return false;
    // The conditional only keeps a null controller from being dereferenced while the argument is
    // built; ShowIfPresent then returns false and the empty prefab is not shown.
    return ShowIfPresent(popupController, popupController ? popupController->ResumePopup : engine::Prefab{});
}

void MainPageUI::OnTutorialStarted() {
    if (PlayButton) PlayButton->Interactable = false;
}

void MainPageUI::OnTutorialCompleted() {
    if (PlayButton) PlayButton->Interactable = true;
}

void MainPageUI::ClearLevelData() {
    WorldController::ClearLevelData();
}

void MainPageUI::OnPlayButtonClicked() {
    if (userController) userController->IsPlayedGameInSession = true;
    ClearLevelData();
    if (userController) BeginNewEpisodeRun(*userController);
    // This value is static and outlives the scene, so without the reset the last run's cost would
    // carry over into the new one.
    EconomyController::LargestUpgradeCost = BigNumber(0.0);
    if (OpenCreativeSelection()) return;
    if (sceneLoadingController) {
        sceneLoadingController->OpenScene(GAMEPLAY_SCENE, SceneTransition::Black);
    } else {
        engine::Log::Warning("No scene loader in the registry; the battle cannot open");
    }
}

bool MainPageUI::OpenCreativeSelection() {
    if (CreativeSettings == nullptr || popupController == nullptr) return false;
    // The first switch wins when both are on. If its template is empty the result is false and the
    // battle opens directly; the second popup is not tried.
    if (CreativeSettings->IsUnitSelectPopupEnabled)
        return ShowIfPresent(popupController, popupController->CreativeUnitSelectPopup);
    if (CreativeSettings->IsUnitsSelectPopupEnabled)
        return ShowIfPresent(popupController, popupController->CreativeUnitsSelectPopup);
    return false;
}

// Tests the milestones from the highest down, and each one also marks those below it, so a player
// who passes several at once is asked once. Reaching episode 2 sets the level and episode 1 flags;
// later visits there return false, and episode 3 can ask once more.
bool MainPageUI::ApplyRateUsRule() {
    if (userController == nullptr || popupController == nullptr) return false;
    UserController& user = *userController;
    if (!user.IsPlayedGameInSession || user.IsRateUsSubmitted() || user.IsRateUsRequestedCurrentSession)
        return false;
    if (user.GetHighestEpisode() >= 3 && !user.IsRateUsEpisode2Requested()) {
        user.SetRateUsLevel15Requested(true);
        user.SetRateUsEpisode1Requested(true);
        user.SetRateUsEpisode2Requested(true);
    } else if (user.GetHighestEpisode() >= 2 && !user.IsRateUsEpisode1Requested()) {
        user.SetRateUsLevel15Requested(true);
        user.SetRateUsEpisode1Requested(true);
    } else if (user.GetLevel() >= RATE_US_LEVEL && !user.IsRateUsLevel15Requested()) {
        user.SetRateUsLevel15Requested(true);
    } else {
        return false;
    }
    popupController->ShowRateUsPopup();
    return true;
}

void MainPageUI::Update() {
    if (userController == nullptr) return;
    if (engine::Input::GetDebugKeyDown(engine::Key::E))
        userController->SetHighestEpisode(userController->GetHighestEpisode() + 1);
    if (engine::Input::GetDebugKeyDown(engine::Key::T)) {
        std::vector<std::int32_t>& levels = userController->GetTierHighestLevels();
        // At least tier 1 counts as reached, and never more than MAX_TIER. With highest tier 3 and
        // levels {30, 12}, the list grows to three entries, becomes {30, 30, 30}, and tier 4
        // opens. At tier 13 the highest tier stays 13.
        const int reached = std::clamp(userController->GetHighestTier(), 1, MAX_TIER);
        if (static_cast<int>(levels.size()) < reached) levels.resize(reached, 0);
        for (int tier = 0; tier < reached; ++tier) levels[tier] = std::max(levels[tier], TIER_LEVELS);
        userController->SetTierHighestLevels(levels);
        userController->SetHighestTier(std::min(userController->GetHighestTier() + 1, MAX_TIER));
    }
}

}  // namespace game
