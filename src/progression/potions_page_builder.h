#pragma once

#include "engine/game_object.h"

namespace game {

class PotionsPageUI;

// Canvas units left free at the top of the page for the tab bar of the page that holds it.
inline constexpr float POTIONS_PAGE_HOST_TABS_HEIGHT = 120.0f;

// Builds the potion page into `page`, a full-screen page of the menu's 1080x1920 canvas (the events
// page's second tab): between the menu's top bar and tab bar, under the host's own tabs, the five unit
// tabs and one scrolling chain per tab. Call Init on the page returned to fill it.
PotionsPageUI* BuildPotionsPage(engine::GameObject& page);

// One potion upgrade: title or "Unlock" title, level, description or the hint that keeps it closed,
// and the buy button with its price.
engine::Prefab PotionUpgradeElementPrefab();
// The line between two upgrades of a chain.
engine::Prefab PotionSeparatorPrefab();

}  // namespace game
