/*
 * Keeps one tab selected among parallel lists of buttons, faces and pages. Button clicks, Start
 * and outside callers all go through OnTabBarSelected, which disables the chosen button, colours
 * the faces, shows the matching page and then raises a static event. Clicks are subscribed once,
 * by Start or by an earlier valid selection.
 */
#include "progression/unit_tab_bar.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_scroll_view.h"

namespace game {

void UnitTabBar::ResetStatics() {
    TabBarSelected.Clear();
}

std::string UnitTabBar::TabButtonName(int tab) {
    if (tab < 0 || tab >= UNIT_TAB_COUNT) return "UnitTab_None";
    return "UnitTab_" + std::string(UNIT_TAB_WORDS[tab]);
}

void UnitTabBar::Bind() {
    if (bound) return;
    bound = true;
    for (std::size_t k = 0; k < Buttons.size(); ++k) {
        if (!Buttons[k]) continue;
        // Captured by value, so each handler keeps its own tab number.
        const int index = static_cast<int>(k);
        clicks += Buttons[k]->OnClick.Subscribe([this, index] { OnTabBarSelected(index); });
    }
}

void UnitTabBar::Start() {
    Bind();
    OnTabBarSelected(0);
}

void UnitTabBar::OnDestroy() {
    clicks.Clear();
}

void UnitTabBar::OnTabBarSelected(int index) {
    // The lists may differ in length; the longer of these two sets the valid range.
    const int tabs = static_cast<int>(std::max(Buttons.size(), Pages.size()));
    if (index < 0 || index >= tabs) {
        engine::Log::Warning("UnitTabBar: there is no tab {}", index);
        return;
    }
    Bind();
    selectedIndex = index;
    for (std::size_t k = 0; k < Buttons.size(); ++k) {
        if (Buttons[k]) Buttons[k]->Interactable = static_cast<int>(k) != index;
    }
    for (std::size_t k = 0; k < Faces.size(); ++k) {
        if (Faces[k]) Faces[k]->Color = static_cast<int>(k) == index ? SelectedColor : IdleColor;
    }
    engine::GameObject* page = nullptr;
    for (std::size_t k = 0; k < Pages.size(); ++k) {
        if (!Pages[k]) continue;
        Pages[k]->SetActive(static_cast<int>(k) == index);
        if (static_cast<int>(k) == index) page = Pages[k];
    }
    if (ScrollRect && page) ScrollRect->ScrollTo(page);
    // Raised last, when the index and pages are settled. The event is shared by all bars, so a
    // listener hears the selections of each.
    TabBarSelected.Raise(static_cast<UnitPageTab>(index));
}

}  // namespace game
