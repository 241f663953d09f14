/*
 * Switches the workshop between its categories: a click on button k calls OnTabBarSelected, which
 * updates the buttons, pages and faces by the same index and then raises a static event, while
 * null slots are skipped.
 */
#include "progression/workshop_tab_bar.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"

namespace game {

void WorkshopTabBar::ResetStatics() {
    TabBarSelected.Clear();
}

std::string WorkshopTabBar::TabButtonName(WorkshopCategory category) {
    return std::string("WorkshopTab_") + ToString(category);
}

void WorkshopTabBar::Awake() {
    for (int k = 0; k < WORKSHOP_CATEGORY_COUNT; ++k) {
        if (!Buttons[k]) continue;
        const auto category = static_cast<WorkshopCategory>(k);
        clicks += Buttons[k]->OnClick.Subscribe([this, category] { OnTabBarSelected(category); });
    }
}

void WorkshopTabBar::OnDestroy() {
    clicks.Clear();
}

void WorkshopTabBar::OnTabBarSelected(WorkshopCategory category) {
    const int index = static_cast<int>(category);
    if (index < 0 || index >= WORKSHOP_CATEGORY_COUNT) {
        engine::Log::Warning("WorkshopTabBar: there is no category {}", index);
        return;
    }
    selected = category;
    for (int k = 0; k < WORKSHOP_CATEGORY_COUNT; ++k) {
        // With index 1, button 1 goes inert while 0 and 2 become pressable, so the open tab cannot
        // be clicked again.
        if (Buttons[k]) Buttons[k]->Interactable = k != index;
        if (Pages[k]) Pages[k]->SetActive(k == index);
        if (Faces[k]) Faces[k]->Color = k == index ? SelectedColor : IdleColor;
    }
    // Raised last, so a listener already finds the new Selected() and the new page active.
    TabBarSelected.Raise(category);
}

}  // namespace game
