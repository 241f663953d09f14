#pragma once

#include "engine/game_object.h"

namespace game {

class EventsPageUI;

// Builds the events page into `page`, a full-screen page of the menu's 1080x1920 canvas: the tab bar
// along the top, the boss and dungeon cards under it, and the potion page behind the second tab. Call
// Init on the page returned to fill it.
EventsPageUI* BuildEventsPage(engine::GameObject& page);

}  // namespace game
