#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/math.h"

namespace game {

class CardPageUI;

// Builds the card page into `page` (a full-screen page of the menu canvas, between the menu's top bar
// and its tab bar): the slots with the slot-buy tile, the scrolling collection of every card and the
// new-card button. Init on the returned page fills it from the player's record.
CardPageUI* BuildCardPage(engine::GameObject& page);

// One card element `size` large, named `name`: frame and picture, stars, name, progress, and the
// locked, selected and empty looks.
engine::Prefab CardElementPrefab(const std::string& name, engine::Vec2 size);

}  // namespace game
