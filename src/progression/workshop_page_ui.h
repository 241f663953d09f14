#pragma once

#include <array>
#include <string>
#include <vector>

#include "economy/catalogue_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "progression/workshop_tab_bar.h"

namespace game {

class EconomyController;
class GameResources;
class UserController;
class WorkshopUnlockGroupUI;
class WorkshopUpgradeElementUI;

// The menu's workshop: a page per category with the unlocked groups' upgrades, two to a row, and the
// category's next group to unlock after them. Crowns bought with are the player's; prices come from the
// menu economy.
class WorkshopPageUI : public engine::Component {
public:
    // Canvas units between rows and between the two elements of a row.
    static constexpr float ROW_SPACING = 24.0f;
    static constexpr float COLUMN_SPACING = 24.0f;
    static constexpr float CONTENT_PADDING = 24.0f;

    // "WorkshopContent_<Category>".
    static std::string ContentName(WorkshopCategory category);

    WorkshopTabBar* TabBar = nullptr;
    // By category value: where that category's rows go.
    std::array<engine::GameObject*, WORKSHOP_CATEGORY_COUNT> Contents{};
    // One upgrade element (a WorkshopUpgradeElementUI) and the unlock element (a WorkshopUnlockGroupUI).
    engine::Prefab UpgradeElementTemplate;
    engine::Prefab UnlockElementTemplate;

    void Awake() override;
    void OnDestroy() override;

    // Gives the free groups, builds the three pages and selects Attack.
    void Init(EconomyController* economy);

    // The groups whose asset name begins with "000" and that the player lacks are unlocked, their
    // upgrades at level 0 unless they already have a level; both record members are stored.
    static void GrantFreeGroups(UserController& user, const GameResources& resources);

    // Throws the category's elements away and builds them again from the record.
    void BuildCategory(WorkshopCategory category);

    WorkshopCategory SelectedCategory() const { return selectedCategory; }
    // What the category's page shows now, in order.
    std::vector<WorkshopUpgradeElementUI*> UpgradeElements(WorkshopCategory category) const;
    WorkshopUnlockGroupUI* UnlockElement(WorkshopCategory category) const;

private:
    struct CategoryElements {
        std::vector<engine::Handle<WorkshopUpgradeElementUI>> upgrades;
        engine::Handle<WorkshopUnlockGroupUI> unlock;
    };

    void ClearCategory(WorkshopCategory category);
    // Stacks the rows and the unlock element from the top and sizes the content to them.
    void LayoutCategory(WorkshopCategory category);

    WorkshopCategory selectedCategory = WorkshopCategory::Attack;
    std::array<CategoryElements, WORKSHOP_CATEGORY_COUNT> elements;
    engine::Handle<EconomyController> economy;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
