#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "shell/game_types.h"

namespace engine {
class GameObject;
}

namespace game {

class Character;
class GameResources;
struct UnitData;

// An axis-aligned box of a level layout in which enemies are generated, in the level's own coordinates.
struct SpawnArea {
    engine::Vec2 Center{};
    engine::Vec2 Size{};
};

// The sums of enemy generation, kept free of the scene so they can be checked on their own.
namespace level_generation {

// Fewest enemies a level with room for them asks for.
constexpr int MIN_WANTED_COUNT = 4;
// Places per world unit, each way, in the capacity of an area.
constexpr float PLACES_PER_UNIT = 2.0f;
// Spacing of the placement grid and the inset of its first point from the area's corner.
constexpr float GRID_STEP = 0.75f;
constexpr float GRID_INSET = 0.325f;
// Enemies face down the field, towards the army.
constexpr float ENEMY_ROTATION = 180.0f;

// Two places per world unit each way.
int MaxSpawnCount(const SpawnArea& area);
int TotalSpawnCapacity(const std::vector<SpawnArea>& areas);

// How many enemies a level of `capacity` places asks for: its share of the capacity by difficulty (the
// level's number over the episode length, or the tournament wave within its cycle of 30), never fewer
// than MIN_WANTED_COUNT and never more than the capacity.
int WantedCount(GameType gameType, int levelNo, int tournamentWave, int capacity);

// Shares of `wanted` enemies over the areas, in their order: each area gets its proportion of what is
// left of the enemies over what is left of the capacity, then the rest goes round one at a time to the
// areas with room. No share exceeds its area's capacity.
std::vector<int> DistributeShares(const std::vector<SpawnArea>& areas, int wanted);

// The points of an area's placement grid, row 0 at the top, left to right; empty when the area is too
// small for one column or one row.
std::vector<engine::Vec2> PlacementGrid(const SpawnArea& area);

// An enemy of the kind under `level`, at `localPosition` and `localRotation` in the level's coordinates,
// with its catalogue record set. Null, with a message naming `where`, when the kind has no template.
Character* CreateEnemy(engine::GameObject& level, int unitId, const UnitData* unitData,
                       engine::Vec2 localPosition, float localRotation, const std::string& where);

}  // namespace level_generation
}  // namespace game
