#pragma once

#include <string>

#include "economy/catalogue_records.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "shell/big_number.h"

namespace engine {
class UiButton;
class GameObject;
class UiText;
}  // namespace engine

namespace game {

class EconomyController;
class PressButtonUI;

// One workshop upgrade on its page: title, value at the current level, the crown price of the next
// level and a buy button that buys one level per click and keeps buying while held. Refreshes from the
// player record whenever the crowns change, since every purchase changes them.
class WorkshopUpgradeElementUI : public engine::Component {
public:
    static constexpr const char* MAXED_TEXT = "MAXED";

    engine::UiButton* UpgradeButton = nullptr;
    game::PressButtonUI* PressButton = nullptr;
    engine::UiButton* InfoButton = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* ValueText = nullptr;
    engine::UiText* CostText = nullptr;
    // Optional: the level against the maximum, the description, the caption that gives way to "MAXED".
    engine::UiText* LevelText = nullptr;
    engine::UiText* DescriptionText = nullptr;
    engine::GameObject* BuyCaption = nullptr;

    // Object names the bot and tests look for, by the upgrade's name (e.g. "WorkshopUpgrade_Power").
    static std::string ElementName(WorkshopUpgrade upgrade);
    static std::string ButtonName(WorkshopUpgrade upgrade);
    static std::string ValueTextName(WorkshopUpgrade upgrade);
    static std::string CostTextName(WorkshopUpgrade upgrade);
    static std::string TitleTextName(WorkshopUpgrade upgrade);
    static std::string InfoButtonName(WorkshopUpgrade upgrade);
    static std::string LevelTextName(WorkshopUpgrade upgrade);
    static std::string DescriptionTextName(WorkshopUpgrade upgrade);

    // The record's ValueFormat with every "(v)" replaced by the value at `level`, 2 decimals.
    static std::string FormatValue(const WorkshopUpgradeData& data, int level);

    void Awake() override;
    void OnDestroy() override;

    // The menu economy that prices the levels; set before SetData.
    void SetEconomy(EconomyController* economy);
    // `index` is the upgrade's position within its group. Names the element's objects after the upgrade.
    void SetData(const WorkshopUpgradeData& data, int index, int level);
    // Redraws texts, colours and the button at the level held; a change of crowns first takes the level
    // from the player record again.
    void Refresh();
    // Buys one level when the crowns cover it and the maximum is not reached.
    void OnUpgradeButtonClicked();
    void OnInfoButtonClicked();

    const WorkshopUpgradeData& Data() const { return data; }
    int Index() const { return index; }
    int Level() const { return level; }
    bool IsMaxed() const { return level >= data.MaxLevel; }
    // The price of the next level; Largest without an economy, so nothing is ever bought blind.
    BigNumber Cost() const;

private:
    void ReadLevel();

    WorkshopUpgradeData data;
    int index = 0;
    int level = 0;
    bool hasData = false;
    engine::Handle<EconomyController> economy;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
