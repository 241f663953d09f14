/*
 * Takes one step per call from the menu towards an event battle and judges the screen afresh each
 * time, so the caller keeps calling while the answer is Working. A popup in front is dealt with
 * first, then the events tab, then the page inside it, then the event cards. Only the step counter
 * lasts from one call to the next; it ends an attempt that gets nowhere.
 */
#include "app/autoplay_events.h"

#include <fmt/format.h>

#include "app/menu_scene_controller.h"
#include "app/tab_bar_ui.h"
#include "app/tab_element_ui.h"
#include "economy/methods.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {
namespace {

constexpr const char* EVENTS_TAB = "EventsTab";
constexpr const char* EVENTS_PAGE_TAB = "EventsTab_Events";
// Tried in this order, so with both cards pressable the dungeon is entered.
constexpr const char* EVENT_BUTTONS[] = {"DungeonEventButton", "BossEventButton"};
constexpr const char* JOIN_POPUP = "EventJoinPopup";
constexpr const char* ENTER_BUTTON = "EnterButton";

}  // namespace

AutoplayEvents::Step AutoplayEvents::InMenu(engine::Engine& engine) {
    // Calls that only wait count too: 40 pass, the 41st gives up. Only a started run resets the
    // count, so after giving up later calls answer NoEntry as well.
    if (++steps_ > MAX_STEPS) return Step::NoEntry;
    ControllerManager* registry = ControllerManager::Instance;
    PWPopupController* popups = registry ? registry->PopupController : nullptr;
    if (Popup* active = popups ? popups->ActivePopup() : nullptr) {
        if (engine::IsShown(engine, JOIN_POPUP)) {
            if (engine::PressIfPressable(engine, ENTER_BUTTON)) {
                steps_ = 0;
                return Step::RunStarted;
            }
            // Only an advert would pay the entry now.
            popups->CloseActivePopup();
            return Step::NoEntry;
        }
        // Offers and introductions on the way are declined as a player closes them.
        popups->CloseActivePopup();
        return Step::Working;
    }
    const MenuSceneController* menu = MenuSceneController::Instance;
    if (menu == nullptr || menu->TabBar == nullptr) return Step::Working;
    const TabBarUI& tabs = *menu->TabBar;
    // The list may hold fewer tabs than the index needs; that is treated like a locked tab.
    const TabElementUI* eventsTab = TabBarUI::EVENTS_TAB < static_cast<int>(tabs.TabElements.size())
                                        ? tabs.TabElements[TabBarUI::EVENTS_TAB]
                                        : nullptr;
    if (eventsTab == nullptr || eventsTab->IsLocked()) return Step::NoEntry;
    if (tabs.SelectedIndex() != TabBarUI::EVENTS_TAB) {
        engine::PressIfPressable(engine, EVENTS_TAB);
        return Step::Working;
    }
    // The potion page may be up from an earlier visit.
    if (engine::PressIfPressable(engine, EVENTS_PAGE_TAB)) return Step::Working;
    // Reached only when the page tab could not be pressed. The press opens no battle by itself:
    // the popup branch above takes over on a later call.
    for (const char* button : EVENT_BUTTONS) {
        if (engine::PressIfPressable(engine, button)) return Step::Working;
    }
    return Step::NoEntry;  // no event is open today
}

std::string AutoplayEvents::RunLine(const AutoplayEventRun& run) {
    // Every kind but EventBoss is printed as a dungeon.
    return fmt::format("event run {}: {} tier {}, levels cleared {}, potions {}, gems {}", run.Number,
                       run.Kind == GameType::EventBoss ? "boss" : "dungeon", run.Tier, run.LevelsCleared,
                       Methods::Notate(run.Potions, 2), run.Gems);
}

}  // namespace game
