#include "battle/gameplay_scene.h"

#include "battle/camera_controller.h"
#include "battle/game_controller.h"
#include "battle/gameplay_ui.h"
#include "battle/level_controller.h"
#include "battle/physics_controller.h"
#include "battle/spawn_controller.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

namespace game {
namespace {
// Canvas units of the reference 1080 x 1920 canvas.
constexpr float TOP_BAR_HEIGHT = 220.0f;
constexpr float BOTTOM_MENU_HEIGHT = 460.0f;
}  // namespace

void BuildGameplayScene(engine::Engine& engine) {
    // The game controller comes first so its Start, which runs the wiring, is the first of the scene.
    engine::GameObject* root = engine.CreateObject("GameController");
    auto* game = root->AddComponent<GameController>();
    game->LevelController = engine.CreateObject("LevelController", root)->AddComponent<LevelController>();
    game->SpawnController = engine.CreateObject("SpawnController", root)->AddComponent<SpawnController>();
    game->WorldController = engine.CreateObject("WorldController", root)->AddComponent<WorldController>();
    game->EconomyController =
        engine.CreateObject("EconomyController", root)->AddComponent<EconomyController>();
    // The heads-up display's canvas: the battle fits between its top bar and its bottom menu.
    engine::GameObject* canvas = engine.CreateObject("GameplayCanvas");
    canvas->AddComponent<engine::UiCanvas>();
    canvas->AddComponent<engine::UiRect>()->StretchToParent();
    game->GameplayUI = canvas->AddComponent<GameplayUI>();
    auto panel = [&](const char* name, float anchorY, float height) {
        engine::GameObject* object = engine.CreateObject(name, canvas);
        auto* rect = object->AddComponent<engine::UiRect>();
        rect->AnchorMin = {0.0f, anchorY};
        rect->AnchorMax = {1.0f, anchorY};
        rect->Pivot = {0.5f, anchorY};
        rect->SizeDelta = {0.0f, height};
        return rect;
    };
    engine::UiRect* topBar = panel("TopBar", 1.0f, TOP_BAR_HEIGHT);
    engine::UiRect* bottomMenu = panel("BottomMenu", 0.0f, BOTTOM_MENU_HEIGHT);

    game->CameraController =
        engine.CreateObject("Main Camera")->AddComponentWith<CameraController>([&](CameraController& camera) {
            camera.TopBarRectTransform = topBar;
            camera.BottomMenuRectTransform = bottomMenu;
        });
    game->CameraController->CreateWalls();
    // Steps the physics world at the game speed; nothing else does.
    engine.CreateObject("PhysicsController", root)->AddComponent<PhysicsController>();
}

}  // namespace game
