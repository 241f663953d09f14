/*
 * Builds the starter scene and the controller registry, and registers the builders of the game's
 * scenes by name. BuildStarterScene creates the registry first, then the title and the loading
 * bar, and last the scene controller, which is given the bar's LoadingUI. When the registry is
 * new, its popup controller also receives the popup templates that belong to the app layer.
 */
#include "app/app_scenes.h"

#include "app/game_settings.h"
#include "app/loading_ui.h"
#include "app/menu_scene.h"
#include "app/menu_settings_popup.h"
#include "app/rate_us_popup.h"
#include "app/settings_popup.h"
#include "app/starter_scene_controller.h"
#include "battle/battle_registry.h"
#include "battle/gameplay_scene.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/cloud_save_popup.h"
#include "shell/controller_manager.h"
#include "shell/popup_template.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_names.h"

namespace game {
namespace {

// Both anchors are set to the same point, so size is the label's full extent and does not follow
// the parent's.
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
    engine::GameObject* root = CreateBattleRegistry(engine);
    ControllerManager* registry = ControllerManager::Instance;
    // If an earlier registry is still the Instance, its popup templates are left as they are and
    // the caller gets the other root back.
    if (registry == nullptr || &registry->Object() != root) return root;  // a registry already serves
    PWPopupController& popups = *registry->PopupController;
    popups.RateUsPopup = RateUsPopup::Template();
    popups.SettingsPopup = SettingsPopup::Template();
    popups.MenuSettingsPopup = MenuSettingsPopup::Template();
    // The terms page is an operator setting, which the online layer below the app cannot read.
    popups.CloudSavePopup = TemplateWithValue<CloudSavePopup>(
        popups.CloudSavePopup,
        [](CloudSavePopup& popup) { popup.TermsOfServiceUrl = GameSettings::Get().TermsUrl; });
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
    // The extra 12 units leave a border of 6 on every side of a full bar; the bar's x offset of 6
    // below depends on this.
    frameRect->SizeDelta = {LoadingUI::BAR_WIDTH + 12.0f, LoadingUI::BAR_HEIGHT + 12.0f};
    frame->AddComponent<engine::UiImage>()->Color = {0.2f, 0.22f, 0.3f, 1.0f};

    engine::GameObject* bar = engine.CreateObject("LoadingBar", frame);
    auto* barRect = bar->AddComponent<engine::UiRect>();
    // Anchor and pivot both sit at the middle of the left edge, so the bar grows to the right only
    // as its width rises from 0.
    barRect->AnchorMin = barRect->AnchorMax = {0.0f, 0.5f};
    barRect->Pivot = {0.0f, 0.5f};
    barRect->AnchoredPosition = {6.0f, 0.0f};
    barRect->SizeDelta = {0.0f, LoadingUI::BAR_HEIGHT};
    bar->AddComponent<engine::UiImage>()->Color = {0.95f, 0.72f, 0.25f, 1.0f};
    // Bar is set inside the callback so that it is in place when the component wakes. The same
    // holds for the scene controller's LoadingUI below.
    auto* loading = bar->AddComponentWith<LoadingUI>([&](LoadingUI& l) { l.Bar = barRect; });

    engine::GameObject* controller = engine.CreateObject("StarterSceneController");
    controller->AddComponentWith<StarterSceneController>(
        [&](StarterSceneController& s) { s.LoadingUI = loading; });
}

// The names must stay the shared constants: AutoplayBot, for one, compares the active scene's name
// with them to decide what to do.
void RegisterScenes(engine::Engine& engine) {
    engine.Scenes().Register(STARTER_SCENE, BuildStarterScene);
    engine.Scenes().Register(MENU_SCENE, BuildMenuScene);
    engine.Scenes().Register(GAMEPLAY_SCENE, BuildGameplayScene);
}

}  // namespace game
