#include "progression/unit_tab_bar.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"

namespace game {

std::string UnitTabBar::TabButtonName(int tab) {
    if (tab < 0 || tab >= UNIT_TAB_COUNT) return "UnitTab_None";
    return "UnitTab_" + std::string(UNIT_TAB_WORDS[tab]);
}

void UnitTabBar::Awake() {
    for (int k = 0; k < UNIT_TAB_COUNT; ++k) {
        if (!Buttons[k]) continue;
        clicks += Buttons[k]->OnClick.Subscribe([this, k] { SelectTab(k); });
    }
}

void UnitTabBar::OnDestroy() {
    clicks.Clear();
}

void UnitTabBar::SelectTab(int tab) {
    if (tab < 0 || tab >= UNIT_TAB_COUNT) {
        engine::Log::Warning("UnitTabBar: there is no tab {}", tab);
        return;
    }
    selected = tab;
    for (int k = 0; k < UNIT_TAB_COUNT; ++k) {
        if (Buttons[k]) Buttons[k]->Interactable = k != tab;
        if (Pages[k]) Pages[k]->SetActive(k == tab);
        if (Faces[k]) Faces[k]->Color = k == tab ? SelectedColor : IdleColor;
    }
}

}  // namespace game
