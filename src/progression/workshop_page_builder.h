#pragma once

#include "engine/game_object.h"

namespace game {

class WorkshopPageUI;

// Builds the workshop into `page`, a full-screen page of the menu's 1080x1920 canvas, between the menu's
// top bar (its top 240 units) and tab bar (its bottom 200): the category tabs and one scrolling content
// per category. Call Init on the page returned to fill it.
WorkshopPageUI* BuildWorkshopPage(engine::GameObject& page);

// One upgrade: title, description, value, level, the buy button with its price and an information button.
engine::Prefab WorkshopUpgradeElementPrefab();
// The next group to unlock: its title, what it opens and the button with its price.
engine::Prefab WorkshopUnlockElementPrefab();

}  // namespace game
