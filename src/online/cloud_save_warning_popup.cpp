#include "online/cloud_save_warning_popup.h"

#include <utility>

#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"
#include "shell/pw_popup_controller.h"

namespace game {

void CloudSaveWarningPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "CloudSaveWarningPopup");
    subscriptions.Clear();
    if (CloseButton) subscriptions += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
    if (CloudSaveButton)
        subscriptions += CloudSaveButton->OnClick.Subscribe([this] { OnCloudSaveButtonClicked(); });
}

void CloudSaveWarningPopup::OnDestroy() {
    subscriptions.Clear();
}

void CloudSaveWarningPopup::OnCloseButtonClicked() {
    CloseWithCallback();
}

void CloudSaveWarningPopup::OnCloudSaveButtonClicked() {
    ControllerManager* registry = ControllerManager::Instance;
    PWPopupController* popups = registry ? registry->PopupController : nullptr;
    if (!popups) {
        engine::Log::Error("No popup controller to open the cloud-save popup");
        return;
    }
    // The popup controller reports this popup's close to its opener when the account popup replaces it.
    popups->ShowPopup(popups->CloudSavePopup);
}

namespace {

constexpr engine::Vec2 PANEL_SIZE{860.0f, 620.0f};
using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
using popup_colors::LABEL_COLOR;
constexpr engine::Color CLOUD_COLOR{0.36f, 0.55f, 0.78f, 1.0f};
using popup_colors::CLOSE_COLOR;

}  // namespace

engine::Prefab CloudSaveWarningPopup::Template() {
    return {"CloudSaveWarningPopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::GameObject& panel =
                    engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
                engine::CreateUiLabel(panel, "CloudSaveWarningHeader", "ACCOUNT NEEDED", 56.0f, TEXT_COLOR,
                                      {0.0f, 220.0f}, {700.0f, 90.0f}, true);
                engine::CreateUiLabel(panel, "CloudSaveWarningText",
                                      "Tournaments need a cloud-save account. Log in or sign up to join.",
                                      38.0f, LABEL_COLOR, {0.0f, 60.0f}, {760.0f, 180.0f});
                engine::UiButton* cloudSave =
                    engine::CreateUiButton(panel, "CloudSaveWarningButton", "CLOUD SAVE", 44.0f, CLOUD_COLOR,
                                           TEXT_COLOR, {0.0f, -170.0f}, {520.0f, 120.0f});
                engine::UiButton* close =
                    engine::CreateUiButton(panel, "CloudSaveWarningCloseButton", "X", 48.0f, CLOSE_COLOR,
                                           TEXT_COLOR, {370.0f, 250.0f}, {100.0f, 100.0f});
                root.AddComponentWith<CloudSaveWarningPopup>([&](CloudSaveWarningPopup& popup) {
                    popup.canvasGroup = group;
                    popup.CloseButton = close;
                    popup.CloudSaveButton = cloudSave;
                });
            }};
}

}  // namespace game
