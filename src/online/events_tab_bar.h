#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {
class CanvasGroup;
class GameObject;
class UiButton;
class UiImage;
}  // namespace engine

namespace game {

enum class EventPageTab : std::int32_t { EventPage = 0, PotionPage = 1 };
inline constexpr int EVENT_PAGE_TAB_COUNT = 2;

// The events page's two tabs, the events and the potions. The selected tab's page shows and takes
// presses; the others are hidden and faded out, and only their buttons can be pressed. Starts on the
// events.
class EventsTabBar : public engine::Component {
public:
    // What the bot and tests press, by tab.
    static constexpr std::array<const char*, EVENT_PAGE_TAB_COUNT> TAB_BUTTON_NAMES{"EventsTab_Events",
                                                                                    "EventsTab_Potions"};

    std::array<engine::UiButton*, EVENT_PAGE_TAB_COUNT> Buttons{};
    std::array<engine::GameObject*, EVENT_PAGE_TAB_COUNT> Pages{};
    // Each page's content group.
    std::array<engine::CanvasGroup*, EVENT_PAGE_TAB_COUNT> Groups{};
    // A disabled button greys itself, so the selected tab is marked by its face's colour.
    std::array<engine::UiImage*, EVENT_PAGE_TAB_COUNT> Faces{};
    engine::Color SelectedColor{1.0f, 0.78f, 0.25f, 1.0f};
    engine::Color IdleColor{0.24f, 0.30f, 0.45f, 1.0f};

    void Awake() override;
    void OnDestroy() override;

    void OnTabBarSelected(int index);

    EventPageTab Selected() const { return selected; }

private:
    EventPageTab selected = EventPageTab::EventPage;
    engine::SubscriptionBag clicks;
};

}  // namespace game
