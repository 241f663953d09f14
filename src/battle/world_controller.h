#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/world_model.h"
#include "economy/catalogue_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "shell/big_number.h"
#include "shell/game_types.h"
#include "units/battle_events.h"

namespace game {

class Character;
class EconomyController;
class GameController;
class GameplayUI;
class SpawnController;
class UserController;

// What the run state asks of the spawner: put home units of a kind on the field, list them, take one
// off. The spawner plugs its operations in here when it offers them; left empty, the army is not put on
// the field and the health of units is not looked up.
struct WorldSpawner {
    std::function<void(bool isHome, int characterId, int count)> SpawnCharacter;
    // The units of one kind in spawn order.
    std::function<std::vector<Character*>(int unitId, bool isHome)> GetCharactersOfUnitId;
    // Every home unit on the field, in spawn order.
    std::function<std::vector<Character*>()> HomeCharacters;
    std::function<void(Character* character)> DespawnCharacter;
};

// The creative switches the run state reads (each already false unless creative mode is enabled).
// Creative mode fills them in; until it does, all are off and a run plays normally.
struct WorldCreativeSettings {
    bool IsStartGoldEnabled = false;
    std::int32_t StartGold = 0;
    bool IsFirstWarriorDisabled = false;
    bool IsKillRewardDisabled = false;
    // The multi-unit selection: (unit id, count) in the order chosen.
    bool IsUnitsSelectPopupEnabled = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> UnitCounts;
    // The single-unit selection: one kind, UnitCount of it.
    bool IsUnitSelectPopupEnabled = false;
    std::int32_t UnitId = 0;
    std::int32_t UnitCount = 5;
};

// The state of one run: the army bought in it, its gold, the crowns, potions and event gems it earned
// and the damage each unit kind dealt. The persistent part, WorldModel, is kept in the stored
// preferences after every change so that an interrupted episode run resumes where it stopped. Also pays
// the rewards for kills, cleared levels and tank hits.
class WorldController : public engine::Component, public WorldEvents {
public:
    static constexpr const char* WORLD_KEY = "world";
    static constexpr const char* WORLD_HASH_KEY = "world_hash";
    // Real seconds between two disk writes of the record; the store in memory is always current.
    static constexpr double SAVE_INTERVAL = 3.0;
    // The debug key's gift.
    static constexpr double DEBUG_GOLD = 1e6;

    static inline engine::Event<BigNumber> GoldChanged;
    static inline engine::Event<BigNumber> CrownChanged;
    static inline engine::Event<BigNumber> PotionChanged;
    static void ResetStatics();

    // Earned in this run; not part of the saved record.
    BigNumber Crown;
    BigNumber Potion;
    int EventRewardGem = 0;

    game::WorldModel WorldModel;
    WorldSpawner Spawner;
    WorldCreativeSettings Creative;

    void Awake() override;
    // Writes the store to disk when a save is due.
    void Update() override;
    void OnDestroy() override;

    // Takes the economy controller, heads-up display, spawn controller and run kind, and hands the
    // economy the army's upgrade levels and order.
    void Init(GameController* gameController);

    // Creates or restores the run record: only an episode run resumes a saved one.
    void LoadLevelData();
    // Puts the saved army on the field, then its health and gold (a resumed run) or the start cash.
    void LoadUnits();
    // The saved health fractions go to the units on the field, kind by kind in spawn order, and the
    // entries are keyed by this scene's character ids.
    void LoadUnitHps();
    // Stores the record and its hash in the store's memory; the disk write follows within SAVE_INTERVAL.
    void SaveWorldData();
    // Stores the record and writes the store to disk at once.
    void ForceSaveLevelData();
    // Deletes the saved run and writes the store to disk. Static: the menu calls it with no battle open.
    static void ClearLevelData();

    // Stores and announces the gold, saves the record.
    void SetGold(BigNumber gold);
    BigNumber Gold() const { return WorldModel.Gold; }
    // Store and announce; the run's crowns and potions are not part of the record.
    void SetCrown(BigNumber crown);
    void SetPotion(BigNumber potion);

    std::vector<UnitModel>& GetUnitModels() { return WorldModel.UnitModels; }
    // Position of the kind in the army order, -1 when it is not in the army.
    int GetUnitOrder(int unitId) const;
    int GetUpgradeLevel(int unitId, UpgradeType upgradeType) const;
    // Damage dealt in this run by the home units of the kind.
    BigNumber GetDamageOfUnit(int unitId) const;

    // Buys a new unit kind for the army: 250 * 10^n gold with n kinds already in it. False, changing
    // nothing, when the gold is short or the kind cannot join.
    bool AddNewUnit(int unitId);
    // Applies the creative switches when the run starts playing.
    void CheckCreative();

    // Handlers of events whose raisers are still to come: the upgrade buttons' UpgradeButtonClicked
    // (re-raised as UnitUpgraded) and the tank's TankHitDamage.
    void OnUpgradeButtonClicked(int unitId, UpgradeType upgradeType);
    void OnTankHitDamage(BigNumber amount);

    bool IsPlaying() const { return isPlaying; }
    // The record was restored from a save whose hash matched.
    bool IsLoadNeeded() const { return isLoadNeeded; }

private:
    void OnStateChanged(GameState state);
    void OnCharacterSpawned(Character* character);
    void OnCharacterReceivedDamage(Character* dealt, Character* dealer, BigNumber damage);
    void OnCharacterDied(Character* character);
    void OnLevelCompleted();

    // The stored text as a record, or nullopt with a log line.
    std::optional<game::WorldModel> Restore(std::string_view text) const;
    void SpawnHomeUnits(int unitId, int count);
    // Re-keys every kind's health entries by the units on the field; with applySaved the saved fractions
    // are given to the units first.
    void TrackArmyHealth(bool applySaved);
    // Health fractions from the units on the field: heals and regeneration change health without a hit.
    void RefreshUnitHps();
    void AddCreativeUnits(int unitId, int count);
    // The crown factor of the run kind; 0 where a run earns no crowns from kills and levels.
    BigNumber CrownMultiplier() const;
    // To the run's crowns and to the player's.
    void AddCrowns(BigNumber crowns);

    bool isLoadNeeded = false;
    bool isSaveNeeded = false;
    double lastSaveTime = -1.0;
    bool isPlaying = false;
    bool noSpawnerReported = false;
    GameType gameType = GameType::Default;
    EconomyController* economyController = nullptr;
    GameplayUI* gameplayUI = nullptr;
    SpawnController* spawnController = nullptr;
    UserController* userController = nullptr;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
