#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"

namespace game {

class AnalyticsController;
class UserController;
class ConfigController;
class SceneLoadingController;
class LoadingUI;

// Start-up: loads the player record, starts the platform services, waits for remote configuration at
// most START_WAIT_SECONDS, then opens the menu (or, on a first launch with onboarding on, a battle).
class StarterSceneController : public engine::Component {
public:
    static constexpr double START_WAIT_SECONDS = 6.0;

    // Raised when start-up hands over to the next scene.
    static inline engine::Event<> GameReady;
    static void ResetStatics() { GameReady.Clear(); }

    game::LoadingUI* LoadingUI = nullptr;

    void Awake() override;
    void Start() override;

private:
    void OnRemoteConfigReady(bool isFetched);
    void StartGame();

    UserController* userController = nullptr;
    ConfigController* configController = nullptr;
    AnalyticsController* analyticsController = nullptr;
    SceneLoadingController* sceneLoadingController = nullptr;
    engine::RoutineHandle startWait;
    bool waitPending = false;
    engine::Subscription remoteConfigReady;
};

}  // namespace game
