/*
 * Creates and removes the battle's units and projectiles through one object pool and steers the
 * course of a round. Init gives the world and the economy callbacks into this controller.
 * HomeCharacters lists the home side, while the opposing side is read from the current level.
 * Loading a level starts the waiting units, lines up the army, returns projectiles to the pool and
 * restarts two check routines: one fast-forwards a round that is decided, the other fetches back
 * strayed units. A home unit's death leads to a revival, a death count or the end of the run.
 */
#include "battle/spawn_controller.h"

#include <algorithm>
#include <optional>

#include "analytics/game_events.h"
#include "battle/camera_controller.h"
#include "battle/game_controller.h"
#include "battle/level.h"
#include "battle/level_controller.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "shell/settings_popup_events.h"
#include "units/character.h"
#include "units/character_factory.h"
#include "units/movable_character.h"

namespace game {
namespace {

// Passive units do not hold up the end of a round: IsAllAttackersDead passes over them. A
// character without a record is given the id -1.
bool IsPassiveUnit(const Character& character) {
    const int unitId = character.UnitData ? character.UnitData->UnitId : -1;
    return unitId == SpawnController::PASSIVE_UNIT_A || unitId == SpawnController::PASSIVE_UNIT_B;
}

// GetOppositeCharacters returns a reference, so it needs an empty list that outlives the call when
// there is no level.
const std::vector<engine::Handle<Character>>& NoCharacters() {
    static const std::vector<engine::Handle<Character>> none;
    return none;
}

}  // namespace

void SpawnController::ResetStatics() {
    RunFailed.Clear();
    OnEndRoundButtonClicked.Clear();
    FastForwardingChanged.Clear();
    // The speed is static and outlives a controller, so a changed value would carry over into the
    // next run without this.
    FastForwardingSpeed = 6.0f;
}

void SpawnController::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance) {
        gameResources = registry->GameResources;
        userController = registry->UserController;
    }
    subscriptions += Character::CharacterDied.Subscribe([this](Character* c) { OnCharacterDied(c); });
    subscriptions += LevelController::LevelLoaded.Subscribe([this] { OnLevelLoaded(); });
    subscriptions +=
        SettingsPopupEvents::EndRoundButtonClicked.Subscribe([this] { EndRoundButtonClicked(); });
}

void SpawnController::OnDestroy() {
    // The handlers capture this object's bare pointer, so they must be gone before it is.
    subscriptions.Clear();
}

void SpawnController::Init(GameController* gameController, WorldController* worldController,
                           LevelController* levelController, EconomyController* economyController,
                           CameraController* cameraController) {
    this->gameController = gameController;
    this->worldController = worldController;
    this->levelController = levelController;
    this->economyController = economyController;
    this->cameraController = cameraController;

    // The callbacks below are stored in other objects, so they capture a handle instead of the
    // bare pointer. Once this controller is gone they do nothing or return an empty result.
    const engine::Handle<SpawnController> self(this);
    if (worldController) {
        WorldSpawner& spawner = worldController->Spawner;
        spawner.SpawnCharacter = [self](bool isHome, int characterId, int count) {
            if (SpawnController* spawn = self.Get()) spawn->SpawnCharacter(isHome, characterId, count);
        };
        spawner.GetCharactersOfUnitId = [self](int unitId, bool isHome) {
            SpawnController* spawn = self.Get();
            return spawn ? spawn->GetCharactersOfUnitId(unitId, isHome) : std::vector<Character*>();
        };
        spawner.HomeCharacters = [self] {
            std::vector<Character*> home;
            if (SpawnController* spawn = self.Get()) {
                for (const engine::Handle<Character>& unit : spawn->HomeCharacters) {
                    if (Character* character = unit.Get()) home.push_back(character);
                }
            }
            return home;
        };
        spawner.DespawnCharacter = [self](Character* character) {
            if (SpawnController* spawn = self.Get()) spawn->DespawnCharacter(character);
        };
    }
    if (economyController) {
        // Nothing may lower the speed while the end of a round is fast-forwarded.
        economyController->Sources.GetFastForwardingSpeed = [self]() -> std::optional<float> {
            const SpawnController* spawn = self.Get();
            if (spawn && spawn->IsFastForwarding()) return FastForwardingSpeed;
            // An empty result leaves the requested speed in force.
            return std::nullopt;
        };
    }
}

engine::ObjectPool& SpawnController::Pool() {
    // Built on first use and then kept; units and projectiles share it.
    if (!pool) pool = std::make_unique<engine::ObjectPool>(Object().Owner());
    return *pool;
}

// Spawning and placing.

void SpawnController::SpawnCharacter(bool isHome, int characterId, int count) {
    // Both the catalogue record and the template are needed. When both are missing, the message
    // names the record.
    const UnitData* unitData = gameResources ? gameResources->GetUnitData(characterId) : nullptr;
    const engine::Prefab* prefab = CharacterFactory::Find(characterId);
    if (!unitData || !prefab) {
        engine::Log::Error("SpawnController: unit {} has no {}; nothing spawned", characterId,
                           unitData ? "template" : "catalogue record");
        return;
    }
    if (count > MAX_SPAWN_COUNT) {
        engine::Log::Warning("SpawnController: {} units of {} asked for; {} spawned", count, characterId,
                             MAX_SPAWN_COUNT);
        count = MAX_SPAWN_COUNT;
    }
    // Units coming before the first level start their life when it loads.
    const bool initializeNow = IsLevelLoaded();
    std::vector<engine::Handle<Character>> spawned;
    for (int n = 0; n < count; ++n) {
        engine::GameObject* object = Pool().Get(*prefab, GameplayTransform.Get(), SpawnPosition());
        Character* character = object ? object->GetComponent<Character>() : nullptr;
        if (!character) {
            engine::Log::Error("SpawnController: the template of unit {} builds no character", characterId);
            if (object) Pool().Release(object);
            // The same template would fail for each further copy, so the loop stops. Units made
            // before this point are kept and still arranged below.
            break;
        }
        // The record goes in first because the start of life and the arranging that follow work on
        // a complete unit. A unit that is not home gets nothing more than this here: no list
        // entry, no start of life and no place in the rows.
        character->UnitData = unitData;
        if (!isHome) continue;
        if (initializeNow) {
            character->InitializeCharacter(true, true);
            // The level has loaded already, so the unit starts its behaviour now instead of bouncing
            // without aim until the next level.
            if (auto* mobile = dynamic_cast<MovableCharacter*>(character)) mobile->OnLevelLoaded();
        }
        HomeCharacters.emplace_back(character);
        // Handles are kept for the batch, so a unit that vanishes while the later ones are being
        // started is skipped below.
        spawned.emplace_back(character);
    }
    if (!isHome) return;
    std::vector<Character*> units;
    for (const engine::Handle<Character>& unit : spawned) {
        if (Character* character = unit.Get()) units.push_back(character);
    }
    // Only the new units are placed; passing the whole army would pull units that are already
    // fighting back to the start.
    ArrangeUnits(unitData->CharacterType, units);
}

void SpawnController::ArrangeUnits(CharacterType characterType) {
    std::vector<Character*> home;
    for (const engine::Handle<Character>& unit : HomeCharacters) {
        if (Character* character = unit.Get()) home.push_back(character);
    }
    ArrangeUnits(characterType, home);
}

void SpawnController::ArrangeUnits(CharacterType characterType, const std::vector<Character*>& characters) {
    const engine::Vec2 spawn = SpawnPosition();
    const bool onLevelSpawnPoint = GameController::GameType == GameType::EventDungeon;
    // A limit below 1 would make the remainders below divide by zero.
    const int limit = std::max(1, rowLimit);
    int i = 0;
    int row = 0;
    int side = -1;
    for (Character* character : characters) {
        if (!character || !character->UnitData || character->UnitData->CharacterType != characterType)
            continue;
        // Tested before i is raised, so with a limit of 5 the sixth unit (i is 5) opens the second
        // row, one offsetDistance lower. On a level spawn point i stays 0 and every unit gets the
        // same position.
        if (i > 0 && i % limit == 0) ++row;
        side = -side;
        engine::Vec2 position;
        if (onLevelSpawnPoint) {
            position = LevelSpawnPoint();
        } else {
            // Fans out from the centre: 0, -d, +d, -2d, +2d, ...; the row's last unit is back at the centre.
            ++i;
            // With a limit of 5, i runs 1 to 5 and k becomes 0, 1, 1, 2, 0. Together with the
            // alternating side this gives 0, -d, +d, -2d, 0. The side keeps alternating across
            // rows, so after an odd limit the next row is mirrored: 0, +d, -d, and so on.
            const int k = (i % limit) / 2;
            position.x = spawn.x + offsetDistance * static_cast<float>(k * side);
            position.y = spawn.y - offsetDistance * static_cast<float>(row);
            // Shooters and static units stand a unit behind the melee rows.
            if (characterType != CharacterType::Melee) position.y -= 1.0f;
        }
        // Creative mode's spawn position, once creative mode joins the battle, replaces `position` here.
        character->Object().SetPosition(position);
        character->Object().SetRotation(0.0f);
    }
}

// Without a camera this is the default vector.
engine::Vec2 SpawnController::SpawnPosition() const {
    const CameraController* camera = cameraController.Get();
    return camera ? camera->GetSpawnPosition() : engine::Vec2{};
}

// Falls back step by step: the level's spawn point, then the level object's own position, and the
// camera's spawn position when there is no level.
engine::Vec2 SpawnController::LevelSpawnPoint() const {
    const Level* level = levelController ? levelController->Level() : nullptr;
    if (!level) return SpawnPosition();
    if (const engine::GameObject* point = level->SpawnTransform.Get()) return point->Position();
    return level->Object().Position();
}

bool SpawnController::IsLevelLoaded() const {
    const LevelController* levels = levelController.Get();
    return levels && levels->IsLevelLoaded();
}

// Lists.

const std::vector<engine::Handle<Character>>& SpawnController::GetOppositeCharacters(bool isHome) const {
    // The caller gets the live list and not a copy: its handles may be empty, and spawning or
    // despawning changes it.
    if (!isHome) return HomeCharacters;
    const Level* level = levelController ? levelController->Level() : nullptr;
    return level ? level->Characters : NoCharacters();
}

std::vector<Character*> SpawnController::GetCharactersOfUnitId(int unitId, bool isHome) const {
    // The side opposite to the other side is the side asked for: isHome true becomes false here
    // and yields HomeCharacters. Dead units that are still listed are included.
    const std::vector<engine::Handle<Character>>& side = GetOppositeCharacters(!isHome);
    std::vector<Character*> units;
    for (const engine::Handle<Character>& unit : side) {
        Character* character = unit.Get();
        if (character && character->UnitData && character->UnitData->UnitId == unitId)
            units.push_back(character);
    }
    return units;
}

void SpawnController::DespawnCharacter(Character* character) {
    if (!character) return;
    const engine::Handle<Character> unit(character);
    // The unit leaves both lists before its object is released, so no list leads to a pooled
    // object. Empty handles are swept out of the home list on the same pass.
    std::erase_if(HomeCharacters, [&](const engine::Handle<Character>& h) { return h == unit || !h; });
    if (Level* level = levelController ? levelController->Level() : nullptr)
        std::erase_if(level->Characters, [&](const engine::Handle<Character>& h) { return h == unit; });

    engine::GameObject& object = character->Object();
    // An object already destroyed only needed to leave the lists; it must not go back to the pool.
    if (object.IsDestroyed()) return;
    if (character->FromPool)
        Pool().Release(&object);
    else
        object.Owner().Destroy(&object);
}

// Takes the first living home unit of the kind off the field, and does nothing if there is none.
// Raising CharacterDied lets the listeners treat it like a death, while isRemoving tells
// OnCharacterDied not to revive it.
void SpawnController::DestroyCharacter(int unitId) {
    for (const engine::Handle<Character>& unit : HomeCharacters) {
        Character* character = unit.Get();
        if (!character || character->IsDead || !character->UnitData || character->UnitData->UnitId != unitId)
            continue;
        const engine::Handle<Character> removed(character);
        isRemoving = true;
        Character::CharacterDied.Raise(character);
        // Cleared straight after the event; left set, it would block the revival of units that
        // really die later.
        isRemoving = false;
        // A listener may have removed the unit already; the handle then gives null, which
        // DespawnCharacter ignores. Returning at once matters too, because despawning changes the
        // list this loop walks.
        DespawnCharacter(removed.Get());
        return;
    }
}

engine::GameObject* SpawnController::SpawnProjectile(const engine::Prefab& projectileTemplate) {
    engine::GameObject* projectile =
        Pool().Get(projectileTemplate, GameplayTransform.Get(), {}, engine::PoolGrowth::Ahead);
    if (!projectile) return projectile;
    // An object is listed once: one that came back to the pool some other way leaves its old slot.
    ForgetProjectile(projectile);
    // The size before the append is the index the new entry will get: with three slots in use it
    // is 3. emplace does not overwrite an existing key, which is another reason to forget the old
    // slot first.
    projectileSlots.emplace(projectile, projectiles.size());
    projectiles.emplace_back(projectile);
    return projectile;
}

void SpawnController::DespawnProjectile(engine::GameObject* projectile) {
    if (projectile == nullptr) return;
    ForgetProjectile(projectile);
    // Compacts only when more than half the slots are empty: of 10 slots, 5 empty ones stay and a
    // sixth triggers it. This spreads the cost of rebuilding over many despawns.
    if (emptyProjectileSlots * 2 > projectiles.size()) CompactProjectiles();
    Pool().Release(projectile);
}

// Empties the slot instead of erasing it from the vector, because erasing would shift the later
// entries and make their stored indexes wrong. An unknown projectile is ignored.
void SpawnController::ForgetProjectile(const engine::GameObject* projectile) {
    const auto it = projectileSlots.find(projectile);
    if (it == projectileSlots.end()) return;
    // A slot of a destroyed object whose address came back is no slot of this one.
    if (projectiles[it->second].Get() == projectile) {
        projectiles[it->second].Reset();
        ++emptyProjectileSlots;
    }
    projectileSlots.erase(it);
}

void SpawnController::CompactProjectiles() {
    // Gone projectiles (destroyed with a scene) leave with the emptied slots; the rest keep their order.
    projectileSlots.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < projectiles.size(); ++i) {
        engine::GameObject* object = projectiles[i].Get();
        if (object == nullptr) continue;
        projectileSlots.emplace(object, kept);
        // kept is never ahead of i, so this overwrites only entries that have been read already.
        projectiles[kept++] = projectiles[i];
    }
    projectiles.resize(kept);
    emptyProjectileSlots = 0;
}

// Counts projectiles that still exist and are active, so emptied slots and inactive objects do not
// add to it.
std::size_t SpawnController::ProjectileCount() const {
    return static_cast<std::size_t>(
        std::count_if(projectiles.begin(), projectiles.end(),
                      [](const engine::Handle<engine::GameObject>& p) { return p && p->ActiveSelf(); }));
}

void SpawnController::EndRoundButtonClicked() {
    if (ControllerManager::Instance && ControllerManager::Instance->PopupController) {
        // The active popup is closed before listeners hear that the round is to end.
        ControllerManager::Instance->PopupController->CloseActivePopup();
    }
    OnEndRoundButtonClicked.Raise();
}

// Round control.

void SpawnController::OnLevelLoaded() {
    // A copy: a unit's start of life may change the list.
    const std::vector<engine::Handle<Character>> home = HomeCharacters;
    for (const engine::Handle<Character>& unit : home) {
        // Units carried over from an earlier level are initialized already and are skipped; those
        // spawned before the level was there start their life now.
        if (Character* character = unit.Get(); character && !character->IsInitialized())
            character->InitializeCharacter(true, true);
    }
    // Static home units keep their place.
    ArrangeUnits(CharacterType::Melee);
    ArrangeUnits(CharacterType::Ranged);

    // The pool leaves alone a projectile that is back already.
    const std::vector<engine::Handle<engine::GameObject>> live = std::move(projectiles);
    // The list and its slot table are emptied together before any release, so no stored index can
    // point into the old list.
    projectiles.clear();
    projectileSlots.clear();
    emptyProjectileSlots = 0;
    for (const engine::Handle<engine::GameObject>& projectile : live) {
        if (engine::GameObject* object = projectile.Get(); object && !object->IsDestroyed())
            Pool().Release(object);
    }

    // Comes before the new check starts: a flag left from the last round would keep that check
    // from fast-forwarding this one, and the raised speed would carry over.
    StopFastForwarding();

    // The old routines are stopped first, so at most one of each runs however many levels are
    // loaded. Only the default game type fast-forwards by itself.
    StopRoutine(allAttackersDeadCheck);
    if (GameController::GameType == GameType::Default)
        allAttackersDeadCheck = StartRoutine(AllAttackersDeadCheck());
    StopRoutine(outsidePlayableAreaCheck);
    outsidePlayableAreaCheck = StartRoutine(OutsidePlayableAreaCheck());
}

// True when at least one passive unit lives and nothing else does. Two living passive units beside
// a dead attacker give true; a level with no living unit gives false, as there is nothing left to
// hurry.
bool SpawnController::IsAllAttackersDead() const {
    const Level* level = levelController ? levelController->Level() : nullptr;
    if (!level) return false;
    bool hasPassive = false;
    for (const engine::Handle<Character>& unit : level->Characters) {
        const Character* character = unit.Get();
        if (!character || character->IsDead) continue;
        if (!IsPassiveUnit(*character)) return false;
        hasPassive = true;
    }
    return hasPassive;
}

engine::Routine SpawnController::AllAttackersDeadCheck() {
    // Waits in game time, which the game speed does not scale.
    while (true) {
        co_await engine::WaitForSeconds(ATTACKERS_CHECK_INTERVAL);
        if (!IsAllAttackersDead()) continue;
        if (!isFastForwarding) StartFastForwarding();
        // Ends after the first hit, so a level is fast-forwarded by this check once; the next
        // level load starts a new one.
        co_return;
    }
}

void SpawnController::StartFastForwarding() {
    EconomyController* economy = economyController.Get();
    // The speed must be read before it is replaced: a player at speed 2 gets 2 back from
    // StopFastForwarding. Calling this while already fast-forwarding would store the fast speed as
    // the one to restore, so the caller checks the flag first.
    lastGameSpeed = economy ? economy->GameSpeed : 1.0f;
    if (economy) economy->SetGameSpeed(FastForwardingSpeed);
    isFastForwarding = true;
    FastForwardingChanged.Raise(true);
}

void SpawnController::StopFastForwarding() {
    if (!isFastForwarding) return;
    // Cleared first: the economy replaces every request with the fast speed while it is set.
    isFastForwarding = false;
    if (EconomyController* economy = economyController.Get()) economy->SetGameSpeed(lastGameSpeed);
    FastForwardingChanged.Raise(false);
}

engine::Routine SpawnController::OutsidePlayableAreaCheck() {
    // One unit rescued per 0.1 s, so a crowd that escaped together does not land on one point at once.
    while (true) {
        // Walks by index and reads the size on each pass, because units may come and go during the
        // wait inside the loop and would invalidate an iterator. If a removal shifts a unit past
        // the index, the next sweep reaches it.
        for (std::size_t i = 0; i < HomeCharacters.size(); ++i) {
            Character* character = HomeCharacters[i].Get();
            const CameraController* camera = cameraController.Get();
            if (!character || !camera) continue;
            const engine::Vec2 position = character->Object().Position();
            if (!camera->IsOutsidePlayableArea(position.x, position.y)) continue;
            character->Object().SetPosition(camera->GetSpawnPosition());
            co_await engine::WaitForSeconds(OUTSIDE_RESCUE_INTERVAL);
        }
        co_await engine::WaitForSeconds(OUTSIDE_SWEEP_INTERVAL);
    }
}

void SpawnController::OnCharacterDied(Character* character) {
    if (!character || !character->IsHome) return;
    const int unitId = character->UnitData ? character->UnitData->UnitId : -1;

    const EconomyController* economy = economyController.Get();
    const double reviveChance = economy ? economy->ReviveChance : 0.0;
    // A unit the player removed is not revived: the remove button would otherwise give it straight back.
    if (!isRemoving && character->UnitData &&
        reviveChance >= static_cast<double>(engine::Random::Range(0.0f, 100.0f))) {
        // Revival spawns a fresh unit of the same kind and returns, so this death is neither
        // counted nor able to end the run.
        SpawnCharacter(true, unitId, 1);
        return;
    }

    // A unit taken off the field without dying (the remove button) still counts as alive here, so
    // removing units never ends the run.
    const bool anyAlive =
        std::any_of(HomeCharacters.begin(), HomeCharacters.end(), [](const engine::Handle<Character>& unit) {
            // The unit that just died is usually still listed here, so IsDead must be set before
            // CharacterDied is raised; otherwise the last death would find a living unit and the
            // run would go on.
            const Character* c = unit.Get();
            return c && !c->IsDead;
        });
    // Creative mode's interface buttons, once creative mode joins the battle, also count the death here.
    if (anyAlive) {
        WorldController* world = worldController.Get();
        if (UnitModel* model = world ? world->WorldModel.GetUnitModel(unitId) : nullptr) ++model->DeadCount;
        return;
    }

    // A run that has ended already is not lost again.
    const GameController* game = gameController.Get();
    if (isRunFailed || (game && game->CurrentState() == GameState::EndGame)) return;
    // Set before anything is reported, so a further death during the listeners' work cannot fail
    // the run a second time.
    isRunFailed = true;
    const WorldController* world = worldController.Get();
    const UserController* user = userController.Get();
    // Reported even without a world or a user, with an empty run id, episode 1 and level 1 in
    // their place.
    GameEvents::LevelCompleted(world ? world->WorldModel.RunId : std::string(),
                               user ? user->GetCurrentEpisode() : 1, world ? world->WorldModel.Level : 1,
                               LevelStatus::Failed);
    RunFailed.Raise();
}

}  // namespace game
