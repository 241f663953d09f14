#pragma once

#include "engine/component.h"

namespace game {

// The base of every battle unit. Holds what the level flow reads; the unit work grows it.
class Character : public engine::Component {
public:
    bool IsDead = false;
    // A unit of the player's army, as opposed to an enemy of the level.
    bool IsHome = false;
};

}  // namespace game
