/*
 * Keeps the two event cards in step with the calendar, the catalogue and the user's record. Init
 * starts it: Refresh works out which events are open, then redraws the cards, stacks them and
 * writes their time texts. The day and countdown flags set by UpdateEventAvailability are what the
 * later steps read, so it has to come first. After that a timer repeats Refresh, while Update
 * rewrites only the time texts each frame and calls Refresh itself when the local day changes.
 */
#include "online/events_page_ui.h"

#include <cassert>
#include <string>

#include "economy/catalogue_records.h"
#include "economy/config_controller.h"
#include "economy/game_resources.h"
#include "economy/text_sprites.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/event_calendar.h"
#include "profile/registry_user.h"
#include "profile/user_controller.h"
#include "progression/potions_page_ui.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {
namespace {

// A missing registry or config counts as the loop being off, so the page then goes by the calendar
// alone.
bool IsTierLoopEnabled() {
    ControllerManager* registry = ControllerManager::Instance;
    return registry && registry->ConfigController && registry->ConfigController->IsTierLoopEnabled;
}

// Update reaches this every frame through UpdateTimeText; the comparison avoids assigning a text
// that has not changed.
void SetText(engine::UiText* text, const std::string& value) {
    if (text && text->Text != value) text->Text = value;
}

}  // namespace

void EventsPageUI::Awake() {
    if (BossEventCard.Button)
        clicks +=
            BossEventCard.Button->OnClick.Subscribe([this] { OnEventButtonClicked(EventTypeEnum::Boss); });
    if (DungeonEventCard.Button)
        clicks += DungeonEventCard.Button->OnClick.Subscribe(
            [this] { OnEventButtonClicked(EventTypeEnum::Dungeon); });
}

void EventsPageUI::OnDestroy() {
    clicks.Clear();
}

// Before Init no availability has been worked out and refreshedDay is still its default, so there
// is nothing to keep current.
void EventsPageUI::Update() {
    if (isBuilt) UpdateTimeTexts();
}

void EventsPageUI::Init(EconomyController* economy) {
    if (PotionsPage) PotionsPage->Init(economy);
    isBuilt = true;
    Refresh();
    ScheduleRefresh();
}

// Stopping the old timer first keeps a single chain running even if Init is called again.
void EventsPageUI::ScheduleRefresh() {
    StopRoutine(refreshTimer);
    refreshTimer = Invoke(
        REFRESH_INTERVAL,
        [this] {
            // The routine behind this handle is the one now running, so the handle is dropped
            // before ScheduleRefresh would try to stop it.
            refreshTimer = {};
            Refresh();
            ScheduleRefresh();
        },
        engine::TimeKind::Real);
}

// Null when the registry, its resources or the entry is missing; callers have to check.
const EventData* EventsPageUI::Data(EventTypeEnum eventType) const {
    ControllerManager* registry = ControllerManager::Instance;
    GameResources* resources = registry ? registry->GameResources : nullptr;
    return resources ? resources->GetEventData(eventType) : nullptr;
}

// The order matters. Free joins are updated before the cards because the fee text reads the
// record. LayoutCards needs the active state and height the cards have just been given, and the
// time texts skip cards that are hidden.
void EventsPageUI::Refresh() {
    const auto now = engine::Clock::LocalNow();
    refreshedDay = EventCalendar::LocalDay(now);
    UpdateEventAvailability();
    ControllerManager* registry = ControllerManager::Instance;
    if (registry && registry->GameResources)
        EventCalendar::UpdateFreeJoins(RegistryUser(), registry->GameResources->EventDatas, now);
    UpdateBossEventUI();
    UpdateDungeonEventUI();
    LayoutCards();
    UpdateTimeText(EventTypeEnum::Boss, BossEventCard, showBossCountdown);
    UpdateTimeText(EventTypeEnum::Dungeon, DungeonEventCard, showDungeonCountdown);
}

void EventsPageUI::UpdateEventAvailability() {
    const auto now = engine::Clock::LocalNow();
    const EventData* boss = Data(EventTypeEnum::Boss);
    const EventData* dungeon = Data(EventTypeEnum::Dungeon);
    // An event without a catalogue entry counts as closed.
    isBossEventDay = boss && EventCalendar::IsOpenToday(*boss, now);
    isDungeonEventDay = dungeon && EventCalendar::IsOpenToday(*dungeon, now);
    showBossCountdown = false;
    showDungeonCountdown = false;
    // Outside the tier loop closed events have no countdown, so the panel fills the page when both
    // cards are hidden.
    if (!IsTierLoopEnabled()) {
        if (NoEventsPanel) NoEventsPanel->SetActive(!IsAnyEventDay());
        return;
    }
    if (NoEventsPanel) NoEventsPanel->SetActive(false);
    const UserController& user = RegistryUser();
    // A countdown needs an event that is unlocked but closed today. A locked one gets none, and
    // UpdateEventUI hides its card.
    showBossCountdown = EventRecord::IsUnlocked(user, EventTypeEnum::Boss) && !isBossEventDay;
    showDungeonCountdown = EventRecord::IsUnlocked(user, EventTypeEnum::Dungeon) && !isDungeonEventDay;
}

void EventsPageUI::UpdateBossEventUI() {
    UpdateEventUI(EventTypeEnum::Boss, BossEventCard, isBossEventDay, showBossCountdown);
}

void EventsPageUI::UpdateDungeonEventUI() {
    UpdateEventUI(EventTypeEnum::Dungeon, DungeonEventCard, isDungeonEventDay, showDungeonCountdown);
}

void EventsPageUI::UpdateEventUI(EventTypeEnum eventType, EventCardUI& card, bool isEventDay,
                                 bool showCountdown) {
    // The builder makes every part; a card without one is a wiring mistake.
    assert(card.Card && card.Rect && card.Button && card.ActivePart && card.PassivePart && card.Image &&
           card.TitleText);
    const EventData* data = Data(eventType);
    if (!data) {
        engine::Log::Error("EventsPageUI: no catalogue entry for the {} event", ToString(eventType));
        card.Card->SetActive(false);
        return;
    }
    UserController& user = RegistryUser();
    card.Image->Sprite = data->Sprite;
    card.Image->Color = data->Color;
    card.TitleText->Text = data->Title;
    card.TitleText->Color = data->Color;
    SetText(card.ProgressText,
            std::to_string(EventRecord::GetProgress(user, eventType)) + "/" + std::to_string(data->MaxLevel));
    SetText(card.TierText, "Tier " + std::to_string(EventRecord::GetTier(user, eventType)));
    if (card.FeeText) {
        SetTextSprite(card.FeeText, TextSprite::Ticket);
        // The same rule as the join popup, so the card never asks a ticket of an entry that is free.
        SetText(card.FeeText, EventRecord::IsEntryFree(user, eventType) ? FREE_TEXT : FEE_TEXT);
    }

    // Outside the tier loop a card is shown on its event day only, active and pressable. In the
    // loop being unlocked decides whether it shows: an unlocked event that is closed today turns
    // passive, 187 high instead of 340, and cannot be pressed.
    bool visible = isEventDay;
    bool passive = false;
    bool pressable = true;
    if (IsTierLoopEnabled()) {
        visible = EventRecord::IsUnlocked(user, eventType);
        passive = showCountdown;
        pressable = isEventDay;
    }
    card.ActivePart->SetActive(!passive);
    card.PassivePart->SetActive(passive);
    card.Button->Interactable = pressable;
    card.Rect->SizeDelta.y = passive ? PASSIVE_CARD_HEIGHT : ACTIVE_CARD_HEIGHT;
    card.Card->SetActive(visible);
}

void EventsPageUI::UpdateTimeTexts() {
    const auto now = engine::Clock::LocalNow();
    // Events open and close at local midnight; a new day may also bring a new event.
    if (EventCalendar::LocalDay(now) != refreshedDay) {
        // Refresh stores the new day, so this branch runs once per change, and it writes both time
        // texts before returning.
        Refresh();
        return;
    }
    UpdateTimeText(EventTypeEnum::Boss, BossEventCard, showBossCountdown);
    UpdateTimeText(EventTypeEnum::Dungeon, DungeonEventCard, showDungeonCountdown);
}

// Each part has its own text, so only the one on the visible part is written: the time to the next
// opening on a passive card, the time left on an active one.
void EventsPageUI::UpdateTimeText(EventTypeEnum eventType, EventCardUI& card, bool showCountdown) {
    if (!card.Card->ActiveSelf()) return;
    const EventData* data = Data(eventType);
    if (!data) return;
    const auto now = engine::Clock::LocalNow();
    if (showCountdown)
        SetText(card.CountdownText, EventCalendar::GetNextInText(*data, now));
    else
        SetText(card.TimeText, EventCalendar::GetEndsInText(*data, now));
}

// Stacks the visible cards downwards from the top. With both active the boss sits at -40 and the
// dungeon at -(40 + 340 + 40) = -420; a passive boss brings the dungeon up to -267, and a hidden
// one to -40.
void EventsPageUI::LayoutCards() {
    float y = CARD_SPACING;
    for (EventCardUI* card : {&BossEventCard, &DungeonEventCard}) {
        if (!card->Card->ActiveSelf()) continue;
        card->Rect->AnchoredPosition = {0.0f, -y};
        y += card->Rect->SizeDelta.y + CARD_SPACING;
    }
}

void EventsPageUI::OnEventButtonClicked(EventTypeEnum eventType) {
    ControllerManager* registry = ControllerManager::Instance;
    if (!registry || !registry->PopupController) {
        engine::Log::Error("EventsPageUI: no popup controller; the event cannot be joined");
        return;
    }
    // The popup may call back after this page is gone, so it holds a handle that tests false by
    // then instead of a bare pointer.
    registry->PopupController->ShowEventJoinPopup(eventType, [self = engine::Handle<EventsPageUI>(this)] {
        if (self) self->Refresh();
    });
}

// Redraws at once instead of waiting for the timer, whose 60 s keep running unchanged.
void EventsPageUI::OnBattlePassRewardClaimed() {
    Refresh();
}

}  // namespace game
