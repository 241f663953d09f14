/*
 * Shows one workshop upgrade in a popup, with its texts, its value and its current and maximum
 * level, and opens that popup. The opener's setup callback puts the upgrade and the level on the
 * component, and Init then copies them into the labels and connects the buttons. The labels are
 * written once, so a level that changes while the popup is open is not followed. Template builds
 * the elements that Init writes to.
 */
#include "progression/workshop_information_popup.h"

#include <string>
#include <utility>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "progression/workshop_upgrade_element_ui.h"
#include "shell/popup_colors.h"
#include "shell/popup_template.h"
#include "shell/pw_popup_controller.h"

namespace game {

void WorkshopInformationPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "WorkshopInformationPopup");
    // Each label is checked on its own, so a template that lacks one still shows the rest.
    if (TitleText) TitleText->Text = Data.Title;
    if (DescriptionText) DescriptionText->Text = Data.Description;
    if (CurrentLevelText) CurrentLevelText->Text = std::to_string(Level);
    if (MaxLevelText) MaxLevelText->Text = std::to_string(Data.MaxLevel);
    // The text comes from the upgrade element's formatter; a change to how values are written
    // belongs there.
    if (ValueText) ValueText->Text = WorkshopUpgradeElementUI::FormatValue(Data, Level);
    // Emptied first so that a repeated Init leaves one handler on each button instead of two.
    clicks.Clear();
    for (engine::UiButton* button : {CloseButton, OkButton}) {
        if (button) clicks += button->OnClick.Subscribe([this] { CloseWithCallback(); });
    }
}

void WorkshopInformationPopup::OnDestroy() {
    // The handlers capture this popup, so they go before it does.
    clicks.Clear();
}

// The callback captures copies of the upgrade and the level, so it stays valid if it runs after
// the caller's own data has gone. Init reads both fields, so they have to be set through the
// template and not after ShowPopup.
void OpenWorkshopInformationPopup(PWPopupController& popups, const WorkshopUpgradeData& data, int level,
                                  std::function<void()> onComplete) {
    popups.ShowPopup(
        TemplateWithValue<WorkshopInformationPopup>(popups.WorkshopInformationPopup,
                                                    [data, level](WorkshopInformationPopup& popup) {
                                                        popup.Data = data;
                                                        popup.Level = level;
                                                    }),
        std::move(onComplete));
}

namespace {

using popup_colors::PANEL_COLOR;
constexpr engine::Color BOX_COLOR{0.20f, 0.23f, 0.32f, 1.0f};
using popup_colors::TEXT_COLOR;
constexpr engine::Color LABEL_COLOR{0.72f, 0.76f, 0.85f, 1.0f};
constexpr engine::Color VALUE_COLOR{1.0f, 0.84f, 0.36f, 1.0f};
using popup_colors::CLOSE_COLOR;
constexpr engine::Color OK_COLOR{0.27f, 0.45f, 0.68f, 1.0f};
constexpr engine::Vec2 PANEL_SIZE{900.0f, 880.0f};
// The boxes are centred at -200 and 200, so they cover -390 to -10 and 10 to 390, which leaves a
// gap of 20 between them within the panel's 450 to each side.
constexpr engine::Vec2 LEVEL_BOX_SIZE{380.0f, 200.0f};

// A boxed number with its caption above it.
engine::UiText* LevelBox(engine::GameObject& panel, const char* name, const char* caption, float x) {
    // The name belongs to the number's label; the box and the caption add a suffix to it, as in
    // "WorkshopInfoLevelTextBox". Only the number's label is returned, since the caption never
    // changes.
    engine::GameObject& box =
        engine::CreateUiPanel(panel, std::string(name) + "Box", BOX_COLOR, {x, -90.0f}, LEVEL_BOX_SIZE)
            ->Object();
    engine::CreateUiLabel(box, std::string(name) + "Caption", caption, 32.0f, LABEL_COLOR, {0.0f, 50.0f},
                          {360.0f, 50.0f}, true);
    return engine::CreateUiLabel(box, name, "", 72.0f, TEXT_COLOR, {0.0f, -30.0f}, {360.0f, 100.0f}, true);
}

}  // namespace

engine::Prefab WorkshopInformationPopup::Template() {
    return {
        "WorkshopInformationPopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject& panel =
                engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();

            // The title, value and description start empty because their words depend on the
            // upgrade, which Init writes.
            engine::UiText* title = engine::CreateUiLabel(panel, "WorkshopInfoTitleText", "", 64.0f,
                                                          TEXT_COLOR, {0.0f, 300.0f}, {820.0f, 90.0f}, true);
            engine::UiText* value = engine::CreateUiLabel(panel, "WorkshopInfoValueText", "", 52.0f,
                                                          VALUE_COLOR, {0.0f, 215.0f}, {820.0f, 70.0f}, true);
            engine::UiText* description =
                engine::CreateUiLabel(panel, "WorkshopInfoDescriptionText", "", 38.0f, LABEL_COLOR,
                                      {0.0f, 110.0f}, {800.0f, 110.0f});
            engine::UiText* current = LevelBox(panel, "WorkshopInfoLevelText", "LEVEL", -200.0f);
            engine::UiText* max = LevelBox(panel, "WorkshopInfoMaxLevelText", "MAX LEVEL", 200.0f);
            engine::UiButton* ok =
                engine::CreateUiButton(panel, "WorkshopInfoOkButton", "OK", 48.0f, OK_COLOR, TEXT_COLOR,
                                       {0.0f, -330.0f}, {360.0f, 120.0f});
            // Centred 380 right and 370 up, the 100-unit button ends 20 units short of the panel's
            // right and top edges.
            engine::UiButton* close =
                engine::CreateUiButton(panel, CLOSE_BUTTON_NAME, "X", 48.0f, CLOSE_COLOR, TEXT_COLOR,
                                       {380.0f, 370.0f}, {100.0f, 100.0f});

            // Both buttons are handed over separately, and Init gives them the same closing
            // action.
            root.AddComponentWith<WorkshopInformationPopup>([&](WorkshopInformationPopup& popup) {
                popup.canvasGroup = group;
                popup.TitleText = title;
                popup.ValueText = value;
                popup.DescriptionText = description;
                popup.CurrentLevelText = current;
                popup.MaxLevelText = max;
                popup.CloseButton = close;
                popup.OkButton = ok;
            });
        }};
}

}  // namespace game
