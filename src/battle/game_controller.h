#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "shell/battle_session.h"
#include "shell/game_types.h"
#include "units/unit_battle.h"

namespace game {

class CameraController;
class DungeonMobSpawner;
class EconomyController;
class GameplayUI;
class LevelController;
class PWPopupController;
class SpawnController;
class UserController;
class WorldController;

// Owns one battle run as a whole: wires the scene's battle controllers, moves the run through its
// states, broadcasts every change on StateChanged, and ends the run with the end-of-run popup.
// Its run kind and state event (GameType, StateChanged) are the shell's, so every layer can reach them;
// to the units it is the battle they fight in.
class GameController : public engine::Component, public BattleSession, public UnitBattle {
public:
    // The game controller of the open battle, or null.
    static inline GameController* Instance = nullptr;
    static void ResetStatics();

    // Game seconds between the end of a run and its end-of-run popup.
    static constexpr double END_GAME_POPUP_DELAY = 1.5;

    // The scene's battle controllers, assigned when the scene is built.
    game::GameplayUI* GameplayUI = nullptr;
    game::SpawnController* SpawnController = nullptr;
    game::LevelController* LevelController = nullptr;
    game::EconomyController* EconomyController = nullptr;
    game::WorldController* WorldController = nullptr;
    game::CameraController* CameraController = nullptr;
    game::DungeonMobSpawner* DungeonMobSpawner = nullptr;

    void Awake() override;
    // Wires the controllers and runs Loading -> Loaded -> LevelDataLoaded -> Playing.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    GameState CurrentState() const { return currentState; }

    // What the units ask of their battle.
    CharacterSpawner* Spawner() const override;
    game::EconomyController* Economy() const override;
    const CameraView* Camera() const override;

    // Stores the state, then tells every StateChanged subscriber.
    void ChangeState(GameState state);
    void PauseGame(bool isPaused);

    // The three ways a run ends. Each ends it once: a run that has already ended stays as it is.
    void OnRunFailed();
    void OnGameCompleted();
    void OnEndRoundButtonClicked();

    // The end-of-run popup, or straight to the menu for an episode run that earned no crowns.
    void ShowEndGamePopup(bool isEpisodeCompleted);

private:
    void OpenMenu();

    GameState currentState = GameState::Loading;
    UserController* userController = nullptr;
    PWPopupController* popupController = nullptr;
    engine::Subscription runFailed;
    engine::Subscription endRoundButtonClicked;
    engine::Subscription episodeCompleted;
};

}  // namespace game
