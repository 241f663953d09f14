/*
 * Fills one choice card from the catalogue record of a unit kind and turns a click on its button
 * into UnitSelected with that kind's id. Init makes the card work: it stores the id, names the
 * objects and subscribes to the button, so before it runs a click reports nothing.
 */
#include "battle/roster/unlock_unit_ui.h"

#include <fmt/format.h>

#include "economy/catalogue_records.h"
#include "economy/game_resources.h"
#include "engine/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shell/controller_manager.h"

namespace game {

std::string UnlockUnitUI::CardName(int unitId) {
    return fmt::format("UnlockUnitUI_{}", unitId);
}
std::string UnlockUnitUI::ButtonName(int unitId) {
    return fmt::format("UnlockUnitButton_{}", unitId);
}

void UnlockUnitUI::OnDestroy() {
    clicked.Unsubscribe();
}

void UnlockUnitUI::Init(int unitId) {
    _unitId = unitId;
    Object().SetName(CardName(unitId));
    const GameResources* resources =
        ControllerManager::Instance ? ControllerManager::Instance->GameResources : nullptr;
    const UnitData* data = resources ? resources->GetUnitData(unitId) : nullptr;
    if (NameText) NameText->Text = data ? data->Name : std::string();
    if (DescriptionText) DescriptionText->Text = data ? data->Description : std::string();
    // Without a record the icon keeps the sprite it had, whereas the name and description are
    // blanked.
    if (IconImage && data) IconImage->Sprite = data->Sprite;
    if (Button) {
        Button->Object().SetName(ButtonName(unitId));
        clicked = Button->OnClick.Subscribe([this] { UnitSelected.Raise(_unitId); });
    }
}

void UnlockUnitUI::SetInteractable(bool interactable) {
    if (Button) Button->Interactable = interactable;
}

}  // namespace game
