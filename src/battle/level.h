#pragma once

#include <string_view>
#include <vector>

#include "battle/level_generation.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "shell/big_number.h"
#include "shell/game_types.h"

namespace engine {
class GameObject;
}

namespace game {

class Character;
class DungeonMobSpawner;
class EconomyController;
class GameResources;
class UserController;
class WorldController;
struct UnitData;

// One level layout on the field: its number, its enemies (placed by hand and generated into its spawn
// areas when it is created) and its spawn point. Tells the level controller when it has started and
// when it has been cleared, and works out the gold it is worth.
class Level : public engine::Component {
public:
    static inline engine::Event<> LevelLoaded;
    static inline engine::Event<> LevelCompleted;
    static void ResetStatics();

    // The level's own number: the trailing number of its layout's name.
    int No = 0;
    // The enemies of the level; entries go stale when a unit is gone.
    std::vector<engine::Handle<Character>> Characters;
    // Where enemies are generated, in the level's own coordinates.
    std::vector<SpawnArea> SpawnAreas;
    // The layout's spawn point: dungeon units and dungeon enemies gather around it.
    engine::Handle<engine::GameObject> SpawnTransform;
    // The gold the level pays, worked out when it starts.
    BigNumber CalculatedCash;
    // Off for the stand-in layouts of tools and tests, which are cleared only through CompleteLevel.
    bool CompletesWhenCleared = true;

    // "Level12" -> 12; a name without trailing digits (or with too many) -> 0.
    static int NumberFromName(std::string_view name);

    // Takes its collaborators and generates the enemies of the run kind into the spawn areas.
    void Awake() override;
    // Starts every enemy's life, works out CalculatedCash and raises LevelLoaded.
    void Start() override;
    // Reports the level once it has been cleared.
    void Update() override;

    // Reports the level as cleared. It fires once: a level that was already reported stays silent.
    void CompleteLevel();
    bool IsLevelCompleted() const { return isLevelCompleted; }
    // Every enemy is dead (none counts), and in a dungeon run the dungeon spawner has released them all.
    bool IsCleared() const;

    // The enemy kinds of this run, from the episode list the run kind points at; empty in a dungeon run.
    const std::vector<UnitData>& GetAvailableUnits() const;
    int GetMaxSpawnCount(const SpawnArea& spawnArea) const;
    int CalculateTotalSpawnCapacity() const;
    // Places up to `count` enemies drawn from `unitDatas` on random points of the area's grid.
    void SpawnRandomMobs(const SpawnArea& spawnArea, const std::vector<UnitData>& unitDatas, int count);

private:
    void GenerateEnemies();

    bool isLevelCompleted = false;
    GameType gameType = GameType::Default;
    UserController* userController = nullptr;
    WorldController* worldController = nullptr;
    EconomyController* economyController = nullptr;
    const GameResources* gameResources = nullptr;
    engine::Handle<DungeonMobSpawner> dungeonMobSpawner;
};

}  // namespace game
