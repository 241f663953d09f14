/*
 * Turns the player's record, the configuration, the unit catalogue and the readings plugged into
 * Sources into prices, unit strengths and crown factors. Awake fetches the collaborators and must
 * run before the formulas, because it also creates the fallback configuration they read when there
 * is no registry. Init then fixes the run kind that decides how enemies grow. Formulas compute
 * afresh on every call; what persists is the game speed, the folded multipliers and the crown
 * countdown, which Update writes back to the record. Bad input is raised to a usable minimum or
 * answered with a fixed value, and reported once.
 */
#include "economy/economy_controller.h"
#include "shell/battle_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "economy/config_controller.h"
#include "economy/game_resources.h"
#include "economy/game_utilities.h"
#include "engine/log.h"
#include "engine/time.h"
#include "profile/user.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"

namespace game {
namespace {

// Single precision on purpose: the prices were balanced with these rounded constants.
constexpr float PERCENT = 0.01f;
constexpr float TOURNAMENT_WAVE_EXPONENT = 1.07f;

constexpr double POTION_BASE_COST = 4000.0;
constexpr double POTION_ORDER_COST_GROWTH = 1.5;
constexpr double POTION_LEVEL_COST_GROWTH = 1.2;
constexpr double DUNGEON_ENEMY_GROWTH = 1.02;
constexpr double EVENT_TIER_EXPONENT = 1.5;
constexpr float UNIT_BASE_VALUE = 3.0f;

// Bad data is reported once per message, because prices are asked for every frame.
std::set<std::string>& Reported() {
    // Built on first use and kept for the program's life, so a message stays silenced across
    // scenes until ResetStatics empties the set.
    static std::set<std::string> reported;
    return reported;
}

// The insertion succeeds the first time a text is seen. Messages carry the offending value, so
// level -1 and level -2 are each reported once.
void ReportOnce(std::string message) {
    if (Reported().insert(message).second) engine::Log::Warning(message);
}

// Raises a value below its minimum and reports it under the name in `what`: an upgrade level of -2
// with minimum 0 gives 0 and one warning. Callers rely on the result for exponents and indexes.
int AtLeast(int value, int least, const char* what) {
    if (value >= least) return value;
    ReportOnce(fmt::format("EconomyController: {} {} is below {}; {} is used", what, value, least, least));
    return least;
}

// One shared default record for the whole program, so Record() can hand out a reference that stays
// valid when there is no user controller.
const User& FreshRecord() {
    static const User fresh;
    return fresh;
}

// The episode's own table growth wins over the general one. `levels` counts steps after the first
// level, so a run at level 1 passes 0 and gets a factor of 1.
BigNumber LevelGrowth(const ConfigController& config, int episode, int levels) {
    const EpisodeDifficultyJSON* difficulty = config.FindEpisodeDifficulty(episode);
    const float growth = difficulty != nullptr ? difficulty->LGF : config.LevelGrowthFactor;
    return BigNumber(growth).Pow(levels);
}

// Without a table entry the exponent is the square root of the episodes passed, so growth slows
// down: episode 1 gives 1, episode 5 the growth squared, episode 10 its cube. The episode must be
// at least 1, or the root is not a number; CurrentEpisode ensures that.
BigNumber EpisodeGrowth(const ConfigController& config, int episode) {
    // A table entry is the episode's whole factor, not a per-episode growth.
    if (const EpisodeDifficultyJSON* difficulty = config.FindEpisodeDifficulty(episode))
        return BigNumber(difficulty->EGF);
    return BigNumber(config.EpisodeGrowthFactor).Pow(std::sqrt(static_cast<float>(episode - 1)));
}

}  // namespace

EconomyController::EconomyController() = default;
// The destructor is defined here because the unique_ptr to the configuration needs the complete
// type, which the header merely forward-declares.
EconomyController::~EconomyController() = default;

// These values belong to the class, not to a scene's controller, so they outlast it until cleared
// here. Emptying the reported set lets the same bad data be warned about again.
void EconomyController::ResetStatics() {
    GameSpeedChanged.Clear();
    LargestUpgradeCost = BigNumber::Zero();
    Reported().clear();
}

void EconomyController::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        configController = registry->ConfigController;
        gameResources = registry->GameResources;
    }
    // The fallback is created just when the registry gave no configuration, so after this block
    // Config() has something to dereference.
    if (configController == nullptr) {
        engine::Log::Error(
            "EconomyController: no configuration controller; prices use the built-in defaults");
        fallbackConfig = std::make_unique<ConfigController>();
    }
    if (userController == nullptr)
        engine::Log::Error("EconomyController: no user controller; the formulas read a fresh player record");
    if (gameResources == nullptr)
        engine::Log::Error("EconomyController: no game data catalogue; unit values are 0");
    // These two calls read the player record and the catalogue, so they have to follow the pointer
    // assignments above.
    ReloadCrownMultiplierTime();
    UpdateMultipliers();
}

// Seconds are rounded down on their way to the record: with 30 stored, a first frame of 0.016 s
// leaves 29.984 and stores 29, and the next store comes when the time drops below 29. The
// countdown runs on even without a user controller; there is just nowhere to store it.
void EconomyController::Update() {
    // Real time: neither the game speed nor a pause holds the boost.
    const std::optional<int> seconds = crownMultiplierCountdown.Tick(engine::Time::UnscaledDeltaTime());
    // The record keeps whole seconds, so most frames would store what it already holds.
    if (seconds && userController != nullptr && *seconds != userController->GetCrownMultiplierRemainingTime())
        userController->SetCrownMultiplierRemainingTime(*seconds);
}

// The run kind is copied once, so a later change in BattleSession has no effect until Init runs
// again. Before that it is Default, and the dungeon, boss and tournament factors are 1.
void EconomyController::Init() {
    gameType = BattleSession::GameType;
}

void EconomyController::SetGameSpeed(float gameSpeed) {
    // Nothing may lower the speed while the end of a round is fast-forwarded.
    if (Sources.GetFastForwardingSpeed) {
        // An empty answer means no fast-forward, and the requested speed stands. The replacement
        // happens before the check below, so the spawner's speed has to pass it too.
        if (const std::optional<float> fastForwardingSpeed = Sources.GetFastForwardingSpeed())
            gameSpeed = *fastForwardingSpeed;
    }
    // The finite test is needed beside the comparison because NaN < 0 is false. Zero is accepted;
    // a refused speed leaves GameSpeed as it was and raises no event.
    if (!std::isfinite(gameSpeed) || gameSpeed < 0.0f) {
        engine::Log::Warning(fmt::format("Game speed {} refused; it stays {}", gameSpeed, GameSpeed));
        return;
    }
    // Stored before the event is raised, so a listener that reads GameSpeed sees the new value.
    // The event is raised even when the speed did not change.
    GameSpeed = gameSpeed;
    GameSpeedChanged.Raise(GameSpeed);
}

// Prices and values use the folded fields rather than the record's cards, potions and workshop
// levels, so call this again after any of those change.
void EconomyController::UpdateMultipliers() {
    FoldProgress(Record(), gameResources);
}

// Restarts from whole seconds and drops the running fraction: 29.984 s left with 29 in the record
// becomes 29.0.
void EconomyController::ReloadCrownMultiplierTime() {
    crownMultiplierCountdown.Reload(Record().CrownMultiplierRemainingTime);
}

// The switch picks the base, growth and percentage decrease for the upgrade kind; the formula
// after it is shared by all four kinds.
BigNumber EconomyController::GetUpgradeCost(int unitId, UpgradeType upgradeType) const {
    const ConfigController& config = Config();
    float base = 0.0f;
    float growth = 0.0f;
    double decrease = 0.0;
    switch (upgradeType) {
        case UpgradeType::Unit:
            base = config.BaseUnitCost;
            growth = config.UnitCostGrowthFactor;
            decrease = UnitCostDecrease;
            break;
        case UpgradeType::Power:
            base = config.BasePowerCost;
            growth = config.PowerCostGrowthFactor;
            decrease = PowerCostDecrease;
            break;
        case UpgradeType::Health:
            base = config.BaseHealthCost;
            growth = config.HealthCostGrowthFactor;
            decrease = HealthCostDecrease;
            break;
        case UpgradeType::AttackSpeed:
            base = config.BaseAttackSpeedCost;
            growth = config.AttackSpeedCostGrowthFactor;
            decrease = AttackSpeedCostDecrease;
            break;
        default:
            // Priced out of reach rather than given away.
            ReportOnce(fmt::format("EconomyController: no cost for upgrade type {}",
                                   static_cast<std::int32_t>(upgradeType)));
            return BigNumber::Largest();
    }
    // A decrease of 100 % or more makes an upgrade free; it never pays gold out.
    const double remaining = std::max(0.0, 1.0 - static_cast<double>(PERCENT) * decrease);
    // Level 0 and order 0 make their powers 1, leaving the discounted base. For example, base 10,
    // growth 2 at level 3, order multiplier 5 at order 1 and a decrease of 20 give 10 * 8 * 5 *
    // 0.8 = 320.
    const BigNumber cost = BigNumber(base) * BigNumber(growth).Pow(UpgradeLevel(unitId, upgradeType)) *
                           BigNumber(config.UnitOrderCostMultiplier).Pow(UnitOrder(unitId)) *
                           BigNumber(remaining);
    return RoundCost(cost);
}

// A cost of 999.7 becomes 999 and one of 0.4 becomes 0, while 1000.5 keeps its fraction.
BigNumber EconomyController::RoundCost(BigNumber cost) {
    return cost < BigNumber(1000) ? cost.Floor() : cost;
}

BigNumber EconomyController::GetUpgradeValue(int unitId, UpgradeType upgradeType) const {
    const int level = UpgradeLevel(unitId, upgradeType);
    // Answered before the catalogue lookup, so the number of copies is right even for a unit
    // without data.
    if (upgradeType == UpgradeType::Unit) return BigNumber(level);
    const UnitData* unit = FindUnit(unitId);
    if (unit == nullptr) return BigNumber::Zero();

    const ConfigController& config = Config();
    // An unset reading counts as "not disabled"; testing it first also avoids calling an empty
    // std::function, which would throw.
    const bool orderMultiplierDisabled =
        Sources.IsOrderMultiplierDisabled && Sources.IsOrderMultiplierDisabled();
    const float orderValue =
        orderMultiplierDisabled
            ? 1.0f
            : static_cast<float>(
                  std::pow(static_cast<double>(config.UnitOrderValueMultiplier), UnitOrder(unitId)));
    float growth = 0.0f;
    double multiplier = 0.0;
    // Stays 1 for attack speed, which has no potion factor here.
    BigNumber potion = BigNumber::One();
    switch (upgradeType) {
        case UpgradeType::Power:
            growth = config.PowerValueGrowthFactor;
            multiplier = PowerMultiplier * orderValue;
            potion = PotionPowerMultiplier(unitId);
            break;
        case UpgradeType::Health:
            growth = config.HealthValueGrowthFactor;
            multiplier = HealthMultiplier * orderValue;
            potion = PotionHealthMultiplier(unitId);
            break;
        case UpgradeType::AttackSpeed:
            // The army order makes a kind stronger, not faster.
            growth = config.AttackSpeedValueGrowthFactor;
            multiplier = AttackSpeedMultiplier;
            break;
        // An unknown kind is worth nothing, whereas GetUpgradeCost makes it unaffordable.
        default:
            ReportOnce(fmt::format("EconomyController: no value for upgrade type {}",
                                   static_cast<std::int32_t>(upgradeType)));
            return BigNumber::Zero();
    }
    // For example, base power 5, growth 2 at level 3, a multiplier of 1.5 and a potion factor of 2
    // give 5 * 8 * 3 = 120.
    return BigNumber(GetUnitBaseValue(*unit, upgradeType)) * BigNumber(growth).Pow(level) *
           (BigNumber(multiplier) * potion);
}

// The switch has no default, so a compiler can warn when a new enumerator is left out; a value
// outside the enumeration falls through to the report and 0.
float EconomyController::GetUnitBaseValue(const UnitData& unitData, UpgradeType upgradeType) {
    switch (upgradeType) {
        case UpgradeType::Unit:
            return UNIT_BASE_VALUE;
        case UpgradeType::Power:
            return unitData.BasePower;
        case UpgradeType::Health:
            return unitData.BaseHealth;
        case UpgradeType::AttackSpeed:
            return unitData.BaseAttackSpeed;
    }
    ReportOnce(fmt::format("EconomyController: no base value for upgrade type {}",
                           static_cast<std::int32_t>(upgradeType)));
    return 0.0f;
}

float EconomyController::GetAttackDistance(int unitId) const {
    const UnitData* unit = FindUnit(unitId);
    return unit != nullptr ? unit->AttackDistance : 0.0f;
}

// Works out the enemy's health for the run kind first and derives power from it, so both grow
// together. The level is the run's, not the unit's upgrade level, and attack speed keeps its
// catalogue value.
BigNumber EconomyController::GetMobUnitValue(int unitId, UpgradeType upgradeType) const {
    const int level = RunLevel();
    if (upgradeType == UpgradeType::Unit) return BigNumber(level);
    const UnitData* unit = FindUnit(unitId);
    if (unit == nullptr) return BigNumber::Zero();
    if (upgradeType == UpgradeType::AttackSpeed) return BigNumber(unit->BaseAttackSpeed);
    if (upgradeType != UpgradeType::Power && upgradeType != UpgradeType::Health) {
        ReportOnce(fmt::format("EconomyController: no enemy value for upgrade type {}",
                               static_cast<std::int32_t>(upgradeType)));
        return BigNumber::Zero();
    }

    const BigNumber baseHealth(unit->BaseHealth);
    BigNumber health;
    switch (gameType) {
        case GameType::Tournament:
            // Tournament strength depends on league and wave; the run level plays no part in it.
            health = baseHealth * GetTournamentMultiplier();
            break;
        case GameType::EventDungeon:
        case GameType::EventBoss:
            // Level adds just a flat point per step here; the strong growth comes from the dungeon
            // or boss factor applied after the switch.
            health = baseHealth + BigNumber(level - 1);
            break;
        case GameType::Default:
        default: {
            const ConfigController& config = Config();
            const int episode = CurrentEpisode();
            // The flat part is 0 at level 1 of episode 1, and is summed in 64 bits so large levels
            // cannot overflow int. For level 3, episode 5, base health 10, level growth 2 and
            // episode growth 3 without a table entry: 6 + 10 * 4 * 9 = 366.
            health = BigNumber(static_cast<std::int64_t>(level) + episode - 2) +
                     baseHealth * LevelGrowth(config, episode, level - 1) * EpisodeGrowth(config, episode);
            break;
        }
    }
    // Each factor is 1 outside its own run kind, so at most one of them changes the health. The
    // tournament factor is already in it and must not be applied again.
    health = health * GetDungeonMultiplier() * GetBossMultiplier();
    if (upgradeType == UpgradeType::Health) return health;
    // Only power gets this far, and it divides by the base health below.
    if (unit->BaseHealth == 0.0f) {
        ReportOnce(
            fmt::format("EconomyController: unit {} has no base health; its enemy power is 0", unitId));
        return BigNumber::Zero();
    }
    // Keeps the catalogue's ratio of power to health, flat part included: health 366 with base
    // power 2 and base health 10 gives 73.2.
    return health * BigNumber(unit->BasePower / unit->BaseHealth);
}

BigNumber EconomyController::GetDungeonMultiplier() const {
    if (gameType != GameType::EventDungeon) return BigNumber::One();
    const User& user = Record();
    const int tier = AtLeast(user.HighestEventDungeonTier, 1, "highest dungeon tier");

    BigNumber startHp = BigNumber::One();
    const std::vector<DungeonEventData>* dungeons =
        gameResources != nullptr ? &gameResources->DungeonEventDatas : nullptr;
    // Tested before the last index is computed, which would be -1 for an empty list.
    if (dungeons == nullptr || dungeons->empty()) {
        ReportOnce("EconomyController: the catalogue has no dungeon levels; their start health is 1");
    } else {
        // Past the last dungeon level the last one's strength holds.
        const int last = static_cast<int>(dungeons->size()) - 1;
        const int dungeonLevel = AtLeast(user.EventDungeonLevel, 0, "dungeon level");
        if (dungeonLevel > last)
            ReportOnce(
                fmt::format("EconomyController: no dungeon level {}; level {} is used", dungeonLevel, last));
        // Dungeon levels count from 0: with five entries, level 7 reads index 4. AtLeast has
        // already ruled out a negative index.
        startHp = (*dungeons)[static_cast<std::size_t>(std::min(dungeonLevel, last))].StartHP;
    }
    const int enemy =
        Sources.GetDungeonEnemyIndex ? AtLeast(Sources.GetDungeonEnemyIndex(), 0, "dungeon enemy index") : 0;
    // Tier 4, start health 10 and enemy index 2 give 8 * 10 * 1.0404 = 83.232. The first enemy has
    // index 0 and adds no growth.
    return BigNumber(std::pow(static_cast<double>(tier), EVENT_TIER_EXPONENT)) * startHp *
           BigNumber(DUNGEON_ENEMY_GROWTH).Pow(enemy);
}

// The tier's share doubles with each boss level and the level is added on top: level 3 at tier 4
// gives 3 + 8 * 8 = 67, and level 0 at tier 1 gives 1.
BigNumber EconomyController::GetBossMultiplier() const {
    if (gameType != GameType::EventBoss) return BigNumber::One();
    const User& user = Record();
    const int level = AtLeast(user.EventBossLevel, 0, "boss level");
    const int tier = AtLeast(user.HighestEventBossTier, 1, "highest boss tier");
    return BigNumber(level) +
           BigNumber(std::pow(static_cast<double>(tier), EVENT_TIER_EXPONENT)) * BigNumber(2).Pow(level);
}

// Each wave multiplies by a league rate of 1.02 in league 0, plus 0.02 per further league. League
// 4 at wave 25 gives 1.1^25 * 3^1.07, about 35; wave 0 gives 1 in every league.
BigNumber EconomyController::GetTournamentMultiplier() const {
    if (gameType != GameType::Tournament) return BigNumber::One();
    const User& user = Record();
    const int league = AtLeast(user.TournamentLeague, 0, "tournament league");
    const int wave = AtLeast(user.TournamentWave, 0, "tournament wave");
    const double leagueGrowth = 1.0 + 2.0 * (static_cast<double>(league) + 1.0) / 100.0;
    // Whole tens of waves only: the second factor steps every ten waves.
    const int tens = wave / 10;
    // The second factor jumps at each tenth wave: it is 1 up to wave 9 and 2^1.07, about 2.1, from
    // wave 10.
    return BigNumber(leagueGrowth).Pow(wave) *
           BigNumber(static_cast<double>(tens) + 1.0).Pow(static_cast<double>(TOURNAMENT_WAVE_EXPONENT));
}

// Grows in a straight line from 1 at episode 1: a growth factor of 0.5 gives 2 at episode 3.
double EconomyController::GetEpisodeCrownMultiplier(int episode) const {
    episode = AtLeast(episode, 1, "episode");
    return 1.0 + static_cast<double>(Config().EpisodeCrownGrowthFactor) * (episode - 1);
}

// Tiers count from 1 and the table from 0, hence the subtraction. The table needs at least one
// entry, because std::clamp requires its upper bound not to be below 1.
double EconomyController::GetTierCrownMultiplier(int tier) {
    const int tiers = static_cast<int>(GameUtilities::TierCrownMultiplier.size());
    if (tier < 1 || tier > tiers) {
        const int used = std::clamp(tier, 1, tiers);
        ReportOnce(
            fmt::format("EconomyController: no crown factor for tier {}; tier {} is used", tier, used));
        tier = used;
    }
    return static_cast<double>(GameUtilities::TierCrownMultiplier[static_cast<std::size_t>(tier - 1)]);
}

// Reads the record, not the countdown. The record holds seconds rounded down, so the factor is
// back to 1 once less than a second is left.
double EconomyController::GetAdCrownMultiplier() const {
    return Record().CrownMultiplierRemainingTime > 0 ? 2.0 : 1.0;
}

// The purchases multiply instead of adding up: all three together give 3 * 2 * 1.5 = 9.
double EconomyController::GetIAPCrownMultipliers() const {
    const User& user = Record();
    double multiplier = user.IsEpicPackBought ? 3.0 : 1.0;
    if (user.IsStarterPackBought) multiplier *= 2.0;
    if (user.IsRemoveAdsBought) multiplier *= 1.5;
    return multiplier;
}

BigNumber EconomyController::GetWorkshopUpgradeCost(int level, const WorkshopUpgradeData& data) const {
    level = AtLeast(level, 0, "workshop level");
    // An upgrade with its own cost polynomial ignores the configuration, and its result skips
    // RoundCost.
    if (data.IsOverrideCost) {
        const PolynomialData& cost = data.CostPolynomailData;
        return GameUtilities::GetPolynomialValueInt(cost.Base, cost.GrowthRate * static_cast<float>(level),
                                                    cost.Exponent, 1.0);
    }
    const ConfigController& config = Config();
    const BigNumber base(config.WsUpgradeCostBase);
    const BigNumber linear = base + BigNumber(config.WsUpgradeCostGrowthFactor) * BigNumber(level);
    // The base counts in both the linear and the exponential part, so level 0 costs twice the
    // base. Base 10, growth 5 and exponential 2 at level 3 give 10 + 15 + 80 = 105.
    return RoundCost(linear + base * BigNumber(config.WsUpgradeCostExponential).Pow(level));
}

BigNumber EconomyController::GetWorkshopUpgradeValue(int level, const WorkshopUpgradeData& data) {
    return GameUtilities::GetPolynomial(AtLeast(level, 0, "workshop level"), data.ValuePolynomialData);
}

// Order and level both count from 0, so the first potion starts at 4000. Order 1 at level 2 costs
// 4000 * 1.5 * 1.44 = 8640; no rounding is applied.
BigNumber EconomyController::GetPotionUpgradeCost(int level, int order) {
    level = AtLeast(level, 0, "potion level");
    order = AtLeast(order, 0, "potion order");
    return BigNumber(POTION_BASE_COST) * BigNumber(POTION_ORDER_COST_GROWTH).Pow(order) *
           BigNumber(POTION_LEVEL_COST_GROWTH).Pow(level);
}

// A straight line from the base and growth rate: base 1 and rate 0.05 give 1.2 at level 4.
BigNumber EconomyController::GetPotionUpgradeValue(int level, const PolynomialData& data) {
    level = AtLeast(level, 0, "potion level");
    const float value = data.Base + data.GrowthRate * static_cast<float>(level);
    return BigNumber(value);
}

BigNumber EconomyController::GetCardValue(int level, const CardData& data) {
    return GameUtilities::GetPolynomial(AtLeast(level, 0, "card level"), data.ValuePolynomialData);
}

// Requires Awake to have run, since both pointers are null before it.
const ConfigController& EconomyController::Config() const {
    return configController != nullptr ? *configController : *fallbackConfig;
}

const User& EconomyController::Record() const {
    return userController != nullptr ? userController->CurrentUser() : FreshRecord();
}

const UnitData* EconomyController::FindUnit(int unitId) const {
    // The catalogue reports a missing unit itself.
    return gameResources != nullptr ? gameResources->GetUnitData(unitId) : nullptr;
}

// Level 0 stands for a missing reading and turns the growth power into 1, leaving the base price
// or value.
int EconomyController::UpgradeLevel(int unitId, UpgradeType upgradeType) const {
    if (!Sources.GetUpgradeLevel) return 0;
    return AtLeast(Sources.GetUpgradeLevel(unitId, upgradeType), 0, "upgrade level");
}

int EconomyController::UnitOrder(int unitId) const {
    // A kind not in the army (order -1) is priced as the first one, never cheaper.
    if (!Sources.GetUnitOrder) return 0;
    const int order = Sources.GetUnitOrder(unitId);
    // Handled before AtLeast because being outside the army is a normal answer and should not be
    // reported; anything below -1 is.
    if (order == -1) return 0;
    return AtLeast(order, 0, "army order");
}

int EconomyController::RunLevel() const {
    // Without a run state enemies are valued for the first level.
    return Sources.GetRunLevel ? AtLeast(Sources.GetRunLevel(), 1, "run level") : 1;
}

// The minimum of 1 keeps the square root in EpisodeGrowth defined.
int EconomyController::CurrentEpisode() const {
    return AtLeast(Record().CurrentEpisode, 1, "current episode");
}

}  // namespace game
