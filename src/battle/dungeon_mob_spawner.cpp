/*
 * Releases a dungeon level's enemies one by one around a centre point. OnLevelLoaded copies the
 * level's entry and arms the spawner, Update adds up game time and calls SpawnMob once per
 * interval, and StopSpawning ends the run when the count is reached. State changes pause, resume
 * or halt it through isSpawningMob, while IsAllEnemiesSpawned records that nothing is left to
 * release. EnemyIndex is shared with the economy through a callback installed when level data is
 * loaded.
 */
#include "battle/dungeon_mob_spawner.h"

#include <cmath>
#include <numbers>

#include "battle/game_controller.h"
#include "battle/level.h"
#include "battle/level_controller.h"
#include "battle/level_generation.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "units/character.h"

namespace game {

void DungeonMobSpawner::ResetStatics() {
    Instance = nullptr;
}

void DungeonMobSpawner::Awake() {
    Instance = this;
    gameType = GameController::GameType;
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        gameResources = registry->GameResources;
    }
    subscriptions += LevelController::LevelLoaded.Subscribe([this] { OnLevelLoaded(); });
    subscriptions +=
        GameController::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
}

void DungeonMobSpawner::OnDestroy() {
    subscriptions.Clear();
    // Another spawner may have become Instance since, and its pointer must survive this one's
    // destruction.
    if (Instance == this) Instance = nullptr;
}

float DungeonMobSpawner::SpawnInterval() const {
    // With the default 45 seconds, 30 enemies come out 1.5 seconds apart. The test keeps a count
    // of 0 from dividing.
    return enemyCount > 0 ? spawnTime / static_cast<float>(enemyCount) : 0.0f;
}

void DungeonMobSpawner::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::LevelDataLoaded:
            // OnLevelLoaded decides by this stored copy, so it is refreshed for each level.
            gameType = GameController::GameType;
            // The economy scales each dungeon enemy by its place in the release order.
            if (GameController* game = GameController::Instance; game && game->EconomyController) {
                // The callback is stored outside this component and may be called after it is
                // gone. The handle then yields null and the index reads 0.
                engine::Handle<DungeonMobSpawner> self(this);
                game->EconomyController->Sources.GetDungeonEnemyIndex = [self] {
                    const DungeonMobSpawner* spawner = self.Get();
                    return spawner ? spawner->EnemyIndex : 0;
                };
            }
            break;
        case GameState::Paused:
            isPaused = true;
            isSpawningMob = false;
            break;
        case GameState::Playing:
            // Only a return from a pause restarts the release, and only if a level entry exists
            // and enemies remain. Other changes to Playing leave the flags as they are.
            if (isPaused) {
                isPaused = false;
                isSpawningMob = !IsAllEnemiesSpawned && hasData;
            }
            break;
        case GameState::EndGame:
            isSpawningMob = false;
            break;
        default:
            break;
    }
}

void DungeonMobSpawner::OnLevelLoaded() {
    if (gameType != GameType::EventDungeon) return;
    const std::vector<DungeonEventData>* levels = gameResources ? &gameResources->DungeonEventDatas : nullptr;
    if (!levels || levels->empty()) {
        engine::Log::Error("DungeonMobSpawner: the catalogue has no dungeon levels; no enemies released");
        return;
    }
    int index = userController ? userController->GetEventDungeonLevel() : 0;
    const int last = static_cast<int>(levels->size()) - 1;
    if (index < 0 || index > last) {
        // A damaged record must still give a fight, not a free level.
        engine::Log::Warning("DungeonMobSpawner: dungeon level {} has no entry; using {}", index,
                             index < 0 ? 0 : last);
        index = index < 0 ? 0 : last;
    }
    data = (*levels)[static_cast<std::size_t>(index)];
    hasData = true;
    const LevelController* levelController =
        GameController::Instance ? GameController::Instance->LevelController : nullptr;
    const Level* level = levelController ? levelController->Level() : nullptr;
    // An empty handle is allowed: SpawnMob then centres the circle on the level object.
    spawnCenter = level ? level->SpawnTransform : engine::Handle<engine::GameObject>();
    enemyCount = data.EnemyCount;
    EnemyIndex = 0;
    // A level with no count or no enemy kinds is marked as fully released at once. This also
    // guarantees that SpawnMob never picks from an empty list.
    IsAllEnemiesSpawned = enemyCount <= 0 || data.Enemies.empty();
    isSpawningMob = !IsAllEnemiesSpawned;
    isPaused = false;
}

void DungeonMobSpawner::StopSpawning() {
    isSpawningMob = false;
    IsAllEnemiesSpawned = true;
}

void DungeonMobSpawner::Update() {
    if (!isSpawningMob || isPaused || IsAllEnemiesSpawned) return;
    const GameController* game = GameController::Instance;
    // Time is scaled by the game speed, so at speed 2 the enemies come out twice as fast in real
    // time.
    const float gameSpeed = game && game->EconomyController ? game->EconomyController->GameSpeed : 1.0f;
    elapsedTime += engine::Time::DeltaTime() * gameSpeed;
    const float interval = SpawnInterval();
    if (elapsedTime > interval) {
        SpawnMob();
        // The remainder is carried over: 1.6 seconds against an interval of 1.5 leaves 0.1 for the
        // next enemy. At most one enemy comes out per frame, so a long frame is caught up over the
        // following ones.
        elapsedTime -= interval;
    }
    if (EnemyIndex >= enemyCount) StopSpawning();
}

void DungeonMobSpawner::SpawnMob() {
    // Counted before anything can fail, so a missing level or a failed creation uses up its turn
    // and the release still ends.
    EnemyIndex += 1;
    LevelController* levelController =
        GameController::Instance ? GameController::Instance->LevelController : nullptr;
    Level* level = levelController ? levelController->Level() : nullptr;
    if (!level) {
        engine::Log::Warning("DungeonMobSpawner: no level on the field for enemy {}", EnemyIndex);
        return;
    }
    const engine::GameObject* center = spawnCenter.Get();
    const engine::Vec2 origin = center ? center->Position() : level->Object().Position();
    // A random direction in degrees, turned into radians for cos and sin.
    const float angle = engine::Random::Range(0.0f, 360.0f) * std::numbers::pi_v<float> / 180.0f;
    const UnitData& kind = data.Enemies[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(data.Enemies.size())))];
    Character* enemy =
        level_generation::CreateEnemy(level->Object(), kind.UnitId, &kind, {}, 0.0f, "DungeonMobSpawner");
    if (!enemy) return;
    enemy->Object().SetPosition(origin + engine::Vec2{std::cos(angle), std::sin(angle)} * spawnDistance);
    enemy->Object().SetRotation(0.0f);
    // The enemy is placed and listed among the level's characters before InitializeCharacter runs.
    level->Characters.emplace_back(enemy);
    enemy->InitializeCharacter(false, false);
}

}  // namespace game
