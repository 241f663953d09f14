/*
 * Keeps the state of one run: the army, its health and damage totals, gold, crowns and potions,
 * and the save from which an episode run resumes. Init must come before LoadLevelData, which
 * depends on the game type, and the Loaded state then puts the loaded army on the field. From
 * there on, battle events change WorldModel, and SetGold and other changes write it to the
 * preferences through SaveWorldData. Update flushes the preferences at most once per
 * SAVE_INTERVAL, while ForceSaveLevelData does so at once.
 */
#include "battle/world_controller.h"

#include <fmt/format.h>

#include "analytics/game_events.h"
#include "battle/game_controller.h"
#include "battle/level_controller.h"
#include "battle/roster/upgrade_button_ui.h"
#include "economy/catalogue_records.h"
#include "economy/economy_controller.h"
#include "economy/game_utilities.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "units/character.h"
#include "units/tank_character.h"

namespace game {
namespace {

// A character without catalogue data gets -1, which the damage totals leave out.
int UnitIdOf(const Character& character) {
    return character.UnitData ? character.UnitData->UnitId : -1;
}

// The level save is signed with its own salt, so a player record's hash never validates it.
std::string Hash(std::string_view text) {
    return platform::GetSha256Hash(text, platform::BuildSecrets::Get().LevelSaveSalt);
}

// Health is saved as a share of the maximum, so 30 of 120 becomes 0.25. A maximum of zero or less
// counts as full health, which also avoids dividing by zero.
BigNumber HealthFraction(const Character& character) {
    if (character.MaxHealth <= BigNumber::Zero()) return BigNumber::One();
    return character.Health / character.MaxHealth;
}

}  // namespace

void WorldController::ResetStatics() {
    GoldChanged.Clear();
    CrownChanged.Clear();
    PotionChanged.Clear();
    UnitUpgraded.Clear();
}

void WorldController::Awake() {
    if (ControllerManager::Instance) userController = ControllerManager::Instance->UserController;
    subscriptions +=
        GameController::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
    subscriptions += Character::CharacterSpawned.Subscribe([this](Character* c) { OnCharacterSpawned(c); });
    subscriptions += Character::CharacterReceivedDamage.Subscribe(
        [this](Character* dealt, Character* dealer, BigNumber damage) {
            OnCharacterReceivedDamage(dealt, dealer, damage);
        });
    subscriptions += Character::CharacterDied.Subscribe([this](Character* c) { OnCharacterDied(c); });
    subscriptions += LevelController::LevelCompleted.Subscribe([this] { OnLevelCompleted(); });
    subscriptions +=
        TankCharacter::TankHitDamage.Subscribe([this](BigNumber amount) { OnTankHitDamage(amount); });
    subscriptions += UpgradeButtonUI::UpgradeButtonClicked.Subscribe(
        [this](int unitId, UpgradeType upgradeType) { OnUpgradeButtonClicked(unitId, upgradeType); });
}

void WorldController::OnDestroy() {
    // The handlers capture this and the events are static, so they would otherwise keep calling a
    // destroyed controller.
    subscriptions.Clear();
}

void WorldController::Init(GameController* gameController) {
    economyController = gameController->EconomyController;
    gameplayUI = gameController->GameplayUI;
    spawnController = gameController->SpawnController;
    // Copied once; loading, rewards and crown factors all go by this copy.
    gameType = GameController::GameType;
    if (!economyController) {
        engine::Log::Error("WorldController: no economy controller; the run pays no rewards");
        return;
    }
    // The economy prices and values upgrades by the army's levels and order.
    const engine::Handle<WorldController> self(this);
    // The economy may keep these callbacks longer than this object lives. They hold a handle
    // instead of this, and once the controller is gone they answer with defaults: run level 1,
    // upgrade level 0 and order -1.
    economyController->Sources.GetRunLevel = [self] {
        const WorldController* world = self.Get();
        return world ? world->WorldModel.Level : 1;
    };
    economyController->Sources.GetUpgradeLevel = [self](int unitId, UpgradeType upgradeType) {
        const WorldController* world = self.Get();
        return world ? world->GetUpgradeLevel(unitId, upgradeType) : 0;
    };
    economyController->Sources.GetUnitOrder = [self](int unitId) {
        const WorldController* world = self.Get();
        return world ? world->GetUnitOrder(unitId) : -1;
    };
}

void WorldController::Update() {
    // Debug shortcut.
    if (engine::Input::GetDebugKeyDown(engine::Key::G)) SetGold(Gold() + BigNumber(DEBUG_GOLD));

    if (!isSaveNeeded) return;
    const double now = engine::Time::RealTime();
    // A negative lastSaveTime skips the wait. Otherwise isSaveNeeded stays set until the interval
    // has passed, so the flush is delayed and not lost.
    if (lastSaveTime >= 0.0 && now - lastSaveTime < SAVE_INTERVAL) return;
    Object().Owner().Prefs().Save();
    isSaveNeeded = false;
    lastSaveTime = now;
}

// Loading and saving.

void WorldController::LoadLevelData() {
    isLoadNeeded = false;
    // The fresh model stays in place on each path below that does not restore a save, and for
    // every game type but Default.
    WorldModel = game::WorldModel::Create();
    if (gameType != GameType::Default) return;

    const engine::Preferences& prefs = Object().Owner().Prefs();
    if (!prefs.HasKey(WORLD_KEY)) {
        engine::Log::Debug("There is no level save in local data.");
        // A new episode is reported just when no save exists; a save that is present but rejected
        // does not report one.
        GameEvents::EpisodeStarted(WorldModel.RunId,
                                   userController ? userController->GetCurrentEpisode() : 1);
        return;
    }
    const std::string text = prefs.GetString(WORLD_KEY);
    if (prefs.HasKey(WORLD_HASH_KEY)) {
        // The hash is checked before the text is parsed, so a changed save is dropped without
        // being read.
        if (prefs.GetString(WORLD_HASH_KEY) != Hash(text)) {
            engine::Log::Debug("The level save does not match its hash; a new run starts.");
            return;
        }
        if (std::optional<game::WorldModel> restored = Restore(text)) {
            WorldModel = std::move(*restored);
            // Tells LoadUnits to apply the saved health and gold instead of the starting values.
            isLoadNeeded = true;
        }
        return;
    }
    // Written before the hash existed: the army comes back, gold and health start afresh.
    const std::optional<std::string> plain = platform::Decrypt(text);
    if (!plain) {
        engine::Log::Warning("The old level save cannot be decrypted; a new run starts.");
        return;
    }
    // isLoadNeeded stays false here, so LoadUnits replaces the restored gold with the start cash.
    if (std::optional<game::WorldModel> restored = Restore(*plain)) WorldModel = std::move(*restored);
}

// Returns nothing when the text cannot be parsed or the level is too high; both cases end in the
// same warning. A save on the last level itself is still accepted.
std::optional<game::WorldModel> WorldController::Restore(std::string_view text) const {
    std::string error;
    std::optional<game::WorldModel> restored = game::WorldModel::FromJsonText(text, error);
    // Only episode runs resume, and an episode has no level past its last.
    if (restored && restored->Level > LevelController::EPISODE_LEVELS) {
        error = fmt::format("Level {} is past the episode's last level", restored->Level);
        restored.reset();
    }
    if (!restored) engine::Log::Warning("The level save cannot be read ({}); a new run starts.", error);
    return restored;
}

void WorldController::SaveWorldData() {
    // Has to run before the model is turned into text, or the save would hold outdated health.
    RefreshUnitHps();
    const std::string text = WorldModel.ToJsonText();
    engine::Preferences& prefs = Object().Owner().Prefs();
    prefs.SetString(WORLD_KEY, text);
    // Taken from the very text stored above, since LoadLevelData hashes the stored string again
    // and compares.
    prefs.SetString(WORLD_HASH_KEY, Hash(text));
    // The preferences are flushed later by Update, so many changes in a short time share one
    // flush.
    isSaveNeeded = true;
}

void WorldController::ForceSaveLevelData() {
    // Health changes are not saved as they happen; the record is brought up to date first.
    SaveWorldData();
    Object().Owner().Prefs().Save();
    // Nothing is pending any more, and the new lastSaveTime makes Update wait a full interval
    // before its next flush.
    isSaveNeeded = false;
    lastSaveTime = engine::Time::RealTime();
}

void WorldController::ClearLevelData() {
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Error("WorldController: no engine; the level save stays");
        return;
    }
    engine::Preferences& prefs = engine::Engine::Current().Prefs();
    prefs.DeleteKey(WORLD_KEY);
    // Both keys go together. A save text left without its hash would be taken for the older kind
    // and sent through decryption at the next load.
    prefs.DeleteKey(WORLD_HASH_KEY);
    prefs.Save();
    engine::Log::Debug("{} clear finished.", WORLD_KEY);
}

// The army.

void WorldController::LoadUnits() {
    // The units must be on the field before their health is handled, because the health entries
    // are keyed by the ids of the spawned characters.
    for (std::size_t i = 0; i < WorldModel.UnitModels.size(); ++i) {
        const UnitModel& unit = WorldModel.UnitModels[i];
        SpawnHomeUnits(unit.UnitId, unit.UnitCount());
    }
    if (isLoadNeeded) {
        // Health comes before gold: SetGold saves, and saving refreshes the entries by
        // CharacterId, which is right only once they are keyed to the new units.
        LoadUnitHps();
        SetGold(WorldModel.Gold);
        return;
    }
    // Every unit is tracked from the start, so that a later resume knows the health of each one.
    TrackArmyHealth(false);
    SetGold(economyController ? BigNumber(economyController->StartCash) : BigNumber::Zero());
}

void WorldController::LoadUnitHps() {
    TrackArmyHealth(true);
}

// Rebuilds the health entries under the ids of the units now on the field. Saved shares are
// matched by position, not by id: with shares 0.5 and 1 and three units of 200 maximum health, the
// first gets 100, the second 200, and the third keeps the health it has.
void WorldController::TrackArmyHealth(bool applySaved) {
    if (!Spawner.GetCharactersOfUnitId) return;  // nothing on the field to key the entries by
    for (UnitModel& unit : WorldModel.UnitModels) {
        const std::vector<Character*> units = Spawner.GetCharactersOfUnitId(unit.UnitId, true);
        const auto& saved = unit.UnitHPs.Entries();
        // Built separately because saved still refers to the old entries, which are replaced after
        // the loop.
        SerializedDictionary<std::int64_t, BigNumber> keyed;
        for (std::size_t i = 0; i < units.size(); ++i) {
            Character* character = units[i];
            // A dead unit still uses up its position, so the units after it keep their own saved
            // entries.
            if (!character || character->IsDead) continue;
            if (applySaved && i < saved.size()) character->Health = saved[i].second * character->MaxHealth;
            keyed.Set(character->CharacterId, HealthFraction(*character));
        }
        unit.UnitHPs = std::move(keyed);
    }
}

// Copies current health into entries that already exist; units without an entry are not added.
// TrackArmyHealth and OnCharacterSpawned create the entries.
void WorldController::RefreshUnitHps() {
    if (!Spawner.GetCharactersOfUnitId) return;
    for (UnitModel& unit : WorldModel.UnitModels) {
        if (unit.UnitHPs.Empty()) continue;
        for (Character* character : Spawner.GetCharactersOfUnitId(unit.UnitId, true)) {
            if (!character || character->IsDead) continue;
            BigNumber* fraction = unit.UnitHPs.Find(character->CharacterId);
            if (!fraction) continue;
            // A unit at zero health that is not yet marked dead loses its entry, so it is not
            // saved as a survivor.
            if (character->Health <= BigNumber::Zero())
                unit.UnitHPs.Remove(character->CharacterId);
            else
                *fraction = HealthFraction(*character);
        }
    }
}

void WorldController::SpawnHomeUnits(int unitId, int count) {
    if (count <= 0) return;
    if (!Spawner.SpawnCharacter) {
        // The flag limits the warning to one per controller, however many kinds are asked for.
        if (!noSpawnerReported)
            engine::Log::Warning("WorldController: no spawner; the army is not put on the field");
        noSpawnerReported = true;
        return;
    }
    Spawner.SpawnCharacter(true, unitId, count);
}

// The position counts from 0 in the order list; -1 means the kind is not in it.
int WorldController::GetUnitOrder(int unitId) const {
    const auto& orders = WorldModel.UnitOrders;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (orders[i] == unitId) return static_cast<int>(i);
    }
    return -1;
}

int WorldController::GetUpgradeLevel(int unitId, UpgradeType upgradeType) const {
    return WorldModel.GetUpgradeLevel(unitId, upgradeType);
}

BigNumber WorldController::GetDamageOfUnit(int unitId) const {
    const BigNumber* damage = WorldModel.DamageDictionary.Find(unitId);
    return damage ? *damage : BigNumber::Zero();
}

// Buys the first unit of a kind. Kinds that are not army units or are already owned are refused,
// and so is a price above the current gold; nothing has changed at that point.
bool WorldController::AddNewUnit(int unitId) {
    if (!IsArmyUnitId(unitId) || WorldModel.ContainsUnitId(unitId)) {
        engine::Log::Warning("WorldController AddNewUnit: unit {} cannot join the army", unitId);
        return false;
    }
    // Priced by the number of kinds owned before this one joins, so it must be computed ahead of
    // AddUnitId.
    const BigNumber cost =
        GameUtilities::GetNewUnitUnlockCost(static_cast<int>(WorldModel.UnitModels.size()));
    if (Gold() < cost) {
        engine::Log::Debug("Error no gold WorldController AddNewUnit {}", unitId);
        return false;
    }
    engine::Log::Debug("Success WorldController AddNewUnit {}", unitId);
    // The kind joins the record first: SetGold saves at once, and OnCharacterSpawned needs the
    // unit's model to start its health entry.
    WorldModel.AddUnitId(unitId);
    SetGold(Gold() - cost);
    SpawnHomeUnits(unitId, 1);
    // Saves again because the spawned unit may have added a health entry since SetGold saved.
    SaveWorldData();
    return true;
}

// Applies the creative settings in a fixed order: gold, clearing the army, then adding units.
// Clearing after adding would remove the chosen units again. SetGold saves by itself, so gold
// alone does not set changed.
void WorldController::CheckCreative() {
    bool changed = false;
    if (Creative.IsStartGoldEnabled) SetGold(BigNumber(Creative.StartGold));
    if (Creative.IsFirstWarriorDisabled) {
        if (Spawner.HomeCharacters) {
            for (Character* character : Spawner.HomeCharacters()) {
                if (!character) continue;
                // Announced while the character still exists, so that listeners, OnCharacterDied
                // here among them, can read it before it is despawned.
                Character::CharacterDied.Raise(character);
                if (Spawner.DespawnCharacter) Spawner.DespawnCharacter(character);
            }
        }
        WorldModel.UnitOrders.clear();
        WorldModel.UnitModels.clear();
        changed = true;
    }
    if (Creative.IsUnitsSelectPopupEnabled) {
        for (const auto& [unitId, count] : Creative.UnitCounts) AddCreativeUnits(unitId, count);
        changed = true;
    }
    if (Creative.IsUnitSelectPopupEnabled) {
        AddCreativeUnits(Creative.UnitId, Creative.UnitCount);
        changed = true;
    }
    if (changed) SaveWorldData();
}

void WorldController::AddCreativeUnits(int unitId, int count) {
    // The multi-unit popup lists every kind, most at 0: only chosen kinds join the army.
    if (count <= 0) return;
    if (!IsArmyUnitId(unitId)) {
        engine::Log::Warning("WorldController: creative unit {} is not a unit kind of the army", unitId);
        return;
    }
    // The record keeps counting the kind's units (extra units bought + 1), so a resume restores them.
    int extra = count;
    if (!WorldModel.ContainsUnitId(unitId)) {
        WorldModel.AddUnitId(unitId);
        // Joining already accounts for one unit. For a count of 5, a new kind is raised by 4 and a
        // kind already in the army by 5.
        extra = count - 1;
    }
    WorldModel.IncreaseUnitUpgradeLevel(unitId, UpgradeType::Unit, extra);
    SpawnHomeUnits(unitId, count);
}

// Currencies and rewards.

void WorldController::SetGold(BigNumber gold) {
    WorldModel.Gold = gold;
    GoldChanged.Raise(gold);
    SaveWorldData();
}

// Changes the run's total and tells listeners; unlike SetGold it does not save.
void WorldController::SetCrown(BigNumber crown) {
    Crown = crown;
    CrownChanged.Raise(Crown);
}

void WorldController::SetPotion(BigNumber potion) {
    Potion = potion;
    PotionChanged.Raise(Potion);
}

// Zero stands for no crowns: AddCrowns ignores a zero amount, so dungeon and boss runs, or a run
// without an economy, earn none.
BigNumber WorldController::CrownMultiplier() const {
    if (!economyController) return BigNumber::Zero();
    const EconomyController& economy = *economyController;
    switch (gameType) {
        case GameType::Default: {
            const int episode = userController ? userController->GetCurrentEpisode() : 1;
            return BigNumber(economy.GetEpisodeCrownMultiplier(episode)) *
                   BigNumber(economy.GetIAPCrownMultipliers());
        }
        case GameType::Tournament: {
            const int tier = userController ? userController->GetCurrentTier() : 1;
            // The ad factor counts in tournaments but not in episodes. Factors multiply: a tier
            // factor of 3, a purchase factor of 2 and an ad factor of 1.5 give 9.
            return BigNumber(EconomyController::GetTierCrownMultiplier(tier)) *
                   BigNumber(economy.GetIAPCrownMultipliers()) * BigNumber(economy.GetAdCrownMultiplier());
        }
        case GameType::EventDungeon:
        case GameType::EventBoss:
            break;
    }
    return BigNumber::Zero();
}

// Credits the run's total and the player's balance with the same amount; without a user controller
// just the run's total grows.
void WorldController::AddCrowns(BigNumber crowns) {
    if (crowns.IsZero()) return;
    SetCrown(Crown + crowns);
    if (userController) userController->SetCrown(userController->GetCrown() + crowns);
}

void WorldController::OnLevelCompleted() {
    // Dungeon and boss levels pay potions and gems instead (the level flow does that).
    if (gameType != GameType::Default && gameType != GameType::Tournament) return;
    if (!economyController) return;
    const BigNumber withBonus = Gold() + BigNumber(economyController->CashLevelBonusMultiplier);
    // Interest is a percentage and is also paid on the bonus: 100 gold with a bonus of 20 and 5
    // percent interest becomes 120 + 6 = 126.
    SetGold(withBonus + withBonus * BigNumber(economyController->InterestPerLevel * 0.01));
    AddCrowns(BigNumber(economyController->CrownsLevelBonus) * CrownMultiplier());
}

void WorldController::OnTankHitDamage(BigNumber amount) {
    // Only the run's crowns: the player is not credited for tank hits.
    SetCrown(Crown + amount);
    SetGold(Gold() + amount);
}

// Passes the click on to UnitUpgraded listeners; neither gold nor upgrade levels change here.
void WorldController::OnUpgradeButtonClicked(int unitId, UpgradeType upgradeType) {
    UnitUpgraded.Raise(unitId, upgradeType);
}

// Run state and units.

void WorldController::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::Loaded:
            LoadUnits();
            break;
        case GameState::Playing:
            // Playing also ends every pause; the creative set-up belongs to the start only.
            if (!isPlaying) {
                // Set before CheckCreative so that OnCharacterSpawned gives the creative units
                // health entries.
                isPlaying = true;
                CheckCreative();
            }
            // Repeats the gold at every return to Playing, so displays catch up without a save.
            GoldChanged.Raise(Gold());
            break;
        default:
            break;
    }
}

void WorldController::OnCharacterSpawned(Character* character) {
    // Units put on the field by the restore are keyed by it.
    if (!character || !character->IsHome || !isPlaying) return;
    // A unit that joins during play starts at full health, a share of 1. Kinds without a model in
    // the army are not tracked.
    if (UnitModel* unit = WorldModel.GetUnitModel(UnitIdOf(*character)))
        unit->UnitHPs.Set(character->CharacterId, BigNumber::One());
}

void WorldController::OnCharacterReceivedDamage(Character* dealt, Character* dealer, BigNumber damage) {
    if (dealt && dealt->IsHome) {
        if (UnitModel* unit = WorldModel.GetUnitModel(UnitIdOf(*dealt))) {
            // A hit updates the entry, and a fatal one removes it, so OnCharacterDied may find it
            // already gone. The model is saved with the next SaveWorldData.
            if (BigNumber* fraction = unit->UnitHPs.Find(dealt->CharacterId)) {
                if (dealt->Health <= BigNumber::Zero())
                    unit->UnitHPs.Remove(dealt->CharacterId);
                else
                    *fraction = HealthFraction(*dealt);
            }
        }
    }
    // Only what was actually removed counts, so a total never shrinks.
    if (dealer && dealer->IsHome && UnitIdOf(*dealer) >= 0 && damage >= BigNumber::Zero()) {
        const int unitId = UnitIdOf(*dealer);
        // Totals add up per kind, not per unit: 40 so far and a hit of 15 make 55.
        WorldModel.DamageDictionary.Set(unitId, GetDamageOfUnit(unitId) + damage);
    }
}

void WorldController::OnCharacterDied(Character* character) {
    if (!character) return;
    if (character->IsHome) {
        // The spawner counts the death in the record.
        if (UnitModel* unit = WorldModel.GetUnitModel(UnitIdOf(*character)))
            unit->UnitHPs.Remove(character->CharacterId);
        return;
    }
    if (!economyController) return;
    // Kill gold grows with the enemy's maximum health: 200 health at a multiplier of 0.1 pays 20.
    // The creative switch stops the gold, while the crowns below are still paid.
    if (!Creative.IsKillRewardDisabled)
        SetGold(Gold() + character->MaxHealth * BigNumber(economyController->CashKillMultiplier));
    AddCrowns(BigNumber(economyController->CrownsKillBonusMultiplier) * CrownMultiplier());
}

}  // namespace game
