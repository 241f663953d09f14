#pragma once

#include "engine/game_object.h"

namespace game {

class PotionsPageUI;

// Builds the potion page into `page`, a full-screen page of the menu's 1080x1920 canvas (the events
// page's second tab). Call Init on the page returned to fill it.
PotionsPageUI* BuildPotionsPage(engine::GameObject& page);

}  // namespace game
