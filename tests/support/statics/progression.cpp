/*
 * Gathers the static resets of the card, potion upgrade, tab bar and workshop unlock widgets into
 * one callback, which a namespace-scope object hands to the test support during static
 * initialisation.
 */
#include "progression/card_element_ui.h"
#include "progression/card_page_ui.h"
#include "progression/potion_unit_upgrade_ui.h"
#include "progression/unit_tab_bar.h"
#include "progression/workshop_tab_bar.h"
#include "progression/workshop_unlock_group_ui.h"
#include "support/game_statics.h"

namespace {
const test::StaticsReset progressionStatics(7, [] {
    game::CardPageUI::ResetStatics();
    game::CardElementUI::ResetStatics();
    game::PotionUnitUpgradeUI::ResetStatics();
    game::UnitTabBar::ResetStatics();
    game::WorkshopTabBar::ResetStatics();
    game::WorkshopUnlockGroupUI::ResetStatics();
});
}  // namespace
