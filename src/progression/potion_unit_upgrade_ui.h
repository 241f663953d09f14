#pragma once

#include <optional>
#include <string>

#include "economy/catalogue_records.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "shell/big_number.h"

namespace engine {
class GameObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// One potion upgrade in its unit's chain. It opens when it is the first of the chain or the previous
// one has reached UNLOCK_LEVEL; it then shows its price in potions and buys one level per press.
// Before the first purchase it wears its not-bought look ("Unlock <Title>"), after it the bought one.
class PotionUnitUpgradeUI : public engine::Component {
public:
    static constexpr int UNLOCK_LEVEL = 3;
    static constexpr const char* MAXED_TEXT = "MAXED";

    // After every purchase; every element redraws from the record, which opens the next of a chain.
    static inline engine::Event<> PotionUnitUpgraded;
    static void ResetStatics();

    engine::UiButton* BuyButton = nullptr;
    engine::UiImage* Background = nullptr;
    // Shown once bought: the title and the level.
    engine::GameObject* BoughtLook = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* LevelText = nullptr;
    engine::UiText* CostText = nullptr;
    // Shown until bought: "Unlock <Title>".
    engine::GameObject* NotBoughtLook = nullptr;
    engine::UiText* UnlockTitleText = nullptr;
    engine::UiText* UnlockCostText = nullptr;
    engine::UiText* DescriptionText = nullptr;
    // Only while closed: which upgrade to raise first.
    engine::UiText* LockedText = nullptr;
    engine::Color BoughtColor{0.20f, 0.24f, 0.33f, 1.0f};
    engine::Color NotBoughtColor{0.16f, 0.17f, 0.24f, 1.0f};
    engine::Color ClosedColor{0.12f, 0.12f, 0.16f, 1.0f};

    // Object names the bot and tests look for, by the upgrade's name (e.g. "PotionUpgrade_WarriorPower").
    static std::string ElementName(PotionUpgrade upgrade);
    static std::string ButtonName(PotionUpgrade upgrade);
    static std::string TitleTextName(PotionUpgrade upgrade);
    static std::string LevelTextName(PotionUpgrade upgrade);
    static std::string CostTextName(PotionUpgrade upgrade);
    static std::string UnlockTitleTextName(PotionUpgrade upgrade);
    static std::string UnlockCostTextName(PotionUpgrade upgrade);
    static std::string DescriptionTextName(PotionUpgrade upgrade);
    static std::string LockedTextName(PotionUpgrade upgrade);
    static std::string BoughtLookName(PotionUpgrade upgrade);
    static std::string NotBoughtLookName(PotionUpgrade upgrade);

    // The record's Description with every "(v)" replaced by the value at `level`, 2 decimals.
    static std::string FormatDescription(const PotionUnitUpgradeData& data, int level);
    // "Upgrade <previous Title> Level 3 to unlock".
    static std::string LockedHint(const PotionUnitUpgradeData& previous);

    void Awake() override;
    void OnDestroy() override;

    // `order` is the position in the unit's chain; `previousData` the upgrade before it, none for the
    // first. Names the element's objects after the upgrade and shows it.
    void SetData(const PotionUnitUpgradeData& data, int order, const PotionUnitUpgradeData* previousData);
    // Takes the levels from the player record again and redraws.
    void Refresh();
    // Buys one level when open, below the maximum and the potions cover the price.
    void OnBuyButtonClicked();

    const PotionUnitUpgradeData& Data() const { return data; }
    int Order() const { return order; }
    int Level() const { return level; }
    const BigNumber& Cost() const { return cost; }
    bool IsOpen() const { return isOpen; }
    bool IsBought() const { return isBought; }
    bool IsMaxed() const { return level >= data.MaxLevel; }

private:
    void ReadState();
    void Show();

    PotionUnitUpgradeData data;
    std::optional<PotionUnitUpgradeData> previous;
    int order = 0;
    int level = 0;
    BigNumber cost;
    bool isOpen = false;
    bool isBought = false;
    bool hasData = false;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
