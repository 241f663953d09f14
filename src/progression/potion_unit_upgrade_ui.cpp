/*
 * Drives one buyable upgrade of a unit's potion chain: it reads the state from the player record,
 * draws it and sells levels. SetData fixes which upgrade the element stands for and its place in
 * the chain; until then redraws and presses do nothing. Refresh runs ReadState, which derives
 * open, bought, level and cost, and then Show, which draws from those fields, the upgrade's data
 * and the potion balance. A press reads the state again, writes the new level and the reduced
 * potions back, and raises a static event that makes subscribed elements redraw.
 */
#include "progression/potion_unit_upgrade_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "economy/economy_controller.h"
#include "economy/game_utilities.h"
#include "economy/methods.h"
#include "economy/text_sprites.h"
#include "engine/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "profile/registry_user.h"

namespace game {
namespace {

constexpr std::string_view VALUE_PLACEHOLDER = "(v)";

void Rename(engine::Component* component, const std::string& name) {
    if (component) component->Object().SetName(name);
}
void Rename(engine::GameObject* object, const std::string& name) {
    if (object) object->SetName(name);
}
void SetShown(engine::Component* component, bool shown) {
    if (component) component->Object().SetActive(shown);
}
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void Write(engine::UiText* text, const std::string& value) {
    if (text) text->Text = value;
}
void Write(engine::UiText* text, const std::string& value, engine::Color color) {
    if (!text) return;
    text->Text = value;
    text->Color = color;
}

}  // namespace

void PotionUnitUpgradeUI::ResetStatics() {
    PotionUnitUpgraded.Clear();
}

std::string PotionUnitUpgradeUI::ElementName(PotionUpgrade upgrade) {
    return fmt::format("PotionUpgrade_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::ButtonName(PotionUpgrade upgrade) {
    return fmt::format("PotionBuyButton_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::TitleTextName(PotionUpgrade upgrade) {
    return fmt::format("PotionTitleText_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::LevelTextName(PotionUpgrade upgrade) {
    return fmt::format("PotionLevelText_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::CostTextName(PotionUpgrade upgrade) {
    return fmt::format("PotionCostText_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::UnlockTitleTextName(PotionUpgrade upgrade) {
    return fmt::format("PotionUnlockTitleText_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::UnlockCostTextName(PotionUpgrade upgrade) {
    return fmt::format("PotionUnlockCostText_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::DescriptionTextName(PotionUpgrade upgrade) {
    return fmt::format("PotionDescriptionText_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::LockedTextName(PotionUpgrade upgrade) {
    return fmt::format("PotionLockedText_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::BoughtLookName(PotionUpgrade upgrade) {
    return fmt::format("PotionBoughtLook_{}", ToString(upgrade));
}
std::string PotionUnitUpgradeUI::NotBoughtLookName(PotionUpgrade upgrade) {
    return fmt::format("PotionNotBoughtLook_{}", ToString(upgrade));
}

std::string PotionUnitUpgradeUI::FormatDescription(const PotionUnitUpgradeData& data, int level) {
    const std::string value =
        Methods::NotateFloat(EconomyController::GetPotionUpgradeValue(level, data.ValuePolynomialData), 2);
    std::string text = data.Description;
    // The search resumes behind the inserted value, so inserted text is never scanned again. With
    // "(v)" found at 3 and a value of four characters, the next search starts at 7.
    for (std::size_t at = text.find(VALUE_PLACEHOLDER); at != std::string::npos;
         at = text.find(VALUE_PLACEHOLDER, at + value.size())) {
        text.replace(at, VALUE_PLACEHOLDER.size(), value);
    }
    return text;
}

std::string PotionUnitUpgradeUI::LockedHint(const PotionUnitUpgradeData& previousData) {
    return fmt::format("Upgrade {} Level {} to unlock", previousData.Title, UNLOCK_LEVEL);
}

void PotionUnitUpgradeUI::Awake() {
    subscriptions += PotionUnitUpgraded.Subscribe([this] { Refresh(); });
    // Potions also arrive from elsewhere (rewards) while the page stands; the prices' colours follow.
    subscriptions += UserController::PotionChanged.Subscribe([this] { Refresh(); });
    if (BuyButton) subscriptions += BuyButton->OnClick.Subscribe([this] { OnBuyButtonClicked(); });
    SetTextSprite(CostText, TextSprite::Potion);
    SetTextSprite(UnlockCostText, TextSprite::Potion);
}

// The purchase and potion events are static and can outlive the element, while the handlers
// capture this. The subscriptions have to end here, or a later purchase would call into a
// destroyed element.
void PotionUnitUpgradeUI::OnDestroy() {
    subscriptions.Clear();
}

void PotionUnitUpgradeUI::SetData(const PotionUnitUpgradeData& upgradeData, int position,
                                  const PotionUnitUpgradeData* previousData) {
    data = upgradeData;
    order = position;
    // The neighbour is copied, so the caller's pointer is needed just for this call. Resetting
    // first drops the old neighbour when the element is given new data as the first of a chain.
    previous.reset();
    if (previousData) previous = *previousData;
    hasData = true;
    const PotionUpgrade upgrade = data.Upgrade;
    // The template's objects carry these names without the upgrade's suffix; renaming tells the
    // upgrades apart, so "PotionBuyButton" becomes "PotionBuyButton_WarriorPower".
    Object().SetName(ElementName(upgrade));
    Rename(BuyButton, ButtonName(upgrade));
    Rename(TitleText, TitleTextName(upgrade));
    Rename(LevelText, LevelTextName(upgrade));
    Rename(CostText, CostTextName(upgrade));
    Rename(UnlockTitleText, UnlockTitleTextName(upgrade));
    Rename(UnlockCostText, UnlockCostTextName(upgrade));
    Rename(DescriptionText, DescriptionTextName(upgrade));
    Rename(LockedText, LockedTextName(upgrade));
    Rename(BoughtLook, BoughtLookName(upgrade));
    Rename(NotBoughtLook, NotBoughtLookName(upgrade));
    Object().SetActive(true);
    Refresh();
}

void PotionUnitUpgradeUI::ReadState() {
    const StringIntDictionary& levels = RegistryUser().GetPotionUpgradeLevelsDictionary();
    // An absent entry means not bought and stays distinct from a stored 0, which counts as bought.
    // Negative levels are raised to 0.
    const auto levelOf = [&levels](PotionUpgrade upgrade) -> std::optional<int> {
        const auto found = levels.find(ToString(upgrade));
        if (found == levels.end()) return std::nullopt;
        return std::max(found->second, 0);
    };
    // With UNLOCK_LEVEL at 3, a predecessor at level 2 or with no entry keeps this one closed, and
    // one at 3 opens it. A later position without a predecessor stays closed.
    isOpen = order == 0 || (previous && levelOf(previous->Upgrade).value_or(0) >= UNLOCK_LEVEL);
    // A closed upgrade ignores any level stored for it, so it shows as not bought at level 0.
    const std::optional<int> stored = isOpen ? levelOf(data.Upgrade) : std::nullopt;
    isBought = stored.has_value();
    level = stored.value_or(0);
    cost = EconomyController::GetPotionUpgradeCost(level, order);
}

void PotionUnitUpgradeUI::Refresh() {
    if (!hasData) return;
    ReadState();
    Show();
}

void PotionUnitUpgradeUI::Show() {
    if (Background) Background->Color = !isOpen ? ClosedColor : isBought ? BoughtColor : NotBoughtColor;
    SetShown(BoughtLook, isBought);
    SetShown(NotBoughtLook, !isBought);
    Write(TitleText, data.Title);
    Write(UnlockTitleText, "Unlock " + data.Title);
    Write(LevelText, fmt::format("Lv. {}/{}", level, data.MaxLevel));

    SetShown(DescriptionText, isOpen);
    SetShown(CostText, isOpen && isBought);
    SetShown(UnlockCostText, isOpen && !isBought);
    SetShown(LockedText, !isOpen);
    if (BuyButton) BuyButton->Interactable = isOpen;
    // The description and price texts keep their old content here; they were hidden above, and the
    // next redraw while open rewrites them.
    if (!isOpen) {
        Write(LockedText, previous ? LockedHint(*previous) : "");
        return;
    }

    Write(DescriptionText, FormatDescription(data, level));
    // At the maximum this is false whatever the balance, so the MAXED text takes the red colour
    // too.
    const bool affordable = !IsMaxed() && RegistryUser().GetPotion() >= cost;
    const std::string price = IsMaxed() ? MAXED_TEXT : "<sprite=0>" + Methods::Notate(cost, 2);
    const engine::Color color = affordable ? GameUtilities::WhiteColor : GameUtilities::RedTextColor;
    Write(CostText, price, color);
    Write(UnlockCostText, price, color);
}

void PotionUnitUpgradeUI::OnBuyButtonClicked() {
    if (!hasData) return;
    // The record may have moved on since the last redraw; buy what it holds now.
    ReadState();
    // A closed upgrade is never bought, even when something presses past its disabled button.
    if (!isOpen || IsMaxed()) return;
    UserController& user = RegistryUser();
    const BigNumber potions = user.GetPotion();
    // A balance equal to the price is enough: 50 potions buy a level that costs 50.
    if (potions < cost) return;
    // A copy is edited and handed back whole through the setter, so the other upgrades' levels
    // travel along unchanged.
    StringIntDictionary levels = user.GetPotionUpgradeLevelsDictionary();
    levels[ToString(data.Upgrade)] = level + 1;
    // The level is stored before the potions are taken, so whoever hears PotionChanged reads it.
    user.SetPotionUpgradeLevelsDictionary(levels);
    user.SetPotion(potions - cost);
    // Raised after both writes, so listeners read the new level and balance together. When a
    // purchase takes the level from 2 to 3, this redraw opens the next upgrade of the chain.
    PotionUnitUpgraded.Raise();
}

}  // namespace game
