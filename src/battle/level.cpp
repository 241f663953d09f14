/*
 * Runs one level from filling its spawn areas to announcing that it is cleared. Awake caches the
 * controllers and creates the enemies, Start initialises the living units, works out the cash the
 * level is worth and raises LevelLoaded, and Update watches for the last enemy to fall. The
 * Characters list ties these together: units created in Awake are initialised, counted for cash
 * and waited for because they are in it.
 */
#include "battle/level.h"

#include <fmt/format.h>

#include <charconv>

#include "battle/dungeon_mob_spawner.h"
#include "battle/game_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "units/character.h"

namespace game {

// Both events are shared by all levels, so clearing them drops every subscriber, not just those of
// one level.
void Level::ResetStatics() {
    LevelLoaded.Clear();
    LevelCompleted.Clear();
}

// Reads only the digits at the very end: "Level12" gives 12 and "Level007" gives 7. A name with no
// trailing digits, or a number too large for an int, gives 0.
int Level::NumberFromName(std::string_view name) {
    std::size_t begin = name.size();
    while (begin > 0 && name[begin - 1] >= '0' && name[begin - 1] <= '9') --begin;
    int number = 0;
    const char* first = name.data() + begin;
    const char* last = name.data() + name.size();
    if (first == last) return 0;
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last) return 0;
    return number;
}

void Level::Awake() {
    gameType = GameController::GameType;
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        gameResources = registry->GameResources;
    }
    if (const GameController* game = GameController::Instance) {
        worldController = game->WorldController;
        economyController = game->EconomyController;
    }
    dungeonMobSpawner = DungeonMobSpawner::Instance;
    // Has to come last: it reads the game type, user controller and resources cached above.
    GenerateEnemies();
}

void Level::Start() {
    for (const engine::Handle<Character>& handle : Characters) {
        // One that was already killed before the level started is not brought back.
        Character* character = handle.Get();
        if (character && !character->IsDead) character->InitializeCharacter(false, false);
    }
    // Worked out before LevelLoaded so that whoever reacts to it already reads this level's worth.
    CalculatedCash = BigNumber();
    // Two units with 100 and 50 maximum health, a kill multiplier of 2 and a level bonus of 5 give
    // 150 * 2 + 5 = 305. The bonus is added once, not multiplied in. Units that are already dead
    // count too, and both values fall back to 1 without an economy controller.
    const double killMultiplier = economyController ? economyController->CashKillMultiplier : 1.0;
    const double levelBonus = economyController ? economyController->CashLevelBonusMultiplier : 1.0;
    for (const engine::Handle<Character>& handle : Characters) {
        if (const Character* character = handle.Get())
            CalculatedCash += character->MaxHealth * BigNumber(killMultiplier);
    }
    CalculatedCash += BigNumber(levelBonus);
    LevelLoaded.Raise();
}

void Level::Update() {
    if (CompletesWhenCleared && !isLevelCompleted && IsCleared()) CompleteLevel();
}

bool Level::IsCleared() const {
    // Between spawns a dungeon can have no living enemy for a moment, so it is not cleared until
    // the spawner has finished.
    if (gameType == GameType::EventDungeon) {
        const DungeonMobSpawner* spawner = dungeonMobSpawner.Get();
        if (!spawner || !spawner->IsAllEnemiesSpawned) return false;
    }
    // Handles whose unit is gone count as defeated, and so does an empty list.
    for (const engine::Handle<Character>& handle : Characters) {
        const Character* character = handle.Get();
        if (character && !character->IsDestroyed() && !character->IsDead) return false;
    }
    return true;
}

void Level::CompleteLevel() {
    if (isLevelCompleted) return;
    // Set before the event is raised, so a subscriber that calls CompleteLevel again gets no
    // second event.
    isLevelCompleted = true;
    LevelCompleted.Raise();
}

// Returns a reference, so the empty case needs a static list that outlives the call. Episodes
// count from 1 and are shifted down; the event boss level and tournament wave are used as they
// are. The index then wraps round the list.
const std::vector<UnitData>& Level::GetAvailableUnits() const {
    static const std::vector<UnitData> none;
    if (!gameResources || gameResources->EpisodeDatas.empty() || !userController) return none;
    int index = 0;
    switch (gameType) {
        case GameType::Default:
            index = userController->GetCurrentEpisode() - 1;
            break;
        case GameType::EventBoss:
            index = userController->GetEventBossLevel();
            break;
        case GameType::Tournament:
            index = userController->GetTournamentWave();
            break;
        case GameType::EventDungeon:
            return none;
    }
    // With 10 entries, episode 13 has index 12 and picks entry 2, while an index of -1 becomes -1
    // + 10 = 9. The second remainder brings non-negative values back into range after count is
    // added.
    const int count = static_cast<int>(gameResources->EpisodeDatas.size());
    // A damaged record may hold a negative number; it still picks a list.
    index = ((index % count) + count) % count;
    return gameResources->EpisodeDatas[static_cast<std::size_t>(index)].Enemies;
}

int Level::GetMaxSpawnCount(const SpawnArea& spawnArea) const {
    return level_generation::MaxSpawnCount(spawnArea);
}

int Level::CalculateTotalSpawnCapacity() const {
    return level_generation::TotalSpawnCapacity(SpawnAreas);
}

void Level::GenerateEnemies() {
    const int capacity = CalculateTotalSpawnCapacity();
    // A level without spawn room keeps just the units already in its list, and no warning is
    // logged for it.
    if (capacity <= 0) return;
    const std::vector<UnitData>& kinds = GetAvailableUnits();
    if (kinds.empty()) {
        engine::Log::Warning("Level {}: this run has no enemy kinds; its spawn areas stay empty",
                             Object().Name());
        return;
    }
    const int wave = userController ? userController->GetTournamentWave() : 0;
    const int wanted = level_generation::WantedCount(gameType, No, wave, capacity);
    // The loop below indexes shares by area, so this must return one share for each spawn area in
    // the same order.
    const std::vector<int> shares = level_generation::DistributeShares(SpawnAreas, wanted);
    for (std::size_t i = 0; i < SpawnAreas.size(); ++i) {
        if (shares[i] > 0) SpawnRandomMobs(SpawnAreas[i], kinds, shares[i]);
    }
}

void Level::SpawnRandomMobs(const SpawnArea& spawnArea, const std::vector<UnitData>& unitDatas, int count) {
    if (unitDatas.empty() || count <= 0) return;
    std::vector<engine::Vec2> points = level_generation::PlacementGrid(spawnArea);
    // The grid is coarser than the capacity: an area may take fewer than its share.
    const std::size_t placed = std::min(points.size(), static_cast<std::size_t>(count));
    // Taking the first points of a shuffled grid gives random positions with no grid point used
    // twice.
    engine::Random::Shuffle(points.begin(), points.end());
    const std::string where = fmt::format("Level {}", Object().Name());
    for (std::size_t i = 0; i < placed; ++i) {
        // Each enemy draws its kind independently, so kinds may repeat; using the result as an
        // index relies on Range leaving out its upper bound.
        const UnitData& kind =
            unitDatas[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(unitDatas.size())))];
        // A null result is skipped, leaving the area one enemy short. Those created must join
        // Characters, or Start would not initialise them and IsCleared would not wait for them.
        if (Character* enemy = level_generation::CreateEnemy(Object(), kind.UnitId, &kind, points[i],
                                                             level_generation::ENEMY_ROTATION, where)) {
            Characters.emplace_back(enemy);
        }
    }
}

}  // namespace game
