#pragma once

#include <array>
#include <string>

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

inline constexpr int WORKSHOP_CATEGORY_COUNT = 3;

// The workshop's three category tabs. Selecting one makes every other tab pressable, shows only the
// selected category's page and then announces the choice.
class WorkshopTabBar : public engine::Component {
public:
    static inline engine::Event<WorkshopCategory> TabBarSelected;
    static void ResetStatics();

    // "WorkshopTab_<Category>": what the bot and tests press.
    static std::string TabButtonName(WorkshopCategory category);

    // By category value.
    std::array<engine::UiButton*, WORKSHOP_CATEGORY_COUNT> Buttons{};
    std::array<engine::GameObject*, WORKSHOP_CATEGORY_COUNT> Pages{};
    // The faces behind the buttons: a disabled button greys itself, so the selected tab is marked by
    // its face's colour instead.
    std::array<engine::UiImage*, WORKSHOP_CATEGORY_COUNT> Faces{};
    engine::Color SelectedColor{1.0f, 0.78f, 0.25f, 1.0f};
    engine::Color IdleColor{0.24f, 0.30f, 0.45f, 1.0f};

    void Awake() override;
    void OnDestroy() override;

    void OnTabBarSelected(WorkshopCategory category);

    WorkshopCategory Selected() const { return selected; }

private:
    WorkshopCategory selected = WorkshopCategory::Attack;
    engine::SubscriptionBag clicks;
};

}  // namespace game
