/*
 * Shows one workshop upgrade and sells its levels for crowns. SetEconomy comes first, then
 * SetData, which copies the upgrade, names the objects and draws them through Refresh. Clicks and
 * holds both end in OnUpgradeButtonClicked, which writes the next level to the player record and
 * then takes the crowns. That crown change comes back through the subscription made in Awake,
 * where ReadLevel fetches the stored level and Refresh draws it, so the held level is a copy of
 * the record.
 */
#include "progression/workshop_upgrade_element_ui.h"

#include <fmt/format.h>

#include <string_view>

#include "economy/economy_controller.h"
#include "economy/game_utilities.h"
#include "economy/methods.h"
#include "economy/text_sprites.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "progression/workshop_information_popup.h"
#include "shell/controller_manager.h"
#include "shell/press_button_ui.h"
#include "shell/pw_popup_controller.h"

namespace game {
namespace {

constexpr std::string_view VALUE_PLACEHOLDER = "(v)";

UserController* TheUser() {
    return ControllerManager::Instance ? ControllerManager::Instance->UserController : nullptr;
}

void Rename(engine::Component* component, const std::string& name) {
    if (component) component->Object().SetName(name);
}

}  // namespace

std::string WorkshopUpgradeElementUI::ElementName(WorkshopUpgrade upgrade) {
    return fmt::format("WorkshopUpgrade_{}", ToString(upgrade));
}
std::string WorkshopUpgradeElementUI::ButtonName(WorkshopUpgrade upgrade) {
    return fmt::format("WorkshopUpgradeButton_{}", ToString(upgrade));
}
std::string WorkshopUpgradeElementUI::ValueTextName(WorkshopUpgrade upgrade) {
    return fmt::format("WorkshopValueText_{}", ToString(upgrade));
}
std::string WorkshopUpgradeElementUI::CostTextName(WorkshopUpgrade upgrade) {
    return fmt::format("WorkshopCostText_{}", ToString(upgrade));
}
std::string WorkshopUpgradeElementUI::TitleTextName(WorkshopUpgrade upgrade) {
    return fmt::format("WorkshopTitleText_{}", ToString(upgrade));
}
std::string WorkshopUpgradeElementUI::InfoButtonName(WorkshopUpgrade upgrade) {
    return fmt::format("WorkshopInfoButton_{}", ToString(upgrade));
}
std::string WorkshopUpgradeElementUI::LevelTextName(WorkshopUpgrade upgrade) {
    return fmt::format("WorkshopLevelText_{}", ToString(upgrade));
}

std::string WorkshopUpgradeElementUI::DescriptionTextName(WorkshopUpgrade upgrade) {
    return fmt::format("WorkshopDescriptionText_{}", ToString(upgrade));
}

std::string WorkshopUpgradeElementUI::FormatValue(const WorkshopUpgradeData& data, int level) {
    const std::string value =
        Methods::NotateFloat(EconomyController::GetWorkshopUpgradeValue(level, data), 2);
    std::string text = data.ValueFormat;
    // The search resumes behind the inserted text, so a value is not scanned again and the loop
    // ends. With the value "5", "(v) to (v)" becomes "5 to 5"; a format without the placeholder is
    // returned unchanged.
    for (std::size_t at = text.find(VALUE_PLACEHOLDER); at != std::string::npos;
         at = text.find(VALUE_PLACEHOLDER, at + value.size())) {
        text.replace(at, VALUE_PLACEHOLDER.size(), value);
    }
    return text;
}

void WorkshopUpgradeElementUI::Awake() {
    subscriptions += UserController::CrownChanged.Subscribe([this] {
        // The level is read before drawing because a purchase has just changed it in the record;
        // Refresh alone would show the old level and price.
        ReadLevel();
        Refresh();
    });
    if (UpgradeButton)
        subscriptions += UpgradeButton->OnClick.Subscribe([this] { OnUpgradeButtonClicked(); });
    // Holding runs the same purchase as a click, so the checks on maximum and crowns apply to each
    // repeat.
    if (PressButton)
        subscriptions += PressButton->ButtonHoldDown.Subscribe([this] { OnUpgradeButtonClicked(); });
    if (InfoButton) subscriptions += InfoButton->OnClick.Subscribe([this] { OnInfoButtonClicked(); });
    SetTextSprite(CostText, TextSprite::Crown);
}

void WorkshopUpgradeElementUI::OnDestroy() {
    subscriptions.Clear();
}

void WorkshopUpgradeElementUI::SetEconomy(EconomyController* economyController) {
    economy = economyController;
}

void WorkshopUpgradeElementUI::SetData(const WorkshopUpgradeData& upgradeData, int position,
                                       int upgradeLevel) {
    data = upgradeData;
    index = position;
    // The caller supplies the first level, which stands until the record holds an entry for this
    // upgrade and ReadLevel runs.
    level = upgradeLevel;
    hasData = true;
    const WorkshopUpgrade upgrade = data.WorkshopUpgrade;
    Object().SetName(ElementName(upgrade));
    Rename(UpgradeButton, ButtonName(upgrade));
    Rename(ValueText, ValueTextName(upgrade));
    Rename(CostText, CostTextName(upgrade));
    Rename(TitleText, TitleTextName(upgrade));
    Rename(InfoButton, InfoButtonName(upgrade));
    Rename(LevelText, LevelTextName(upgrade));
    Rename(DescriptionText, DescriptionTextName(upgrade));
    if (TitleText) TitleText->Text = data.Title;
    if (DescriptionText) DescriptionText->Text = data.Description;
    // A missing economy is reported but the element is still drawn: Cost then gives Largest and
    // Refresh keeps the button disabled.
    if (!economy)
        engine::Log::Error("WorkshopUpgradeElementUI: {} has no economy to price it", ToString(upgrade));
    Refresh();
}

void WorkshopUpgradeElementUI::ReadLevel() {
    // Without a player the level held stays as it is.
    UserController* user = TheUser();
    if (!user) return;
    const StringIntDictionary& levels = user->GetWorkshopUpgradeDataLevels();
    // An upgrade without an entry keeps the level it was shown with.
    if (const auto found = levels.find(ToString(data.WorkshopUpgrade)); found != levels.end())
        level = found->second;
}

BigNumber WorkshopUpgradeElementUI::Cost() const {
    const EconomyController* prices = economy.Get();
    // The price depends on the level held, so callers that need the current price run ReadLevel
    // first, as the purchase does.
    return prices ? prices->GetWorkshopUpgradeCost(level, data) : BigNumber::Largest();
}

void WorkshopUpgradeElementUI::Refresh() {
    if (!hasData) return;
    if (ValueText) ValueText->Text = FormatValue(data, level);
    if (LevelText) LevelText->Text = fmt::format("Lv. {}/{}", level, data.MaxLevel);
    // Set in both directions, so an element given new data below its maximum gets its caption
    // back.
    if (BuyCaption) BuyCaption->SetActive(!IsMaxed());
    // At the maximum there is no next level to price, so this branch returns before Cost is asked.
    // With MaxLevel 5, level 5 or above counts as maxed and level 4 still has a price.
    if (IsMaxed()) {
        if (CostText) {
            CostText->Text = MAXED_TEXT;
            CostText->Color = GameUtilities::RedTextColor;
        }
        if (UpgradeButton) UpgradeButton->Interactable = false;
        return;
    }
    const BigNumber cost = Cost();
    const UserController* user = TheUser();
    // Needs the economy as well as the player, so the button stays off when no real price is
    // known.
    const bool affordable = economy && user && user->GetCrown() >= cost;
    if (CostText) {
        CostText->Text = "<sprite=0>" + Methods::Notate(cost, 2);
        CostText->Color = affordable ? GameUtilities::WhiteColor : GameUtilities::RedTextColor;
    }
    if (UpgradeButton) UpgradeButton->Interactable = affordable;
}

void WorkshopUpgradeElementUI::OnUpgradeButtonClicked() {
    UserController* user = TheUser();
    if (!hasData || !user || !economy) return;
    // Checked on every purchase: a held button repeats whatever the button shows.
    ReadLevel();
    // Tested after ReadLevel, so a hold that has just bought the last level stops here.
    if (IsMaxed()) return;
    const BigNumber cost = Cost();
    if (user->GetCrown() < cost) return;
    StringIntDictionary& levels = user->GetWorkshopUpgradeDataLevels();
    // Only the record moves on here; the held level follows when the crown change runs ReadLevel.
    // At level 4 of 5 this stores 5, and the redraw then shows the element as maxed.
    levels[ToString(data.WorkshopUpgrade)] = level + 1;
    // The level must be stored before the crowns are taken, because the handler of that change
    // reads it back.
    user->SetWorkshopUpgradeDataLevels(levels);
    // Raises CrownChanged, which redraws this element and every other one at the new balance.
    user->SetCrown(user->GetCrown() - cost);
}

void WorkshopUpgradeElementUI::OnInfoButtonClicked() {
    PWPopupController* popups =
        ControllerManager::Instance ? ControllerManager::Instance->PopupController : nullptr;
    // Both a popup controller and data are needed, and the same message covers either one being
    // absent.
    if (!popups || !hasData) {
        engine::Log::Error("WorkshopUpgradeElementUI: no popup controller; the information cannot open");
        return;
    }
    // The popup is given a level, so it is taken from the record just before opening.
    ReadLevel();
    OpenWorkshopInformationPopup(*popups, data, level);
}

}  // namespace game
