#pragma once

#include "engine/game_object.h"

namespace game {

class ArmyPageUI;

// Builds the army panel into `container` (the battle's bottom menu page): a header with the army size,
// a scrolling list of unit cards and the new-unit tile. The panel fills the container.
ArmyPageUI* BuildArmyPage(engine::GameObject& container);

// One unit card: the picture (pressable), the name and the four upgrade buttons.
engine::Prefab UnitCardPrefab();

}  // namespace game
