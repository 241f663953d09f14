#pragma once

#include <chrono>

#include "economy/catalogue_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class UiButton;
class UiImage;
class UiRect;
class UiText;
}  // namespace engine

namespace game {

class EconomyController;
class EventsTabBar;
class PotionsPageUI;
struct EventData;

// The parts of one event's card on the events page. The active part shows the tier, the progress, the
// fee and the time left; the passive part only the time to the next opening.
struct EventCardUI {
    engine::GameObject* Card = nullptr;
    engine::UiRect* Rect = nullptr;
    engine::UiButton* Button = nullptr;
    engine::GameObject* ActivePart = nullptr;
    engine::GameObject* PassivePart = nullptr;
    engine::UiImage* Image = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* TierText = nullptr;
    engine::UiText* ProgressText = nullptr;
    engine::UiText* FeeText = nullptr;
    engine::UiText* TimeText = nullptr;
    engine::UiText* CountdownText = nullptr;
};

// The menu's events page: a card per event, open on its days of the week, and the potion page behind
// the second tab. A card shows the event's tier, progress and fee and opens the join popup; in the tier
// loop an unlocked event that is closed today shows when it opens next instead. The page checks the
// calendar every 60 s, when the local day changes and after a battle-pass reward is claimed.
class EventsPageUI : public engine::Component {
public:
    static constexpr float ACTIVE_CARD_HEIGHT = 340.0f;
    static constexpr float PASSIVE_CARD_HEIGHT = 187.0f;
    static constexpr float CARD_SPACING = 40.0f;
    static constexpr double REFRESH_INTERVAL = 60.0;
    static constexpr const char* FREE_TEXT = "FREE";
    static constexpr const char* FEE_TEXT = "<sprite=0> 1";

    PotionsPageUI* PotionsPage = nullptr;
    EventsTabBar* TabBar = nullptr;
    EventCardUI BossEventCard;
    EventCardUI DungeonEventCard;
    // Shown outside the tier loop when neither event is open today.
    engine::GameObject* NoEventsPanel = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Keeps the time texts current once the page is built.
    void Update() override;

    // Builds the page from the record and the calendar and starts its refresh; the menu scene calls it
    // when it starts.
    void Init(EconomyController* economy);
    // Availability, fresh events and both cards again.
    void Refresh();
    void UpdateEventAvailability();
    void UpdateBossEventUI();
    void UpdateDungeonEventUI();
    void UpdateTimeTexts();
    void OnEventButtonClicked(EventTypeEnum eventType);
    // A reward may have unlocked an event.
    void OnBattlePassRewardClaimed();

    bool IsBossEventDay() const { return isBossEventDay; }
    bool IsDungeonEventDay() const { return isDungeonEventDay; }
    bool IsAnyEventDay() const { return isBossEventDay || isDungeonEventDay; }

private:
    const EventData* Data(EventTypeEnum eventType) const;
    void UpdateEventUI(EventTypeEnum eventType, EventCardUI& card, bool isEventDay, bool showCountdown);
    void UpdateTimeText(EventTypeEnum eventType, EventCardUI& card, bool showCountdown);
    void LayoutCards();
    void ScheduleRefresh();

    bool isBuilt = false;
    bool isBossEventDay = false;
    bool isDungeonEventDay = false;
    bool showBossCountdown = false;
    bool showDungeonCountdown = false;
    // The local day the page last looked at the calendar: a new day renews and reopens events.
    std::chrono::sys_days refreshedDay{};
    engine::RoutineHandle refreshTimer;
    engine::SubscriptionBag clicks;
};

}  // namespace game
