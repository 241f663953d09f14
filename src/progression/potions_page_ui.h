#pragma once

#include <array>
#include <string>
#include <vector>

#include "economy/catalogue_records.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "progression/unit_tab_bar.h"

namespace game {

class EconomyController;
class GameResources;
class PotionUnitUpgradeUI;

// The potion page: one tab per player unit kind, each with its chain of potion upgrades.
class PotionsPageUI : public engine::Component {
public:
    // Canvas units around the separator lines and at the content's ends.
    static constexpr float ELEMENT_SPACING = 20.0f;
    static constexpr float CONTENT_PADDING = 24.0f;

    // "PotionContent_<Word>" and "PotionSeparator_<Word>_<k>", the line above the chain's element k.
    static std::string ContentName(int tab);
    static std::string SeparatorName(int tab, int index);

    // The tab's chain: every upgrade of the catalogue whose name begins with the tab's word, in
    // catalogue order; its position is the upgrade's order.
    static std::vector<const PotionUnitUpgradeData*> Chain(const GameResources& resources, int tab);

    UnitTabBar* TabBar = nullptr;
    // By tab: where that tab's elements and separators go.
    std::array<engine::GameObject*, UNIT_TAB_COUNT> Contents{};
    // One upgrade (a PotionUnitUpgradeUI) and the line between two of them.
    engine::Prefab ElementTemplate;
    engine::Prefab SeparatorTemplate;

    // Builds the five unit tabs' upgrade lists from the record and shows the first tab.
    void Init(EconomyController* economy);
    // Throws the tab's elements away and builds its chain again from the catalogue and the record.
    void CreateUnitUpgrades(int tab);

    // What the tab shows now, in chain order.
    std::vector<PotionUnitUpgradeUI*> Elements(int tab) const;
    int SelectedTab() const;

private:
    void ClearTab(int tab);
    // Stacks the elements and lines from the top and sizes the content to them.
    void LayoutTab(int tab);

    std::array<std::vector<engine::Handle<PotionUnitUpgradeUI>>, UNIT_TAB_COUNT> elements;
};

}  // namespace game
