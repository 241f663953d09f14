#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class GameObject;
class UiButton;
class UiScrollView;
}  // namespace engine

namespace game {

enum class UnitPageTab : std::int32_t {
    WarriorUnit = 0,
    ArcherUnit = 1,
    BladeUnit = 2,
    WizardUnit = 3,
    HealerUnit = 4
};

// Five tabs, one per unit kind, each showing its own page; the potions page follows the selection.
class UnitTabBar : public engine::Component {
public:
    static inline engine::Event<UnitPageTab> TabBarSelected;
    static void ResetStatics();

    engine::UiScrollView* ScrollRect = nullptr;
    // Tab k's button and page, k in UnitPageTab order.
    std::vector<engine::UiButton*> Buttons;
    std::vector<engine::GameObject*> Pages;

    void Start() override;
    void OnDestroy() override;

    // The selected tab's button cannot be pressed again; only its page shows.
    void OnTabBarSelected(int index);

    int SelectedIndex() const { return selectedIndex; }

private:
    void Bind();

    int selectedIndex = -1;
    bool bound = false;
    engine::SubscriptionBag clicks;
};

}  // namespace game
