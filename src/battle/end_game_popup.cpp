#include "battle/end_game_popup.h"

#include <fmt/format.h>

#include <utility>

#include "app/controller_manager.h"
#include "app/scene_loading_controller.h"
#include "app/scene_names.h"
#include "battle/game_controller.h"
#include "battle/world_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"

namespace game {

void EndGamePopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "EndGamePopup");
    if (ControllerManager* registry = ControllerManager::Instance) userController = registry->UserController;
    if (GameController* game = GameController::Instance) worldController = game->WorldController;
    // The run is over: the menu no longer offers to resume it.
    if (userController) userController->SetUserInGame(false);
    gameType = GameController::GameType;

    leaving = false;
    if (TitleText) TitleText->Text = Title();
    if (ContinueButton) continueClicked = ContinueButton->OnClick.Subscribe([this] { HomeButtonClicked(); });
}

std::string EndGamePopup::Title() const {
    const int runLevel = worldController ? worldController->WorldModel.Level : 1;
    switch (gameType) {
        case GameType::Default:
            if (IsEpisodeCompleted) {
                return fmt::format("Episode {} Completed",
                                   userController ? userController->GetCurrentEpisode() : 1);
            }
            return fmt::format("Level {}", runLevel);
        case GameType::EventDungeon:
            if (IsEpisodeCompleted) return "Dungeon Event Completed";
            return fmt::format("Dungeon {}",
                               (userController ? userController->GetEventDungeonLevel() : 0) + 1);
        case GameType::EventBoss:
            if (IsEpisodeCompleted) return "Boss Event Completed";
            return fmt::format("Boss {}", (userController ? userController->GetEventBossLevel() : 0) + 1);
        case GameType::Tournament:
            return fmt::format("Wave {}", runLevel);
    }
    return {};
}

void EndGamePopup::HomeButtonClicked() {
    // A second tap while the popup fades must not open the menu or run the callback twice.
    if (leaving) return;
    leaving = true;
    ControllerManager* registry = ControllerManager::Instance;
    if (registry && registry->SceneLoadingController) {
        registry->SceneLoadingController->OpenScene(MENU_SCENE, SceneTransition::Black);
    } else {
        engine::Log::Error("EndGamePopup: no scene loader; the menu opens without a fade");
        Object().Owner().Scenes().LoadScene(MENU_SCENE);
    }
    CloseWithCallback();
}

namespace {

constexpr engine::Color PANEL_COLOR{0.15f, 0.17f, 0.24f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color CONTINUE_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Vec2 PANEL_SIZE{900.0f, 700.0f};
constexpr engine::Vec2 TITLE_SIZE{820.0f, 140.0f};
constexpr engine::Vec2 BUTTON_SIZE{420.0f, 130.0f};

}  // namespace

engine::Prefab EndGamePopup::Template() {
    return {"EndGamePopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();

                engine::GameObject* panel =
                    &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
                engine::UiText* title = engine::CreateUiLabel(*panel, "TitleText", "", 72.0f, TEXT_COLOR,
                                                              {0.0f, 160.0f}, TITLE_SIZE, true);
                engine::UiButton* button =
                    engine::CreateUiButton(*panel, "ContinueButton", "CONTINUE", 52.0f, CONTINUE_COLOR,
                                           TEXT_COLOR, {0.0f, -180.0f}, BUTTON_SIZE);

                root.AddComponentWith<EndGamePopup>([&](EndGamePopup& popup) {
                    popup.canvasGroup = group;
                    popup.TitleText = title;
                    popup.ContinueButton = button;
                });
            }};
}

}  // namespace game
