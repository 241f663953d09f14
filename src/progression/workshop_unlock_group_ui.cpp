/*
 * Offers one upgrade group for crowns and carries out the purchase. SetData copies the group,
 * names and fills the objects, and Refresh then sets the price colour and the button from the
 * player's crowns and unlocked groups. A click rechecks both conditions, records the group and its
 * upgrades, takes the crowns and raises a static event. The player record is looked up afresh on
 * each call and may be null, in which case nothing can be bought.
 */
#include "progression/workshop_unlock_group_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "economy/game_utilities.h"
#include "economy/methods.h"
#include "economy/text_sprites.h"
#include "engine/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"

namespace game {
namespace {

UserController* TheUser() {
    return ControllerManager::Instance ? ControllerManager::Instance->UserController : nullptr;
}

void Rename(engine::Component* component, const std::string& name) {
    if (component) component->Object().SetName(name);
}

// Groups are recorded by title, so the title is the key that OnUnlockButtonClicked stores and this
// search compares exactly.
bool IsUnlocked(UserController& user, const std::string& title) {
    const std::vector<std::string>& unlocked = user.GetUnlockedWorkshopUpgradeGroups();
    return std::find(unlocked.begin(), unlocked.end(), title) != unlocked.end();
}

}  // namespace

void WorkshopUnlockGroupUI::ResetStatics() {
    WorkshopGroupElementUnlocked.Clear();
}

std::string WorkshopUnlockGroupUI::ElementName(WorkshopCategory category) {
    return fmt::format("WorkshopUnlock_{}", ToString(category));
}
std::string WorkshopUnlockGroupUI::ButtonName(WorkshopCategory category) {
    return fmt::format("WorkshopUnlockButton_{}", ToString(category));
}
std::string WorkshopUnlockGroupUI::TitleTextName(WorkshopCategory category) {
    return fmt::format("WorkshopUnlockTitleText_{}", ToString(category));
}
std::string WorkshopUnlockGroupUI::CostTextName(WorkshopCategory category) {
    return fmt::format("WorkshopUnlockCostText_{}", ToString(category));
}
std::string WorkshopUnlockGroupUI::ContentsTextName(WorkshopCategory category) {
    return fmt::format("WorkshopUnlockContentsText_{}", ToString(category));
}

void WorkshopUnlockGroupUI::Awake() {
    // A crown change from any source can make the group affordable or not, so each one redraws the
    // price and the button.
    subscriptions += UserController::CrownChanged.Subscribe([this] { Refresh(); });
    if (UnlockButton) subscriptions += UnlockButton->OnClick.Subscribe([this] { OnUnlockButtonClicked(); });
    SetTextSprite(CostText, TextSprite::Crown);
}

void WorkshopUnlockGroupUI::OnDestroy() {
    subscriptions.Clear();
}

void WorkshopUnlockGroupUI::SetData(const WorkshopUpgradeGroupData& groupData) {
    group = groupData;
    // Set before the Refresh below, which does nothing until a group is held; a crown change that
    // arrives before SetData is ignored the same way.
    hasData = true;
    const WorkshopCategory category = group.WorkshopCategory;
    Object().SetName(ElementName(category));
    Rename(UnlockButton, ButtonName(category));
    Rename(TitleText, TitleTextName(category));
    Rename(CostText, CostTextName(category));
    Rename(ContentsText, ContentsTextName(category));
    if (TitleText) TitleText->Text = "Unlock " + group.Title;
    if (ContentsText) {
        std::string titles;
        for (const WorkshopUpgradeData& upgrade : group.WorkshopUpgradeDatas) {
            // The separator goes in only once something is there, so titles A and B give "A, B"
            // and an empty group gives an empty text.
            if (!titles.empty()) titles += ", ";
            titles += upgrade.Title;
        }
        ContentsText->Text = titles;
    }
    Refresh();
}

void WorkshopUnlockGroupUI::Refresh() {
    if (!hasData) return;
    UserController* user = TheUser();
    // The price may equal the balance: 30 crowns buy a group that costs 30. Without a player this
    // is false, so the price turns red.
    const bool affordable = user && user->GetCrown() >= group.Cost;
    if (CostText) {
        CostText->Text = "<sprite=0>" + Methods::Notate(group.Cost, 2);
        CostText->Color = affordable ? GameUtilities::WhiteColor : GameUtilities::RedTextColor;
    }
    // An element whose group is already open waits for the page to replace it.
    if (UnlockButton) UnlockButton->Interactable = user && affordable && !IsUnlocked(*user, group.Title);
}

void WorkshopUnlockGroupUI::OnUnlockButtonClicked() {
    UserController* user = TheUser();
    if (!hasData || !user) return;
    // The page replaces this element only at the end of the frame; a second press before then must not
    // charge again.
    if (IsUnlocked(*user, group.Title) || user->GetCrown() < group.Cost) {
        // Brings the button and price back in line with the record that refused the press.
        Refresh();
        return;
    }
    std::vector<std::string>& unlocked = user->GetUnlockedWorkshopUpgradeGroups();
    // Recorded before the crowns are taken, so the redraw that the crown change triggers already
    // finds the group open and keeps the button disabled.
    unlocked.push_back(group.Title);
    user->SetUnlockedWorkshopUpgradeGroups(unlocked);
    StringIntDictionary& levels = user->GetWorkshopUpgradeDataLevels();
    // A level the player already has stays; the catalogue should not have one, but a save may.
    for (const WorkshopUpgradeData& upgrade : group.WorkshopUpgradeDatas)
        levels.try_emplace(ToString(upgrade.WorkshopUpgrade), 0);
    user->SetWorkshopUpgradeDataLevels(levels);
    // The crowns are taken after both records are stored; 50 crowns and a price of 30 leave 20.
    user->SetCrown(user->GetCrown() - group.Cost);
    // Raised last, so listeners that rebuild the category read the unlocked group, its levels and
    // the reduced balance together.
    WorkshopGroupElementUnlocked.Raise();
}

}  // namespace game
