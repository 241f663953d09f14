#pragma once

#include "engine/component.h"

namespace game {

class AnalyticsController;
class UserController;
class SceneLoadingController;
class PWPopupController;
class GameResources;
class ConfigController;
class AudioController;
class VibrationController;
class NotificationController;
class CountryFlagController;
class NetworkController;
class FunctionsController;

// The registry of app-wide controllers: one per process, created in the starter scene and kept across
// every scene change. Other components copy the references they need from Instance when created.
// A controller joins the registry when its subsystem exists; until then its slot is absent.
class ControllerManager : public engine::Component {
public:
    static inline ControllerManager* Instance = nullptr;
    static void ResetStatics() { Instance = nullptr; }

    // In registry order.
    game::AnalyticsController* AnalyticsController = nullptr;
    game::UserController* UserController = nullptr;
    game::ConfigController* ConfigController = nullptr;
    game::SceneLoadingController* SceneLoadingController = nullptr;
    game::AudioController* AudioController = nullptr;
    game::PWPopupController* PopupController = nullptr;
    game::VibrationController* VibrationController = nullptr;
    game::NetworkController* NetworkController = nullptr;
    game::NotificationController* NotificationController = nullptr;
    game::CountryFlagController* CountryFlagController = nullptr;
    game::FunctionsController* FunctionsController = nullptr;
    game::GameResources* GameResources = nullptr;

    // Launch settings, then the single-instance rule.
    void Awake() override;
    void OnDestroy() override;

    // Back to a fresh start: clears Instance, loads the starter scene without a fade and destroys this
    // registry so the starter scene builds a new one.
    static void RestartGame();
};

// The rendering resolution for a screen of the given size: 0.75 of it (truncated) on screens at least
// 1000 pixels wide, otherwise unchanged.
struct Resolution {
    int width;
    int height;
};
Resolution LaunchResolution(int screenWidth, int screenHeight);

}  // namespace game
