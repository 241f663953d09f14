#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "economy/catalogue_records.h"
#include "economy/crown_multiplier_countdown.h"
#include "economy/polynomial_data.h"
#include "economy/upgrade_multipliers.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "shell/big_number.h"
#include "shell/game_types.h"

namespace game {

class ConfigController;
class GameResources;
class UserController;
struct User;

// Readings the formulas take from other controllers, which plug them in when they are initialised: the
// run's level, upgrade levels and army order (run state), the fast-forward at the end of a round
// (spawner), the index of the dungeon enemy being spawned (dungeon spawner) and the creative switch that
// turns the army-order multiplier off. An empty reading counts as a fresh run without creative mode:
// level 1, upgrade level 0, first in the army order, no fast-forward, the first dungeon enemy.
struct EconomySources {
    std::function<int()> GetRunLevel;
    std::function<int(int unitId, UpgradeType upgradeType)> GetUpgradeLevel;
    std::function<int(int unitId)> GetUnitOrder;
    // The spawner's FastForwardingSpeed while it fast-forwards the end of a round, else nothing.
    std::function<std::optional<float>()> GetFastForwardingSpeed;
    std::function<int()> GetDungeonEnemyIndex;
    std::function<bool()> IsOrderMultiplierDisabled;
};

// The scene's single source of prices and strengths: gold costs of unit copies and upgrades, unit values,
// enemy strength by run kind, crown multipliers, workshop, potion and card prices and values, and the game
// speed. One lives in the battle scene (initialised with the run) and one in the menu scene (menu formulas
// only). Both fold the player's permanent progress into the multiplier fields when created and count the
// crown boost down in real time while their scene is open.
class EconomyController : public engine::Component, public UpgradeMultipliers {
public:
    static inline engine::Event<float> GameSpeedChanged;
    // The largest gold cost paid for one upgrade in this run; the upgrade buttons keep it up to date.
    static inline BigNumber LargestUpgradeCost;
    static void ResetStatics();

    EconomyController();
    ~EconomyController() override;

    // 1 normal; higher runs the battle faster.
    float GameSpeed = 1.0f;
    EconomySources Sources;

    // Takes the registry's collaborators, the crown boost time, and folds the multipliers.
    void Awake() override;
    // The crown-boost countdown.
    void Update() override;

    // Battle scene only: takes the run kind; the run state plugs its readings into Sources.
    void Init();
    // Stores the speed and raises GameSpeedChanged. While the spawner fast-forwards, its speed replaces
    // the request. A negative or non-finite speed is refused.
    void SetGameSpeed(float gameSpeed);
    // Folds cards, potions and workshop levels of the player record into the multiplier fields.
    void UpdateMultipliers();
    // Takes the crown boost time from the record again (the boost popup granted more) and restarts the
    // countdown.
    void ReloadCrownMultiplierTime();
    float CrownMultiplierRemainingTime() const { return crownMultiplierCountdown.RemainingTime(); }

    // Gold costs.
    BigNumber GetUpgradeCost(int unitId, UpgradeType upgradeType) const;
    // Below 1000 rounded down to a whole number; from 1000 up unchanged.
    static BigNumber RoundCost(BigNumber cost);

    // Home unit statistics at the run's upgrade level; for Unit the number of copies bought.
    BigNumber GetUpgradeValue(int unitId, UpgradeType upgradeType) const;
    // The level-0 statistic of the record; 3 for Unit.
    static float GetUnitBaseValue(const UnitData& unitData, UpgradeType upgradeType);
    float GetAttackDistance(int unitId) const;

    // Enemy statistics for the run's level, the player's episode and the run kind.
    BigNumber GetMobUnitValue(int unitId, UpgradeType upgradeType) const;
    // Each is 1 outside its own run kind.
    BigNumber GetDungeonMultiplier() const;
    BigNumber GetBossMultiplier() const;
    BigNumber GetTournamentMultiplier() const;

    // Factors of the crowns earned in a run.
    double GetEpisodeCrownMultiplier(int episode) const;
    static double GetTierCrownMultiplier(int tier);
    double GetAdCrownMultiplier() const;
    double GetIAPCrownMultipliers() const;

    // Workshop prices in crowns and values; potion prices in potions and values; card values.
    BigNumber GetWorkshopUpgradeCost(int level, const WorkshopUpgradeData& data) const;
    static BigNumber GetWorkshopUpgradeValue(int level, const WorkshopUpgradeData& data);
    static BigNumber GetPotionUpgradeCost(int level, int order);
    static BigNumber GetPotionUpgradeValue(int level, const PolynomialData& data);
    static BigNumber GetCardValue(int level, const CardData& data);

    game::GameType GameType() const { return gameType; }

private:
    const ConfigController& Config() const;
    const User& Record() const;
    const UnitData* FindUnit(int unitId) const;
    int UpgradeLevel(int unitId, UpgradeType upgradeType) const;
    int UnitOrder(int unitId) const;
    int RunLevel() const;
    int CurrentEpisode() const;

    UserController* userController = nullptr;
    const ConfigController* configController = nullptr;
    const GameResources* gameResources = nullptr;
    // Built-in configuration defaults for a scene built without a registry.
    std::unique_ptr<ConfigController> fallbackConfig;
    game::GameType gameType = game::GameType::Default;
    CrownMultiplierCountdown crownMultiplierCountdown;
};

}  // namespace game
