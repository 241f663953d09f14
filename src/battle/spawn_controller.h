#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "economy/catalogue_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/math.h"
#include "engine/object_pool.h"
#include "engine/routine.h"
#include "units/battle_events.h"
#include "units/character_spawner.h"

namespace game {

class CameraController;
class Character;
class EconomyController;
class GameController;
class GameResources;
class LevelController;
class UserController;
class WorldController;

// Puts the player's units on the field from the object pool and lines them up at the spawn point, keeps
// the home units and the live projectiles, decides when the run is lost, fast-forwards a round in which
// only passive targets are left, and brings back units that escaped the playable area.
class SpawnController : public engine::Component, public SpawnEvents, public CharacterSpawner {
public:
    // The last home unit has died.
    // The player ended the round from the in-battle settings.
    static inline engine::Event<> OnEndRoundButtonClicked;
    // Fast-forward of the end of a round started (true) or ended (false).
    static inline engine::Event<bool> FastForwardingChanged;
    // The game speed while the end of a round is fast-forwarded.
    static inline float FastForwardingSpeed = 6.0f;
    static void ResetStatics();

    // Kinds that do not attack: a level holding only these (and the dead) is fast-forwarded.
    static constexpr int PASSIVE_UNIT_A = 50;
    static constexpr int PASSIVE_UNIT_B = 51;
    // Seconds between two all-attackers-dead tests, between two sweeps of the home list, and after each
    // unit brought back into the playable area.
    static constexpr double ATTACKERS_CHECK_INTERVAL = 1.0;
    static constexpr double OUTSIDE_SWEEP_INTERVAL = 1.0;
    static constexpr double OUTSIDE_RESCUE_INTERVAL = 0.1;
    // More units than this in one call is not a request the game makes; it is cut to this.
    static constexpr int MAX_SPAWN_COUNT = 1000;

    // Units and projectiles are placed under it; none puts them at the scene's root.
    engine::Handle<engine::GameObject> GameplayTransform;
    // The home units on the field in spawn order; dead ones stay until they are despawned.
    std::vector<engine::Handle<Character>> HomeCharacters;
    // World units between neighbours in a row and between rows, and units per row.
    float offsetDistance = 0.5f;
    int rowLimit = 20;

    void Awake() override;
    void OnDestroy() override;

    // Takes the battle controllers and plugs the spawner's operations into the run state and the
    // economy.
    void Init(GameController* gameController, WorldController* worldController,
              LevelController* levelController, EconomyController* economyController,
              CameraController* cameraController);

    // Puts `count` units of the kind on the field; home units are lined up at the spawn point.
    void SpawnCharacter(bool isHome, int characterId, int count);
    // Lines up the units of `characterType` in fanned-out rows at the spawn point; in a dungeon run on the
    // level's spawn point. Units of other types are left where they are.
    void ArrangeUnits(CharacterType characterType);
    void ArrangeUnits(CharacterType characterType, const std::vector<Character*>& characters);

    // The units a unit of the side fights: the level's enemies for a home unit, the home units for an
    // enemy. Entries go stale when a unit is gone.
    const std::vector<engine::Handle<Character>>& GetOppositeCharacters(bool isHome) const override;
    // The living objects of one kind on the side, in spawn order.
    std::vector<Character*> GetCharactersOfUnitId(int unitId, bool isHome) const;
    // Takes the unit off its side's list and back to the pool, or destroys it when it was not pooled.
    void DespawnCharacter(Character* character) override;
    // The first living home unit of the kind is announced as died and despawned.
    void DestroyCharacter(int unitId);
    // A projectile from the pool under GameplayTransform; it goes back at the next level.
    engine::GameObject* SpawnProjectile(const engine::Prefab& projectileTemplate) override;

    // Closes the active popup (the in-battle settings) and raises OnEndRoundButtonClicked.
    void EndRoundButtonClicked();

    bool IsFastForwarding() const { return isFastForwarding; }
    // Takes a projectile (or its effect) back into the pool and off the live list.
    void DespawnProjectile(engine::GameObject* projectile) override;
    engine::LifeId GetLifeId() const override { return engine::Component::GetLifeId(); }
    // The live projectiles spawned since the level loaded.
    std::size_t ProjectileCount() const;
    // In the order they were spawned; a slot may hold a projectile that is gone (an empty handle).
    const std::vector<engine::Handle<engine::GameObject>>& Projectiles() const { return projectiles; }

private:
    void OnLevelLoaded();
    void OnCharacterDied(Character* character);
    bool IsLevelLoaded() const;
    bool IsAllAttackersDead() const;
    void StartFastForwarding();
    void StopFastForwarding();
    engine::Vec2 SpawnPosition() const;
    engine::Vec2 LevelSpawnPoint() const;
    engine::ObjectPool& Pool();
    engine::Routine AllAttackersDeadCheck();
    engine::Routine OutsidePlayableAreaCheck();

    float lastGameSpeed = 1.0f;
    bool isFastForwarding = false;
    // The failed-level report and RunFailed go out once per run.
    bool isRunFailed = false;
    void ForgetProjectile(const engine::GameObject* projectile);
    void CompactProjectiles();

    // Spawn order decides the order projectiles go back to the pool, and so the serials of their shapes:
    // a despawn empties the projectile's slot and the list closes its gaps now and then, keeping order.
    std::vector<engine::Handle<engine::GameObject>> projectiles;
    std::size_t emptyProjectileSlots = 0;
    // Where each listed projectile sits. Its nodes come back to the pool and are reused.
    std::pmr::unsynchronized_pool_resource projectileSlotNodes;
    std::pmr::unordered_map<const engine::GameObject*, std::size_t> projectileSlots{&projectileSlotNodes};
    // DestroyCharacter is announcing a removal, which is no death to revive.
    bool isRemoving = false;
    engine::RoutineHandle allAttackersDeadCheck;
    engine::RoutineHandle outsidePlayableAreaCheck;
    std::unique_ptr<engine::ObjectPool> pool;

    // Handles: a neighbour destroyed first (a scene change) is seen as gone, not dangling.
    engine::Handle<GameController> gameController;
    engine::Handle<WorldController> worldController;
    engine::Handle<LevelController> levelController;
    engine::Handle<EconomyController> economyController;
    engine::Handle<CameraController> cameraController;
    engine::Handle<GameResources> gameResources;
    engine::Handle<UserController> userController;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
