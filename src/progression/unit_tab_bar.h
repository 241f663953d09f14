#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/catalogue_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class UiButton;
class UiImage;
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

inline constexpr int UNIT_TAB_COUNT = TOTAL_UNIT;

// The tabs' words, by unit id: the potion page's captions and the prefix of the potion upgrades that
// belong to each tab.
inline constexpr std::array<std::string_view, UNIT_TAB_COUNT> UNIT_TAB_WORDS{"Warrior", "Archer", "Blade",
                                                                             "Wizard", "Healer"};

// Five tabs, one per unit kind, each showing its own page: the army panel's unit pages and the potion
// page's upgrade chains.
class UnitTabBar : public engine::Component {
public:
    static inline engine::Event<UnitPageTab> TabBarSelected;
    static void ResetStatics();

    // "UnitTab_<Word>": what the bot and tests press on the potion page.
    static std::string TabButtonName(int tab);

    engine::UiScrollView* ScrollRect = nullptr;
    // Tab k's button and page, k in UnitPageTab order.
    std::vector<engine::UiButton*> Buttons;
    std::vector<engine::GameObject*> Pages;
    // Optional faces behind the buttons: a disabled button greys itself, so the selected tab can be
    // marked by its face's colour instead.
    std::vector<engine::UiImage*> Faces;
    engine::Color SelectedColor{1.0f, 0.78f, 0.25f, 1.0f};
    engine::Color IdleColor{0.24f, 0.30f, 0.45f, 1.0f};

    void Start() override;
    void OnDestroy() override;

    // The selected tab's button cannot be pressed again; only its page shows.
    void OnTabBarSelected(int index);

    // -1 before the first selection.
    int SelectedIndex() const { return selectedIndex; }

private:
    void Bind();

    int selectedIndex = -1;
    bool bound = false;
    engine::SubscriptionBag clicks;
};

}  // namespace game
