/*
 * Fills the potion page's tabs with upgrade chains taken from the catalogue. Init builds the tabs
 * in turn and then selects the first. CreateUnitUpgrades empties one tab, instantiates an element
 * per upgrade with a line between neighbours, hands each its data and lays the column out. The
 * elements are kept as handles, so Elements can leave out those that have since been destroyed.
 */
#include "progression/potions_page_ui.h"

#include <fmt/format.h>

#include <string_view>

#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_rect.h"
#include "progression/potion_unit_upgrade_ui.h"
#include "shell/controller_manager.h"

namespace game {
namespace {

bool IsTab(int tab) {
    return tab >= 0 && tab < UNIT_TAB_COUNT;
}

}  // namespace

std::string PotionsPageUI::ContentName(int tab) {
    // An index out of range yields "None" rather than reading past the words.
    return fmt::format("PotionContent_{}", IsTab(tab) ? UNIT_TAB_WORDS[tab] : "None");
}

std::string PotionsPageUI::SeparatorName(int tab, int index) {
    return fmt::format("PotionSeparator_{}_{}", IsTab(tab) ? UNIT_TAB_WORDS[tab] : "None", index);
}

std::vector<const PotionUnitUpgradeData*> PotionsPageUI::Chain(const GameResources& resources, int tab) {
    std::vector<const PotionUnitUpgradeData*> chain;
    if (!IsTab(tab)) return chain;
    for (const PotionUnitUpgradeData& data : resources.PotionUnitUpgradeDatas) {
        // Membership goes by name prefix, so WarriorPower lands in the Warrior tab. The pointers
        // lead into the catalogue's own list and hold only while that list is left unchanged.
        if (std::string_view(ToString(data.Upgrade)).starts_with(UNIT_TAB_WORDS[tab])) chain.push_back(&data);
    }
    return chain;
}

// The potion prices are the economy's static formulas; the menu economy is taken for symmetry with the
// other menu pages and not needed.
void PotionsPageUI::Init(EconomyController* /*economy*/) {
    for (int tab = 0; tab < UNIT_TAB_COUNT; ++tab) CreateUnitUpgrades(tab);
    if (TabBar) TabBar->OnTabBarSelected(0);
}

void PotionsPageUI::ClearTab(int tab) {
    elements[tab].clear();
    engine::GameObject* content = Contents[tab];
    if (!content) return;
    // Destroying waits for the end of the frame; hidden at once, the old elements neither take presses
    // nor share their names with the new ones meanwhile.
    const std::vector<engine::GameObject*> children = content->Children();
    // Walks a copy of the list, so that destroying children cannot disturb the loop.
    for (engine::GameObject* child : children) {
        child->SetActive(false);
        Object().Owner().Destroy(child);
    }
}

void PotionsPageUI::CreateUnitUpgrades(int tab) {
    if (!IsTab(tab)) {
        engine::Log::Warning("PotionsPageUI: there is no unit tab {}", tab);
        return;
    }
    // Clearing comes before the checks, so a failed build leaves the tab empty instead of showing
    // an outdated chain.
    ClearTab(tab);
    engine::GameObject* content = Contents[tab];
    ControllerManager* registry = ControllerManager::Instance;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
    if (!content || !resources || !ElementTemplate.build || !SeparatorTemplate.build) {
        engine::Log::Error("PotionsPageUI: no content, catalogue or templates; {} stays empty",
                           UNIT_TAB_WORDS[tab]);
        return;
    }
    engine::Engine& owner = Object().Owner();
    const std::vector<const PotionUnitUpgradeData*> chain = Chain(*resources, tab);
    for (std::size_t order = 0; order < chain.size(); ++order) {
        if (order > 0) {
            if (engine::GameObject* line = owner.Instantiate(SeparatorTemplate, content))
                line->SetName(SeparatorName(tab, static_cast<int>(order)));
        }
        engine::GameObject* object = owner.Instantiate(ElementTemplate, content);
        auto* element = object ? object->GetComponent<PotionUnitUpgradeUI>() : nullptr;
        if (!element) {
            engine::Log::Error("PotionsPageUI: the upgrade template makes no PotionUnitUpgradeUI");
            if (object) owner.Destroy(object);
            continue;
        }
        // The position comes from the catalogue chain, not from the count of elements made, so a
        // skipped element does not shift the price or unlock rule of those after it.
        element->SetData(*chain[order], static_cast<int>(order), order > 0 ? chain[order - 1] : nullptr);
        elements[tab].emplace_back(element);
    }
    LayoutTab(tab);
}

void PotionsPageUI::LayoutTab(int tab) {
    engine::GameObject* content = Contents[tab];
    if (!content) return;
    float y = CONTENT_PADDING;
    bool first = true;
    for (engine::GameObject* child : content->Children()) {
        // Children hidden by ClearTab can still hang here until the frame ends and must not take
        // up space.
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        auto* rect = child->GetComponent<engine::UiRect>();
        if (!rect) continue;
        if (!first) y += ELEMENT_SPACING;
        first = false;
        rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
        rect->Pivot = {0.5f, 1.0f};
        rect->AnchoredPosition = {0.0f, -y};
        y += rect->SizeDelta.y;
    }
    // The content grows with its chain so the scroll view reaches the last upgrade.
    if (auto* rect = content->GetComponent<engine::UiRect>()) rect->SizeDelta.y = y + CONTENT_PADDING;
}

std::vector<PotionUnitUpgradeUI*> PotionsPageUI::Elements(int tab) const {
    std::vector<PotionUnitUpgradeUI*> found;
    if (!IsTab(tab)) return found;
    for (const auto& element : elements[tab]) {
        if (PotionUnitUpgradeUI* live = element.Get()) found.push_back(live);
    }
    return found;
}

int PotionsPageUI::SelectedTab() const {
    return TabBar ? TabBar->SelectedIndex() : 0;
}

}  // namespace game
