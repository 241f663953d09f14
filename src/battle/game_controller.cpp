/*
 * Runs one battle from wiring to its end. Awake publishes the controller and subscribes to the
 * events that end a run; Start then initialises the scene's controllers, loads the level and steps
 * through the states to Playing. Each ending moves the state to EndGame and goes through
 * ShowEndGamePopup, which opens the popup or returns straight to the menu. The current state
 * doubles as the guard against ending a run twice.
 */
#include "battle/game_controller.h"

#include "battle/camera_controller.h"
#include "battle/end_game_popup.h"
#include "battle/gameplay_ui.h"
#include "battle/level_controller.h"
#include "battle/spawn_controller.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {

void GameController::ResetStatics() {
    GameType = game::GameType::Default;
    Instance = nullptr;
    UnitBattle::Current = nullptr;
    // StateChanged is static and outlives a battle, so its subscribers have to be dropped
    // explicitly.
    StateChanged.Clear();
}

void GameController::Awake() {
    Instance = this;
    // The units reach the battle through this second pointer, typed as their own interface, so it
    // is set and cleared together with Instance.
    UnitBattle::Current = this;
    runFailed = game::SpawnController::RunFailed.Subscribe([this] { OnRunFailed(); });
    endRoundButtonClicked =
        game::SpawnController::OnEndRoundButtonClicked.Subscribe([this] { OnEndRoundButtonClicked(); });
    episodeCompleted = game::LevelController::EpisodeCompleted.Subscribe([this] { OnGameCompleted(); });
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        popupController = registry->PopupController;
    } else {
        engine::Log::Error("GameController: no controller registry; the run cannot end into the menu");
    }
}

void GameController::OnDestroy() {
    runFailed.Unsubscribe();
    endRoundButtonClicked.Unsubscribe();
    episodeCompleted.Unsubscribe();
    // The pointers are cleared only if they still refer to this object; a controller that has
    // since taken over in its own Awake keeps its registration.
    if (Instance == this) Instance = nullptr;
    if (UnitBattle::Current == this) UnitBattle::Current = nullptr;
}

CharacterSpawner* GameController::Spawner() const {
    return SpawnController;
}

game::EconomyController* GameController::Economy() const {
    return EconomyController;
}

const CameraView* GameController::Camera() const {
    return CameraController;
}

void GameController::Start() {
    // The scene assigns every controller; a missing one is a scene-building mistake.
    if (!GameplayUI || !SpawnController || !LevelController || !EconomyController || !WorldController ||
        !CameraController) {
        // Returning before the first Init leaves no controller half wired, and the state stays
        // Loading without StateChanged being raised.
        engine::Log::Error("GameController: the battle scene lacks a controller; the run does not start");
        return;
    }
    CameraController->Init(this);
    GameplayUI->Init(this);
    SpawnController->Init(this, WorldController, LevelController, EconomyController, CameraController);
    LevelController->Init(this);
    EconomyController->Init();
    WorldController->Init(this);

    // Every controller has had its Init by now, so subscribers notified from here on find the
    // scene wired. World data is loaded before the level, and the three later states follow back
    // to back once both calls have returned.
    ChangeState(GameState::Loading);
    WorldController->LoadLevelData();
    LevelController->LoadLevel();
    ChangeState(GameState::Loaded);
    ChangeState(GameState::LevelDataLoaded);
    ChangeState(GameState::Playing);
}

void GameController::Update() {
    // Debug shortcut: straight back to the menu.
    if (engine::Input::GetDebugKeyDown(engine::Key::M)) OpenMenu();
}

void GameController::ChangeState(GameState state) {
    // Stored before raising, so a subscriber that asks CurrentState gets the same value it was
    // passed. Setting the state it already has raises the event again.
    currentState = state;
    StateChanged.Raise(state);
}

void GameController::PauseGame(bool isPaused) {
    ChangeState(isPaused ? GameState::Paused : GameState::Playing);
}

void GameController::OnRunFailed() {
    if (currentState == GameState::EndGame) return;
    // The state changes now and not when the popup opens, so another ending that arrives during
    // the delay is stopped by the check above.
    ChangeState(GameState::EndGame);
    Invoke(
        END_GAME_POPUP_DELAY,
        [this] {
            EndGamePopup::EpisodeStatus = EpisodeStatus::Failed;
            ShowEndGamePopup(false);
        },
        engine::TimeKind::Game);
}

void GameController::OnGameCompleted() {
    if (currentState == GameState::EndGame) return;
    ChangeState(GameState::EndGame);
    // The status is written inside the delayed call, immediately before the popup that reads it is
    // requested.
    Invoke(
        END_GAME_POPUP_DELAY,
        [this] {
            EndGamePopup::EpisodeStatus = EpisodeStatus::Completed;
            ShowEndGamePopup(true);
        },
        engine::TimeKind::Game);
}

void GameController::OnEndRoundButtonClicked() {
    if (currentState == GameState::EndGame) return;
    // Unlike the other two endings, this one opens the popup in the same call, so the status is
    // set up front. An exit passes false below because the episode was not completed.
    EndGamePopup::EpisodeStatus = EpisodeStatus::Exit;
    ChangeState(GameState::EndGame);
    ShowEndGamePopup(false);
}

void GameController::ShowEndGamePopup(bool isEpisodeCompleted) {
    // Only a Default run can count as having earned nothing: with zero crowns it skips the popup,
    // while other run kinds with zero crowns still show it. If WorldController is null this is
    // false, so the popup is still tried.
    const bool earnedNothing =
        GameType == game::GameType::Default && WorldController && WorldController->Crown.IsZero();
    if (earnedNothing || !popupController) {
        if (!earnedNothing)
            engine::Log::Error("GameController: no popup controller; the run ends into the menu");
        // With no end-of-run popup to lead the player out, this branch does the leaving itself: it
        // closes whatever popup is open and clears the in-game flag before the menu loads.
        if (popupController) popupController->CloseActivePopup();
        if (userController) userController->SetUserInGame(false);
        OpenMenu();
        return;
    }
    popupController->ShowEndGamePopup(isEpisodeCompleted);
}

void GameController::OpenMenu() {
    ControllerManager* registry = ControllerManager::Instance;
    // The scene loader gives the black transition; without it the menu is loaded directly through
    // the engine, so the player can still leave the battle.
    if (registry && registry->SceneLoadingController) {
        registry->SceneLoadingController->OpenScene(MENU_SCENE, SceneTransition::Black);
        return;
    }
    engine::Log::Error("GameController: no scene loader; the menu opens without a fade");
    Object().Owner().Scenes().LoadScene(MENU_SCENE);
}

}  // namespace game
