/*
 * Switches between the events and the potions by applying one index to the parallel arrays of
 * buttons, pages, groups and faces.
 */
#include "online/events_tab_bar.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"

namespace game {

void EventsTabBar::Awake() {
    for (int k = 0; k < EVENT_PAGE_TAB_COUNT; ++k) {
        if (!Buttons[k]) continue;
        clicks += Buttons[k]->OnClick.Subscribe([this, k] { OnTabBarSelected(k); });
    }
    // Both pages are built active, so this first selection is what hides the potions.
    OnTabBarSelected(static_cast<int>(EventPageTab::EventPage));
}

void EventsTabBar::OnDestroy() {
    clicks.Clear();
}

void EventsTabBar::OnTabBarSelected(int index) {
    // A bad index leaves the current tab as it is.
    if (index < 0 || index >= EVENT_PAGE_TAB_COUNT) {
        engine::Log::Warning("EventsTabBar: there is no tab {}", index);
        return;
    }
    selected = static_cast<EventPageTab>(index);
    for (int k = 0; k < EVENT_PAGE_TAB_COUNT; ++k) {
        const bool shown = k == index;
        if (Pages[k]) Pages[k]->SetActive(shown);
        if (Groups[k]) {
            Groups[k]->Alpha = shown ? 1.0f : 0.0f;
            Groups[k]->Interactable = shown;
        }
        // The open tab's button is disabled, so pressing it cannot select it again.
        if (Buttons[k]) Buttons[k]->Interactable = !shown;
        if (Faces[k]) Faces[k]->Color = shown ? SelectedColor : IdleColor;
    }
}

}  // namespace game
