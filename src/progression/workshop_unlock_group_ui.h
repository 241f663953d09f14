#pragma once

#include <string>

#include "economy/catalogue_records.h"
#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

// The next locked group of a category, offered for its crown price after the category's upgrades.
// Buying it opens its upgrades at level 0 and tells the page to rebuild the category.
class WorkshopUnlockGroupUI : public engine::Component {
public:
    static inline engine::Event<> WorkshopGroupElementUnlocked;
    static void ResetStatics();

    engine::UiButton* UnlockButton = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* CostText = nullptr;
    engine::UiText* ContentsText = nullptr;  // optional: what the group opens

    // Object names the bot and tests look for, by category (e.g. "WorkshopUnlock_Attack").
    static std::string ElementName(WorkshopCategory category);
    static std::string ButtonName(WorkshopCategory category);
    static std::string TitleTextName(WorkshopCategory category);
    static std::string CostTextName(WorkshopCategory category);
    static std::string ContentsTextName(WorkshopCategory category);

    void Awake() override;
    void OnDestroy() override;

    // Names the element's objects after the group's category and fills it in.
    void SetData(const WorkshopUpgradeGroupData& group);
    void Refresh();
    void OnUnlockButtonClicked();

    const WorkshopUpgradeGroupData& Group() const { return group; }

private:
    WorkshopUpgradeGroupData group;
    bool hasData = false;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
