#pragma once

#include <array>
#include <string>
#include <string_view>

#include "economy/catalogue_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class UiButton;
class UiImage;
}  // namespace engine

namespace game {

inline constexpr int UNIT_TAB_COUNT = TOTAL_UNIT;

// The potion page's unit tabs, by unit id. A tab's word is both its caption and the prefix of the
// potion upgrades that belong to it.
inline constexpr std::array<std::string_view, UNIT_TAB_COUNT> UNIT_TAB_WORDS{"Warrior", "Archer", "Blade",
                                                                             "Wizard", "Healer"};

// One tab per player unit kind. Selecting one makes every other tab pressable and shows only the
// selected tab's page.
class UnitTabBar : public engine::Component {
public:
    // "UnitTab_<Word>": what the bot and tests press.
    static std::string TabButtonName(int tab);

    // By tab index.
    std::array<engine::UiButton*, UNIT_TAB_COUNT> Buttons{};
    std::array<engine::GameObject*, UNIT_TAB_COUNT> Pages{};
    // A disabled button greys itself, so the selected tab is marked by its face's colour instead.
    std::array<engine::UiImage*, UNIT_TAB_COUNT> Faces{};
    engine::Color SelectedColor{1.0f, 0.78f, 0.25f, 1.0f};
    engine::Color IdleColor{0.24f, 0.30f, 0.45f, 1.0f};

    void Awake() override;
    void OnDestroy() override;

    void SelectTab(int tab);
    int Selected() const { return selected; }

private:
    int selected = 0;
    engine::SubscriptionBag clicks;
};

}  // namespace game
