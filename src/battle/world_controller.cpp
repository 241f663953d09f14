#include "battle/world_controller.h"

#include "analytics/game_events.h"
#include "app/controller_manager.h"
#include "battle/game_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profile/user_controller.h"

namespace game {

void WorldController::ResetStatics() {
    CrownChanged.Clear();
    PotionChanged.Clear();
}

void WorldController::Awake() {
    if (ControllerManager::Instance) userController = ControllerManager::Instance->UserController;
    stateChanged = GameController::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
}

void WorldController::OnDestroy() {
    stateChanged.Unsubscribe();
}

void WorldController::Init(GameController* gameController) {
    economyController = gameController->EconomyController;
    gameplayUI = gameController->GameplayUI;
    spawnController = gameController->SpawnController;
    gameType = GameController::GameType;
}

void WorldController::LoadLevelData() {
    WorldModel = game::WorldModel::Create();
    if (gameType != GameType::Default) return;
    if (Object().Owner().Prefs().HasKey(WORLD_KEY))
        return;  // resuming the saved run joins with the run state
    engine::Log::Debug("There is no level save in local data.");
    GameEvents::EpisodeStarted(WorldModel.RunId, userController ? userController->GetCurrentEpisode() : 1);
}

void WorldController::SaveWorldData() {
    Object().Owner().Prefs().SetString(WORLD_KEY, WorldModel.ToJson().dump());
}

void WorldController::SetCrown(BigNumber crown) {
    Crown = crown;
    CrownChanged.Raise(Crown);
}

void WorldController::SetPotion(BigNumber potion) {
    Potion = potion;
    PotionChanged.Raise(Potion);
}

void WorldController::OnStateChanged(GameState state) {
    if (state == GameState::Playing) isPlaying = true;
}

}  // namespace game
