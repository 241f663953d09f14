#include "app/app_scenes.h"

#include "analytics/analytics_controller.h"
#include "app/device_services.h"
#include "app/game_content.h"
#include "app/loading_ui.h"
#include "app/menu_scene.h"
#include "app/menu_settings_popup.h"
#include "app/rate_us_popup.h"
#include "app/settings_popup.h"
#include "app/starter_scene_controller.h"
#include "battle/end_game_popup.h"
#include "battle/episode_popup.h"
#include "battle/gameplay_scene.h"
#include "battle/resume_popup.h"
#include "battle/roster/unit_popup.h"
#include "battle/roster/unlock_unit_popup.h"
#include "battle/tier_popup.h"
#include "economy/config_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/launch_options.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {
namespace {

// Canvas layers: battle and menus below, popups above them, the scene fade above everything.
constexpr int POPUP_CANVAS_ORDER = 100;
constexpr int FADE_CANVAS_ORDER = 1000;

engine::GameObject* CreateCanvas(engine::Engine& engine, const char* name, int sortingOrder,
                                 engine::GameObject* parent = nullptr) {
    engine::GameObject* canvas = engine.CreateObject(name, parent);
    canvas->AddComponent<engine::UiCanvas>()->SortingOrder = sortingOrder;
    canvas->AddComponent<engine::UiRect>()->StretchToParent();
    return canvas;
}

engine::UiImage* CreateFullScreenImage(engine::Engine& engine, const char* name, engine::GameObject* parent,
                                       engine::Color color) {
    engine::GameObject* object = engine.CreateObject(name, parent);
    object->AddComponent<engine::UiRect>()->StretchToParent();
    auto* image = object->AddComponent<engine::UiImage>();
    image->Color = color;
    return image;
}

engine::UiText* CreateText(engine::Engine& engine, const char* name, engine::GameObject* parent,
                           const char* text, float fontSize, engine::Vec2 anchor, engine::Vec2 size) {
    engine::GameObject* object = engine.CreateObject(name, parent);
    auto* rect = object->AddComponent<engine::UiRect>();
    rect->AnchorMin = rect->AnchorMax = anchor;
    rect->SizeDelta = size;
    auto* label = object->AddComponent<engine::UiText>();
    label->Text = text;
    label->FontSize = fontSize;
    return label;
}

}  // namespace

engine::GameObject* CreateControllerRegistry(engine::Engine& engine) {
    engine::GameObject* root = engine.CreateObject("ControllerManager");
    auto* registry = root->AddComponent<ControllerManager>();
    if (registry->IsDestroyed()) return root;  // a registry already serves this process

    registry->AnalyticsController =
        engine.CreateObject("AnalyticsController", root)->AddComponent<AnalyticsController>();
    registry->UserController = engine.CreateObject("UserController", root)->AddComponent<UserController>();
    registry->ConfigController = engine.CreateObject("ConfigController", root)
                                     ->AddComponentWith<ConfigController>([](ConfigController& config) {
                                         const auto& contentDir = LaunchOptions::Current().contentDir;
                                         if (!contentDir.empty())
                                             config.DefaultsFile =
                                                 contentDir / ConfigController::DEFAULTS_FILE;
                                     });

    engine::GameObject* fadeCanvas = CreateCanvas(engine, "SceneLoadingController", FADE_CANVAS_ORDER, root);
    auto* loader = fadeCanvas->AddComponent<SceneLoadingController>();
    loader->DarkImage = CreateFullScreenImage(engine, "SceneFade", fadeCanvas, loader->darkColor);
    loader->DarkImage->Object().SetActive(false);
    registry->SceneLoadingController = loader;

    const DeviceServices devices = AddDeviceServices(*root);
    registry->AudioController = devices.AudioController;
    registry->VibrationController = devices.VibrationController;
    registry->NotificationController = devices.NotificationController;
    registry->CountryFlagController = devices.CountryFlagController;

    engine::GameObject* popupCanvas = CreateCanvas(engine, "PopupController", POPUP_CANVAS_ORDER, root);
    auto* popups = popupCanvas->AddComponentWith<PWPopupController>([&](PWPopupController& p) {
        p.PopupCanvas = popupCanvas;
        p.DarkImage = CreateFullScreenImage(engine, "PopupDarkImage", popupCanvas, {0.0f, 0.0f, 0.0f, 0.0f});
        p.DarkImage->Object().AddComponent<engine::UiButton>();
        p.DarkImage->Object().SetActive(false);
        p.RateUsPopup = RateUsPopup::Template();
        p.EndGamePopup = EndGamePopup::Template();
        p.ResumePopup = ResumePopup::Template();
        p.EpisodePopup = EpisodePopup::Template();
        p.TierPopup = TierPopup::Template();
        p.UnitPopup = UnitPopup::Template();
        p.UnlockBallPopup = UnlockUnitPopup::Template();
        p.SettingsPopup = SettingsPopup::Template();
        p.MenuSettingsPopup = MenuSettingsPopup::Template();
    });
    registry->PopupController = popups;

    registry->GameResources = engine.CreateObject("GameResources", root)->AddComponent<GameResources>();
    if (const Catalogue* catalogue = GameContent::LoadedCatalogue()) {
        std::string error;
        registry->GameResources->SetCatalogue(*catalogue, error);
    }
    return root;
}

void BuildStarterScene(engine::Engine& engine) {
    CreateControllerRegistry(engine);

    engine::GameObject* canvas = CreateCanvas(engine, "StarterCanvas", 0);
    CreateFullScreenImage(engine, "Background", canvas, {0.09f, 0.10f, 0.16f, 1.0f})->RaycastTarget = false;
    CreateText(engine, "Title", canvas, "BRASSMOOR", 120.0f, {0.5f, 0.62f}, {1000.0f, 200.0f});

    engine::GameObject* frame = engine.CreateObject("LoadingBarFrame", canvas);
    auto* frameRect = frame->AddComponent<engine::UiRect>();
    frameRect->AnchorMin = frameRect->AnchorMax = {0.5f, 0.25f};
    frameRect->SizeDelta = {LoadingUI::BAR_WIDTH + 12.0f, LoadingUI::BAR_HEIGHT + 12.0f};
    frame->AddComponent<engine::UiImage>()->Color = {0.2f, 0.22f, 0.3f, 1.0f};

    engine::GameObject* bar = engine.CreateObject("LoadingBar", frame);
    auto* barRect = bar->AddComponent<engine::UiRect>();
    barRect->AnchorMin = barRect->AnchorMax = {0.0f, 0.5f};
    barRect->Pivot = {0.0f, 0.5f};
    barRect->AnchoredPosition = {6.0f, 0.0f};
    barRect->SizeDelta = {0.0f, LoadingUI::BAR_HEIGHT};
    bar->AddComponent<engine::UiImage>()->Color = {0.95f, 0.72f, 0.25f, 1.0f};
    auto* loading = bar->AddComponentWith<LoadingUI>([&](LoadingUI& l) { l.Bar = barRect; });

    engine::GameObject* controller = engine.CreateObject("StarterSceneController");
    controller->AddComponentWith<StarterSceneController>(
        [&](StarterSceneController& s) { s.LoadingUI = loading; });
}

void RegisterScenes(engine::Engine& engine) {
    engine.Scenes().Register(STARTER_SCENE, BuildStarterScene);
    engine.Scenes().Register(MENU_SCENE, BuildMenuScene);
    engine.Scenes().Register(GAMEPLAY_SCENE, BuildGameplayScene);
}

}  // namespace game
