/*
 * Template builds the settings panel and gives the component pointers to its buttons; Init then
 * attaches handlers to the nickname, badge, cloud save and close buttons. The first three handlers
 * ask the popup controller to open another popup, and do nothing when the controller is null or
 * that popup has no builder. Init must run after the pointers are filled, because a button that is
 * null at that moment gets no handler.
 */
#include "app/menu_settings_popup.h"

#include <utility>

#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/popup_colors.h"
#include "shell/pw_popup_controller.h"

namespace game {
namespace {

// The popups behind these buttons arrive with their features; an empty template is not opened.
void ShowIfPresent(PWPopupController* popups, const engine::Prefab& popupTemplate) {
    if (popups != nullptr && popupTemplate.build) popups->ShowPopup(popupTemplate);
}

}  // namespace

void MenuSettingsPopup::Init(std::function<void()> onComplete) {
    // The callback is moved away here, so nothing below may use onComplete again.
    InitCommon(std::move(onComplete), "MenuSettingsPopup");
    if (BadgeButton) {
        // Read once per Init, with a missing user controller counting as no pass. The handler
        // below is attached even when the button is hidden.
        const bool owner = userController != nullptr && userController->IsDiamondBattlePassBought();
        BadgeButton->Object().SetActive(owner);
        subscriptions_ += BadgeButton->OnClick.Subscribe([this] { OnBadgeButtonClicked(); });
    }
    if (NicknameButton)
        subscriptions_ += NicknameButton->OnClick.Subscribe([this] { OnNicknameButtonClicked(); });
    if (CloudSaveButton)
        subscriptions_ += CloudSaveButton->OnClick.Subscribe([this] { OnCloudSaveButtonClicked(); });
    if (CloseButton) subscriptions_ += CloseButton->OnClick.Subscribe([this] { CloseWithCallback(); });
}

void MenuSettingsPopup::OnNicknameButtonClicked() {
    if (popupController) ShowIfPresent(popupController, popupController->NicknamePopup);
}

void MenuSettingsPopup::OnBadgeButtonClicked() {
    // ShowBadgePopup takes no template, so the empty-template check is made here instead of in
    // ShowIfPresent.
    if (popupController && popupController->BadgePopup.build) popupController->ShowBadgePopup();
}

void MenuSettingsPopup::OnCloudSaveButtonClicked() {
    if (popupController) ShowIfPresent(popupController, popupController->CloudSavePopup);
}

namespace {

using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
using popup_colors::BUTTON_COLOR;
constexpr engine::Color CLOSE_COLOR{0.38f, 0.4f, 0.47f, 1.0f};
// The rows in Template are 140 apart, which leaves a gap of 30 between buttons 110 high; a taller
// button needs wider steps there.
constexpr engine::Vec2 BUTTON_SIZE{600.0f, 110.0f};

}  // namespace

engine::Prefab MenuSettingsPopup::Template() {
    // The builder captures nothing, so the prefab can be kept and built long after this function
    // has returned.
    return {"MenuSettingsPopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::GameObject* panel =
                    &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, {860.0f, 1200.0f})->Object();
                engine::CreateUiLabel(*panel, "Title", "SETTINGS", 64.0f, TEXT_COLOR, {0.0f, 500.0f},
                                      {780.0f, 110.0f}, true);
                auto button = [&](const char* name, const char* text, engine::Color color, float y) {
                    return engine::CreateUiButton(*panel, name, text, 44.0f, color, TEXT_COLOR, {0.0f, y},
                                                  BUTTON_SIZE);
                };
                engine::UiButton* fx = button("FxButton", FX_ON_TEXT, BUTTON_COLOR, 340.0f);
                // Relies on CreateUiButton naming the caption child "Label". The lookup has to
                // come before the rename, which gives this one caption a name of its own.
                engine::GameObject* fxLabel = fx->Object().Find("Label");
                fxLabel->SetName("FxText");
                engine::UiButton* nickname = button("NicknameButton", "NICKNAME", BUTTON_COLOR, 200.0f);
                engine::UiButton* badge = button("BadgeButton", "BADGE", BUTTON_COLOR, 60.0f);
                engine::UiButton* cloudSave = button("CloudSaveButton", "CLOUD SAVE", BUTTON_COLOR, -80.0f);
                engine::UiButton* community = button("CommunityButton", "COMMUNITY", BUTTON_COLOR, -220.0f);
                engine::UiButton* close = button("CloseButton", "CLOSE", CLOSE_COLOR, -460.0f);
                // Added last, when the group, the caption and all the buttons it points to exist.
                root.AddComponentWith<MenuSettingsPopup>([&](MenuSettingsPopup& popup) {
                    popup.canvasGroup = group;
                    popup.FxText = fxLabel->GetComponent<engine::UiText>();
                    popup.FxButton = fx;
                    popup.NicknameButton = nickname;
                    popup.BadgeButton = badge;
                    popup.CloudSaveButton = cloudSave;
                    popup.CommunityButton = community;
                    popup.CloseButton = close;
                });
            }};
}

}  // namespace game
