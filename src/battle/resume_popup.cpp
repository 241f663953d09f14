/*
 * Asks the player whether to carry on an interrupted run and carries out the answer once. Template
 * builds the panel and hands its label and buttons to the component, Awake turns the clicks into
 * calls, and Init passes on the callback, writes the level and rearms the popup. Both answers
 * share the done flag, so the first one wins, and both finish through CloseWithCallback.
 */
#include "battle/resume_popup.h"

#include <fmt/format.h>

#include <utility>

#include "battle/game_controller.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {

void ResumePopup::Awake() {
    // The buttons have to be assigned before Awake runs, because clicks are not bound again later.
    if (ResumeButton) clicks += ResumeButton->OnClick.Subscribe([this] { OnResumeButtonClicked(); });
    if (CloseButton) clicks += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
}

void ResumePopup::OnDestroy() {
    // The click handlers capture this, so they must not outlive the popup.
    clicks.Clear();
}

void ResumePopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "ResumePopup");
    if (ControllerManager* registry = ControllerManager::Instance) userController = registry->UserController;
    // Lets the buttons answer again if the same popup is initialised a second time.
    done = false;
    // Without a user controller the label falls back to level 1.
    if (LevelText)
        LevelText->Text = fmt::format("Level: {}", userController ? userController->GetLevel() : 1);
}

void ResumePopup::OnResumeButtonClicked() {
    if (done) return;
    done = true;
    // Both values are static and would otherwise carry over from an earlier battle, so they are
    // set before the scene is requested.
    GameController::GameType = GameType::Default;
    EconomyController::LargestUpgradeCost = BigNumber::Zero();
    // The level save stays in the store: the battle restores the run from it.
    ControllerManager* registry = ControllerManager::Instance;
    // Either branch opens the same scene; only the fade depends on the loader.
    if (registry && registry->SceneLoadingController) {
        registry->SceneLoadingController->OpenScene(GAMEPLAY_SCENE, SceneTransition::Black);
    } else {
        engine::Log::Error("ResumePopup: no scene loader; the battle opens without a fade");
        Object().Owner().Scenes().LoadScene(GAMEPLAY_SCENE);
    }
    CloseWithCallback();
}

void ResumePopup::OnCloseButtonClicked() {
    if (done) return;
    done = true;
    // The save is dropped even when there is no user controller to update.
    WorldController::ClearLevelData();
    if (userController) userController->SetUserInGame(false);
    CloseWithCallback();
}

namespace {

using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
constexpr engine::Color RESUME_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color CLOSE_COLOR{0.75f, 0.28f, 0.26f, 1.0f};

}  // namespace

engine::Prefab ResumePopup::Template() {
    return {"ResumePopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::GameObject* panel =
                    &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, {860.0f, 640.0f})->Object();
                engine::CreateUiLabel(*panel, "ResumeTitle", "Continue your run?", 60.0f, TEXT_COLOR,
                                      {0.0f, 200.0f}, {800.0f, 100.0f}, true);
                engine::UiText* level = engine::CreateUiLabel(*panel, "ResumeLevelText", "", 56.0f,
                                                              TEXT_COLOR, {0.0f, 60.0f}, {800.0f, 90.0f});
                engine::UiButton* resume =
                    engine::CreateUiButton(*panel, "ResumeButton", "RESUME", 52.0f, RESUME_COLOR, TEXT_COLOR,
                                           {0.0f, -120.0f}, {440.0f, 130.0f});
                // Measured from the panel's centre, the button ends at 360 + 50 = 410 of 430
                // across and 250 + 50 = 300 of 320 up, which leaves a margin of 20 both ways.
                engine::UiButton* close =
                    engine::CreateUiButton(*panel, "ResumeCloseButton", "X", 52.0f, CLOSE_COLOR, TEXT_COLOR,
                                           {360.0f, 250.0f}, {100.0f, 100.0f});
                root.AddComponentWith<ResumePopup>([&](ResumePopup& popup) {
                    popup.canvasGroup = group;
                    popup.LevelText = level;
                    popup.ResumeButton = resume;
                    popup.CloseButton = close;
                });
            }};
}

}  // namespace game
