/*
 * Fills an army card for one unit kind and links its picture to the unit popup. Init stores the
 * kind, names the objects after it, subscribes to the picture's click and passes the kind on to
 * the upgrade buttons. A click then opens the popup for the stored kind.
 */
#include "battle/roster/unit_ui.h"

#include <fmt/format.h>

#include "battle/roster/unit_popup.h"
#include "battle/roster/upgrade_button_ui.h"
#include "economy/catalogue_records.h"
#include "economy/game_resources.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shell/controller_manager.h"

namespace game {

std::string UnitUI::CardName(int unitId) {
    return fmt::format("UnitUI_{}", unitId);
}
std::string UnitUI::IconName(int unitId) {
    return fmt::format("UnitIcon_{}", unitId);
}

void UnitUI::OnDestroy() {
    iconClicked.Unsubscribe();
}

void UnitUI::Init(int unitId) {
    _unitId = unitId;
    // The id in the object names keeps cards built from one template distinguishable.
    Object().SetName(CardName(unitId));
    const GameResources* resources =
        ControllerManager::Instance ? ControllerManager::Instance->GameResources : nullptr;
    const UnitData* data = resources ? resources->GetUnitData(unitId) : nullptr;
    if (TitleText) {
        // For an unknown kind the title is blanked, while the picture keeps the template's sprite.
        TitleText->Text = data ? data->Name : std::string();
        TitleText->Object().SetName(fmt::format("UnitTitle_{}", unitId));
    }
    if (IconImage) {
        if (data) IconImage->Sprite = data->Sprite;
        IconImage->Object().SetName(IconName(unitId));
        // A button assigned beforehand wins; only an unset one is looked up on the picture.
        if (!IconButton) IconButton = IconImage->Object().GetComponent<engine::UiButton>();
    }
    if (IconButton) iconClicked = IconButton->OnClick.Subscribe([this] { OnIconClicked(); });
    for (UpgradeButtonUI* button : UpgradeButtonUIs) {
        if (button) button->Init(unitId);
    }
}

void UnitUI::OnIconClicked() {
    // Looked up at each click, so the card holds no pointer to the popup controller.
    PWPopupController* popups =
        ControllerManager::Instance ? ControllerManager::Instance->PopupController : nullptr;
    if (!popups) {
        engine::Log::Error("UnitUI: no popup controller; the unit popup cannot open");
        return;
    }
    OpenUnitPopup(*popups, _unitId);
}

}  // namespace game
