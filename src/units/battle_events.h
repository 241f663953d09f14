#pragma once

#include "economy/catalogue_types.h"
#include "engine/event.h"

namespace game {

// The battle's events that units hear. The battle's controllers raise them and inherit them, so they keep
// their own names (SpawnController::RunFailed, LevelController::LevelLoaded, WorldController::UnitUpgraded)
// while a unit needs to know no battle class.
class SpawnEvents {
public:
    // The last home unit died.
    static inline engine::Event<> RunFailed;
};

class LevelEvents {
public:
    static inline engine::Event<> LevelLoaded;
    static inline engine::Event<> LevelCompleted;
};

class WorldEvents {
public:
    // A run upgrade of a kind was bought: its living units take their new statistics.
    static inline engine::Event<int, UpgradeType> UnitUpgraded;
};

}  // namespace game
