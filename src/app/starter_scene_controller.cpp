#include "app/starter_scene_controller.h"

#include "analytics/analytics_controller.h"
#include "app/new_run.h"
#include "battle/world_controller.h"
#include "economy/config_controller.h"
#include "engine/log.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {

void StarterSceneController::Awake() {
    remoteConfigReady = AnalyticsController::RemoteConfigReady.Subscribe(
        [this](bool isFetched) { OnRemoteConfigReady(isFetched); });
}

void StarterSceneController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        configController = registry->ConfigController;
        analyticsController = registry->AnalyticsController;
        sceneLoadingController = registry->SceneLoadingController;
    }
    if (userController) userController->InitUser();
    if (analyticsController) analyticsController->Init();
    // An answer that came while the services were starting is ignored: the full wait applies then.
    startWait = Invoke(START_WAIT_SECONDS, [this] { StartGame(); });
    waitPending = true;
}

void StarterSceneController::OnRemoteConfigReady(bool isFetched) {
    if (!waitPending) return;
    engine::Log::Debug(fmt::format("Remote Config Ready, isFetched: {}", isFetched ? "True" : "False"));
    StopRoutine(startWait);
    StartGame();
}

void StarterSceneController::StartGame() {
    if (!waitPending) return;
    waitPending = false;
    GameReady.Raise();
    // The value in force: fetched when remote configuration answered, the tuned default otherwise.
    const bool onboarding = configController && configController->IsOnboardingEnabled;
    const bool firstLaunch = userController && userController->GetRunCount() == 0;
    const char* next = MENU_SCENE;
    if (onboarding && firstLaunch) {
        // A level save left from an earlier install or a reset record would otherwise be restored.
        WorldController::ClearLevelData();
        BeginNewEpisodeRun(*userController);
        next = GAMEPLAY_SCENE;
    }
    if (sceneLoadingController) sceneLoadingController->OpenScene(next, SceneTransition::Black);
    if (userController) userController->IncreaseSessionCount();
}

}  // namespace game
