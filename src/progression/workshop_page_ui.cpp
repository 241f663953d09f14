/*
 * Fills the workshop page from the player's record and the catalogue, and rebuilds a category
 * after an unlock. Init grants the free groups, builds the categories and then selects Attack.
 * BuildCategory clears the old elements, adds rows of upgrades and the card of the next group, and
 * leaves the stacking to LayoutCategory. The events connected in Awake keep selectedCategory
 * current and use it to decide what to rebuild.
 */
#include "progression/workshop_page_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "economy/game_utilities.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_rect.h"
#include "profile/user_controller.h"
#include "progression/workshop_unlock_group_ui.h"
#include "progression/workshop_upgrade_element_ui.h"
#include "shell/controller_manager.h"

namespace game {
namespace {

constexpr std::string_view FREE_GROUP_PREFIX = "000";

int Index(WorkshopCategory category) {
    return static_cast<int>(category);
}

// The per-category arrays are indexed by this value, so a value outside the range must be turned
// away before any lookup.
bool IsCategory(WorkshopCategory category) {
    return Index(category) >= 0 && Index(category) < WORKSHOP_CATEGORY_COUNT;
}

}  // namespace

std::string WorkshopPageUI::ContentName(WorkshopCategory category) {
    return fmt::format("WorkshopContent_{}", ToString(category));
}

void WorkshopPageUI::Awake() {
    subscriptions += WorkshopTabBar::TabBarSelected.Subscribe(
        [this](WorkshopCategory category) { selectedCategory = category; });
    // The event names no category, so the rebuild takes the selected one, whose page is the one on
    // show.
    subscriptions += WorkshopUnlockGroupUI::WorkshopGroupElementUnlocked.Subscribe(
        [this] { BuildCategory(selectedCategory); });
}

void WorkshopPageUI::OnDestroy() {
    // Both events are static and can outlive this page, and their handlers capture it.
    subscriptions.Clear();
}

// Works on copies of both record members and stores them only at the end, so the record changes
// once however many groups are granted.
void WorkshopPageUI::GrantFreeGroups(UserController& user, const GameResources& resources) {
    std::vector<std::string> unlocked = user.GetUnlockedWorkshopUpgradeGroups();
    StringIntDictionary levels = user.GetWorkshopUpgradeDataLevels();
    bool granted = false;
    for (const WorkshopUpgradeGroupData& group : resources.WorkshopUpgradeGroups) {
        if (!std::string_view(group.Name).starts_with(FREE_GROUP_PREFIX)) continue;
        // The prefix is looked for in the group's Name, but the record lists groups by Title, so
        // ownership has to be tested with the Title.
        if (std::find(unlocked.begin(), unlocked.end(), group.Title) != unlocked.end()) continue;
        unlocked.push_back(group.Title);
        // An existing entry is left alone: an upgrade recorded at level 3 stays at 3, and only a
        // missing one starts at 0.
        for (const WorkshopUpgradeData& upgrade : group.WorkshopUpgradeDatas)
            levels.try_emplace(ToString(upgrade.WorkshopUpgrade), 0);
        granted = true;
    }
    // Every menu entry builds the page; only a grant is worth a write of the record.
    if (!granted) return;
    user.SetUnlockedWorkshopUpgradeGroups(unlocked);
    user.SetWorkshopUpgradeDataLevels(levels);
}

void WorkshopPageUI::Init(EconomyController* economyController) {
    economy = economyController;
    if (!economyController)
        engine::Log::Error("WorkshopPageUI: no economy; the workshop cannot price anything");
    ControllerManager* registry = ControllerManager::Instance;
    if (registry && registry->UserController && registry->GameResources) {
        // Done before the categories are built, because they read the record; a new player then
        // sees the free upgrades at once.
        GrantFreeGroups(*registry->UserController, *registry->GameResources);
    } else {
        engine::Log::Error("WorkshopPageUI: no player record or catalogue; the free groups are not given");
    }
    for (int k = 0; k < WORKSHOP_CATEGORY_COUNT; ++k) BuildCategory(static_cast<WorkshopCategory>(k));
    if (TabBar) {
        // With a tab bar the choice goes through it, and selectedCategory follows its event;
        // without one the field is set directly.
        TabBar->OnTabBarSelected(WorkshopCategory::Attack);
    } else {
        selectedCategory = WorkshopCategory::Attack;
    }
}

void WorkshopPageUI::ClearCategory(WorkshopCategory category) {
    // The handles are dropped first, so the lookups below stop returning the old elements even if
    // there is no content to clear.
    elements[Index(category)] = {};
    engine::GameObject* content = Contents[Index(category)];
    if (!content) return;
    // Destroying waits for the end of the frame; hidden at once, the old elements neither take presses
    // nor share their names with the new ones meanwhile.
    const std::vector<engine::GameObject*> children = content->Children();
    // Walks a copy of the child list, so changes to the real list during the loop do no harm.
    for (engine::GameObject* child : children) {
        child->SetActive(false);
        Object().Owner().Destroy(child);
    }
}

void WorkshopPageUI::BuildCategory(WorkshopCategory category) {
    if (!IsCategory(category)) return;
    ClearCategory(category);
    engine::GameObject* content = Contents[Index(category)];
    ControllerManager* registry = ControllerManager::Instance;
    UserController* user = registry ? registry->UserController : nullptr;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
    // Tested after the clearing, so a failed rebuild leaves an empty page and not outdated cards.
    if (!content || !user || !resources || !UpgradeElementTemplate.build || !UnlockElementTemplate.build) {
        engine::Log::Error("WorkshopPageUI: no content, record, catalogue or templates; {} stays empty",
                           ToString(category));
        return;
    }
    CategoryElements& built = elements[Index(category)];
    engine::Engine& owner = Object().Owner();
    const std::vector<std::string>& unlocked = user->GetUnlockedWorkshopUpgradeGroups();
    const StringIntDictionary& levels = user->GetWorkshopUpgradeDataLevels();

    int rowCount = 0;
    engine::GameObject* row = nullptr;
    for (const WorkshopUpgradeGroupData* group : GameUtilities::GetUnlockedWorkshopUpgradeGroupsByCategory(
             unlocked, category, resources->WorkshopUpgradeGroups)) {
        // The position restarts with each group, so groups never share a row: three upgrades fill
        // one row and the left half of a second, and the next group begins a new one. The row
        // number runs on across groups to keep the names distinct.
        for (std::size_t i = 0; i < group->WorkshopUpgradeDatas.size(); ++i) {
            const WorkshopUpgradeData& data = group->WorkshopUpgradeDatas[i];
            if (i % 2 == 0) {
                row = engine::CreateUiElement(
                    *content, fmt::format("WorkshopRow_{}_{}", ToString(category), rowCount++), {},
                    {0.0f, 0.0f});
            }
            engine::GameObject* object = owner.Instantiate(UpgradeElementTemplate, row);
            auto* element = object ? object->GetComponent<WorkshopUpgradeElementUI>() : nullptr;
            if (!element) {
                engine::Log::Error("WorkshopPageUI: the upgrade template makes no WorkshopUpgradeElementUI");
                if (object) owner.Destroy(object);
                continue;
            }
            const auto found = levels.find(ToString(data.WorkshopUpgrade));
            // Handed over before the data so that it is in place when SetData runs.
            element->SetEconomy(economy.Get());
            element->SetData(data, static_cast<int>(i), found != levels.end() ? found->second : 0);
            built.upgrades.emplace_back(element);

            // Two to a row: the even position on the left, the odd one on the right.
            auto* rect = object->GetComponent<engine::UiRect>();
            auto* rowRect = row->GetComponent<engine::UiRect>();
            if (rect && rowRect) {
                const float width = rect->SizeDelta.x;
                rect->AnchorMin = rect->AnchorMax = {0.5f, 0.5f};
                rect->Pivot = {0.5f, 0.5f};
                // The offset is half of a card plus the gap: with cards 500 wide and a gap of 24
                // the centres lie at -262 and 262, which leaves 24 units between the cards.
                rect->AnchoredPosition = {(i % 2 == 0 ? -0.5f : 0.5f) * (width + COLUMN_SPACING), 0.0f};
                // The row is as tall as its taller card, and keeps the width of two even when it
                // holds one, so a single card stays on the left.
                rowRect->SizeDelta = {2.0f * width + COLUMN_SPACING,
                                      std::max(rowRect->SizeDelta.y, rect->SizeDelta.y)};
            }
        }
    }

    // When there is no further group the category ends with its rows, and its unlock handle stays
    // empty from the clearing.
    if (const WorkshopUpgradeGroupData* next = GameUtilities::GetNextWorkshopUpgradeGroupCategory(
            unlocked, resources->WorkshopUpgradeGroups, category)) {
        // Created after the rows and directly under the content, so the layout, which follows
        // child order, places it last.
        engine::GameObject* object = owner.Instantiate(UnlockElementTemplate, content);
        auto* element = object ? object->GetComponent<WorkshopUnlockGroupUI>() : nullptr;
        if (element) {
            element->SetData(*next);
            built.unlock = element;
        } else {
            engine::Log::Error("WorkshopPageUI: the unlock template makes no WorkshopUnlockGroupUI");
            if (object) owner.Destroy(object);
        }
    }
    LayoutCategory(category);
}

void WorkshopPageUI::LayoutCategory(WorkshopCategory category) {
    engine::GameObject* content = Contents[Index(category)];
    if (!content) return;
    // Counts downwards from the top edge and is negated when a position is set. Two rows of 460
    // and an unlock card of 330 start at 24, 508 and 992, and the content becomes 1346 high.
    float y = CONTENT_PADDING;
    for (engine::GameObject* child : content->Children()) {
        // Old elements remain children until the frame ends; counting them would leave a gap above
        // the new rows.
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        auto* rect = child->GetComponent<engine::UiRect>();
        if (!rect) continue;
        rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
        rect->Pivot = {0.5f, 1.0f};
        rect->AnchoredPosition = {0.0f, -y};
        y += rect->SizeDelta.y + ROW_SPACING;
    }
    // The content grows with its rows so the scroll view reaches the last one.
    if (auto* rect = content->GetComponent<engine::UiRect>())
        rect->SizeDelta.y = y - ROW_SPACING + CONTENT_PADDING;
}

std::vector<WorkshopUpgradeElementUI*> WorkshopPageUI::UpgradeElements(WorkshopCategory category) const {
    std::vector<WorkshopUpgradeElementUI*> found;
    if (!IsCategory(category)) return found;
    for (const auto& element : elements[Index(category)].upgrades) {
        // An element that has been destroyed since the build is left out, so the caller gets no
        // null pointers.
        if (WorkshopUpgradeElementUI* live = element.Get()) found.push_back(live);
    }
    return found;
}

WorkshopUnlockGroupUI* WorkshopPageUI::UnlockElement(WorkshopCategory category) const {
    return IsCategory(category) ? elements[Index(category)].unlock.Get() : nullptr;
}

}  // namespace game
