#pragma once

#include <cstdint>

#include "economy/catalogue_records.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "engine/math.h"
#include "shell/game_types.h"

namespace engine {
class GameObject;
}

namespace game {

class EconomyController;
class GameResources;
class LevelController;
class UserController;

// Releases the enemies of a dungeon level one at a time, evenly over spawnTime seconds of game time, on
// a circle around the layout's spawn point. Re-arms on every dungeon level load.
class DungeonMobSpawner : public engine::Component {
public:
    // The scene's spawner, or null; the level's completion test reads it.
    static inline DungeonMobSpawner* Instance = nullptr;
    static void ResetStatics();

    // The dungeon level's enemies have all been released.
    bool IsAllEnemiesSpawned = false;
    // Enemies released so far in this dungeon level.
    std::int32_t EnemyIndex = 0;
    // World units from the spawn point, and game seconds over which one level's enemies come out.
    float spawnDistance = 3.5f;
    float spawnTime = 45.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsSpawningMob() const { return isSpawningMob; }
    bool IsPaused() const { return isPaused; }
    // The current dungeon level's entry, or null before the first dungeon level.
    const DungeonEventData* Data() const { return hasData ? &data : nullptr; }
    // Game seconds between two releases; 0 when nothing is to be released.
    float SpawnInterval() const;

private:
    void OnLevelLoaded();
    void OnStateChanged(GameState state);
    void SpawnMob();
    void StopSpawning();

    DungeonEventData data;
    bool hasData = false;
    engine::Handle<engine::GameObject> spawnCenter;
    std::int32_t enemyCount = 0;
    float elapsedTime = 0.0f;
    bool isSpawningMob = false;
    bool isPaused = false;
    GameType gameType = GameType::Default;

    UserController* userController = nullptr;
    const GameResources* gameResources = nullptr;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
