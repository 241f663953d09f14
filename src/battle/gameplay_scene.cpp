#include "battle/gameplay_scene.h"

#include "battle/battle_view.h"
#include "battle/camera_controller.h"
#include "battle/dungeon_mob_spawner.h"
#include "battle/game_controller.h"
#include "battle/game_speed_button_ui.h"
#include "battle/gameplay_ui.h"
#include "battle/hp_parent_ui.h"
#include "battle/level_controller.h"
#include "battle/physics_controller.h"
#include "battle/roster/army_page_builder.h"
#include "battle/roster/army_page_ui.h"
#include "battle/spawn_controller.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/tournament_button_ui.h"

namespace game {
namespace {
// Canvas units of the reference 1080 x 1920 canvas.
constexpr float TOP_BAR_HEIGHT = 220.0f;
constexpr float BOTTOM_MENU_HEIGHT = 460.0f;

constexpr engine::Color BAR_COLOR{0.10f, 0.11f, 0.16f, 0.92f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color GOLD_COLOR{1.0f, 0.84f, 0.30f, 1.0f};
constexpr engine::Color WARNING_COLOR{1.0f, 0.45f, 0.35f, 1.0f};
constexpr engine::Color SETTINGS_COLOR{0.30f, 0.33f, 0.42f, 1.0f};

engine::UiRect* Bar(engine::Engine& engine, engine::GameObject* canvas, const char* name, float anchorY,
                    float height) {
    engine::GameObject* object = engine.CreateObject(name, canvas);
    auto* rect = object->AddComponent<engine::UiRect>();
    rect->AnchorMin = {0.0f, anchorY};
    rect->AnchorMax = {1.0f, anchorY};
    rect->Pivot = {0.5f, anchorY};
    rect->SizeDelta = {0.0f, height};
    object->AddComponent<engine::UiImage>()->Color = BAR_COLOR;
    return rect;
}

// Builds the display's elements under the canvas and hands them to the display before it wakes.
GameplayUI* BuildHud(engine::Engine& engine, engine::GameObject* canvas, engine::UiRect*& topBar,
                     engine::UiRect*& bottomMenu) {
    // First child: the health labels are drawn beneath the bars and texts.
    engine::GameObject* hpObject = engine.CreateObject("HpParent", canvas);
    hpObject->AddComponent<engine::UiRect>()->StretchToParent();
    auto* hpParent = hpObject->AddComponent<HpParentUI>();

    topBar = Bar(engine, canvas, "TopBar", 1.0f, TOP_BAR_HEIGHT);
    bottomMenu = Bar(engine, canvas, "BottomMenu", 0.0f, BOTTOM_MENU_HEIGHT);
    engine::GameObject& top = topBar->Object();

    engine::UiText* gold = engine::CreateUiLabel(top, "GoldText", "$0", 56.0f, GOLD_COLOR, {-360.0f, 40.0f},
                                                 {320.0f, 80.0f}, true);
    engine::UiText* crown =
        engine::CreateUiLabel(top, "CrownText", "", 48.0f, TEXT_COLOR, {-360.0f, -40.0f}, {320.0f, 70.0f});
    engine::UiText* potion =
        engine::CreateUiLabel(top, "PotionText", "", 48.0f, TEXT_COLOR, {-360.0f, -40.0f}, {320.0f, 70.0f});
    engine::UiText* level =
        engine::CreateUiLabel(top, "LevelText", "", 60.0f, TEXT_COLOR, {0.0f, 40.0f}, {360.0f, 80.0f}, true);
    engine::UiButton* settings = engine::CreateUiButton(top, "SettingsButton", "II", 52.0f, SETTINGS_COLOR,
                                                        TEXT_COLOR, {450.0f, 30.0f}, {120.0f, 120.0f});
    GameSpeedButtonUI::Create(top, {290.0f, 30.0f});
    // Under the settings button, over the battlefield's corner.
    TournamentButtonUI* tournament = TournamentButtonUI::Create(top, {450.0f, -170.0f});
    tournament->RunLevelCompleted = &LevelController::LevelCompleted;

    // Under the top bar, over the battlefield.
    engine::UiText* progress = engine::CreateUiLabel(top, "DungeonProgressText", "", 44.0f, TEXT_COLOR,
                                                     {0.0f, -150.0f}, {800.0f, 64.0f});
    engine::UiText* boss = engine::CreateUiLabel(top, "BossIncomingText", "", 50.0f, WARNING_COLOR,
                                                 {0.0f, -150.0f}, {800.0f, 64.0f}, true);
    engine::GameObject* fastForward =
        &engine::CreateUiLabel(*canvas, "FastForwardingUI", ">>", 120.0f, {1.0f, 1.0f, 1.0f, 0.7f},
                               {0.0f, 200.0f}, {300.0f, 160.0f}, true)
             ->Object();
    fastForward->SetActive(false);
    progress->Object().SetActive(false);
    boss->Object().SetActive(false);

    // The army roster page fills the bottom menu.
    engine::GameObject* armyPage = engine.CreateObject("ArmyPage", &bottomMenu->Object());
    armyPage->AddComponent<engine::UiRect>()->StretchToParent();
    ArmyPageUI* army = BuildArmyPage(*armyPage);

    return canvas->AddComponentWith<GameplayUI>([&](GameplayUI& ui) {
        ui.GoldText = gold;
        ui.CrownText = crown;
        ui.PotionText = potion;
        ui.LevelText = level;
        ui.DungeonProgressText = progress;
        ui.BossIncomingText = boss;
        ui.FastForwardingUI = fastForward;
        ui.TopBarParent = &top;
        ui.ArmyPage = armyPage;
        ui.SettingsButton = settings;
        ui.HpParent = hpParent;
        ui.HostedInits.push_back([army](GameController* game) {
            if (army) army->Init(game);
        });
        ui.HostedInits.push_back([tournament](GameController*) { tournament->Init(); });
    });
}

}  // namespace

void BuildGameplayScene(engine::Engine& engine) {
    // The game controller comes first so its Start, which runs the wiring, is the first of the scene.
    engine::GameObject* root = engine.CreateObject("GameController");
    auto* game = root->AddComponent<GameController>();
    game->LevelController = engine.CreateObject("LevelController", root)->AddComponent<LevelController>();
    game->SpawnController = engine.CreateObject("SpawnController", root)->AddComponent<SpawnController>();
    // The army and the projectiles live under one object, so the battle view finds them in one place.
    game->SpawnController->GameplayTransform = engine.CreateObject("Gameplay");
    game->WorldController = engine.CreateObject("WorldController", root)->AddComponent<WorldController>();
    game->EconomyController =
        engine.CreateObject("EconomyController", root)->AddComponent<EconomyController>();
    game->DungeonMobSpawner =
        engine.CreateObject("DungeonMobSpawner", root)->AddComponent<DungeonMobSpawner>();
    // The heads-up display's canvas: the battle fits between its top bar and its bottom menu.
    engine::GameObject* canvas = engine.CreateObject("GameplayCanvas");
    canvas->AddComponent<engine::UiCanvas>();
    canvas->AddComponent<engine::UiRect>()->StretchToParent();
    engine::UiRect* topBar = nullptr;
    engine::UiRect* bottomMenu = nullptr;
    game->GameplayUI = BuildHud(engine, canvas, topBar, bottomMenu);

    game->CameraController =
        engine.CreateObject("Main Camera")->AddComponentWith<CameraController>([&](CameraController& camera) {
            camera.TopBarRectTransform = topBar;
            camera.BottomMenuRectTransform = bottomMenu;
        });
    game->CameraController->CreateWalls();
    // Steps the physics world at the game speed; nothing else does.
    engine.CreateObject("PhysicsController", root)->AddComponent<PhysicsController>();
    // Draws the battle for the window; headless it fills the draw list that nobody reads.
    engine.CreateObject("BattleView", root)->AddComponentWith<BattleView>([&](BattleView& view) {
        view.Camera = game->CameraController;
        view.Spawner = game->SpawnController;
    });
}

}  // namespace game
