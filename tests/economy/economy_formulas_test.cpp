/*
 * Checks the economy's arithmetic: upgrade prices, unit and enemy strengths, crown multipliers,
 * workshop and potion curves, game speed and the countdown of the crown boost. Most tests work out
 * the expected number themselves and compare it with the controller's answer. The fixture builds
 * an engine with a registry, a player record and a small catalogue; a test then shapes the record
 * or the configuration and reaches the economy through Economy() or Run(). Run state comes in
 * through the replaceable functions in Sources, so no battle is needed. The kind of run is taken
 * at Init, so Run() sets it in the battle session first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/config_controller.h"
#include "economy/crown_multiplier_countdown.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "profile/user_controller.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "shell/scene_names.h"
#include "support/game_statics.h"

namespace {

using game::BigNumber;
using game::EconomyController;
using game::GameType;
using game::UpgradeType;

// An id beyond the five player kinds, so the per-kind potion multipliers do not apply to it.
constexpr int ENEMY = 100;
// A quarter of ENEMY_HEALTH. Enemy power is expected to be the health result times this ratio, so
// changing either constant means changing the 0.25 in the dungeon test too.
constexpr float ENEMY_POWER = 5.0f;
constexpr float ENEMY_HEALTH = 20.0f;

// Sets just the fields the formulas read; the rest of the record keeps its defaults.
game::UnitData Unit(int id, float power, float health, float attackSpeed, float attackDistance) {
    game::UnitData unit;
    unit.UnitId = id;
    unit.Name = "Unit" + std::to_string(id);
    unit.BasePower = power;
    unit.BaseHealth = health;
    unit.BaseAttackSpeed = attackSpeed;
    unit.AttackDistance = attackDistance;
    return unit;
}

// Two player kinds, one enemy kind and two dungeon levels: enough to show every formula's inputs.
game::Catalogue FixtureCatalogue() {
    // The other lists stay empty. SetCatalogue takes such a partial catalogue, whereas the file
    // loader insists on complete content.
    game::Catalogue catalogue;
    catalogue.UnitDatas = {Unit(game::WARRIOR_UNIT_ID, 2.0f, 10.0f, 1.5f, 0.8f),
                           Unit(game::ARCHER_UNIT_ID, 3.0f, 8.0f, 1.0f, 4.0f),
                           Unit(ENEMY, ENEMY_POWER, ENEMY_HEALTH, 0.5f, 1.0f)};
    game::DungeonEventData first;
    // The two start values differ, so a test can tell which dungeon level was used: level 0 brings
    // a factor of 3 and level 1 a factor of 7.
    first.StartHP = 3;
    game::DungeonEventData second;
    second.StartHP = 7;
    catalogue.DungeonEventDatas = {first, second};
    return catalogue;
}

// Widens a configured float without changing its value. 1.48f is not exactly 1.48, and the gap is
// far larger than the tolerance of ExpectClose, so expected values have to start from the same
// float.
double F(float value) {
    return static_cast<double>(value);
}

// Within a few units in the last place: the formulas multiply in a different order than a test can.
void ExpectClose(BigNumber actual, double expected) {
    // The tolerance scales with the expected value. When 0 is expected it is 0 as well, so the
    // free upgrades must come out as exactly zero.
    EXPECT_NEAR(actual.ToDouble(), expected, std::abs(expected) * 1e-12) << actual;
}

// A headless engine with a registry holding a loaded player record, the built-in configuration and a small
// catalogue. The economy is created when a test first asks for it, after it has shaped the record.
class EconomyFormulas : public ::testing::Test {
protected:
    // Puts the record and the catalogue in place but leaves out the economy. A fatal failure here
    // keeps the test body from running, so no test meets a registry without its catalogue.
    void SetUp() override {
        // Statics outlive a single test, and the session's game type is one of them; a kind left
        // over from an earlier test would change the enemy formulas.
        test::ResetGameStatics();
        engine = std::make_unique<engine::Engine>();
        engine::GameObject* root = engine->CreateObject("ControllerManager");
        registry = root->AddComponent<game::ControllerManager>();
        registry->UserController =
            engine->CreateObject("UserController", root)->AddComponent<game::UserController>();
        registry->ConfigController =
            engine->CreateObject("ConfigController", root)->AddComponent<game::ConfigController>();
        registry->GameResources =
            engine->CreateObject("GameResources", root)->AddComponent<game::GameResources>();
        User().InitUser();
        std::string error;
        ASSERT_TRUE(registry->GameResources->SetCatalogue(FixtureCatalogue(), error)) << error;
    }
    void TearDown() override {
        // Destroys the objects before the statics are reset, so nothing their destruction leaves
        // in a static reaches the next test. The registry and economy pointers are invalid from
        // here on.
        engine.reset();
        test::ResetGameStatics();
    }

    game::UserController& User() { return *registry->UserController; }
    game::ConfigController& Config() { return *registry->ConfigController; }

    // Creates the component on the first call and hands out the same one afterwards, so settings
    // made in one step of a test carry over to the next.
    EconomyController& Economy() {
        if (economy == nullptr)
            economy = engine->CreateObject("EconomyController")->AddComponent<EconomyController>();
        return *economy;
    }

    // The economy initialised for a run of `type` whose run state is at `level`.
    EconomyController& Run(GameType type, int level) {
        // Must come before Init, which is where the economy takes over the kind of run.
        game::BattleSession::GameType = type;
        Economy().Init();
        // Set after Init so that this reading is the one in force. The level is captured by value
        // because the function outlives this call.
        Economy().Sources.GetRunLevel = [level] { return level; };
        return Economy();
    }

    // Every unit kind stands at `level` of every upgrade type and at `order` in the army.
    void SetArmy(int level, int order) {
        // Both functions ignore the unit id, and the first also ignores the upgrade type, so a
        // loop over cases can switch the whole army with one call.
        Economy().Sources.GetUpgradeLevel = [level](int, UpgradeType) { return level; };
        Economy().Sources.GetUnitOrder = [order](int) { return order; };
    }

    // Owns the objects and components; the two pointers below only borrow from it.
    std::unique_ptr<engine::Engine> engine;
    game::ControllerManager* registry = nullptr;
    EconomyController* economy = nullptr;
};

// The price is base * growth^level * 25^order * (1 - decrease / 100), cut to a whole number below
// 1000. For Power at order 2, level 1 and a decrease of 10 that is 4 * 1.48 * 625 * 0.9, about
// 3330, which keeps its fraction.
TEST_F(EconomyFormulas, UpgradeCostsGrowByLevelAndByArmyOrderAndFallByTheWorkshopDecrease) {
    struct Case {
        UpgradeType type;
        int order;
        int level;
        // In percent. The formula scales it by a single precision 0.01, which is why one expected
        // value is built from F(0.01f).
        double decrease;
        double expected;
    };
    const Case cases[] = {
        {UpgradeType::Power, 0, 0, 0, 4},
        {UpgradeType::Power, 0, 1, 0, 5},  // floor(4 * 1.48)
        {UpgradeType::Power, 0, 2, 0, 8},  // floor(4 * 1.48^2)
        // The second kind in the army costs 25 times as much before rounding: 100, 148, 219.04.
        {UpgradeType::Power, 1, 0, 0, 100},
        {UpgradeType::Power, 1, 1, 0, 148},
        {UpgradeType::Power, 1, 2, 0, 219},
        {UpgradeType::Unit, 0, 0, 0, 3},
        {UpgradeType::Unit, 0, 2, 0, 5},  // 3 * 1.4^2 = 5.88
        {UpgradeType::Health, 0, 0, 0, 5},
        {UpgradeType::Health, 0, 1, 0, 7},       // 7.4
        {UpgradeType::AttackSpeed, 0, 1, 0, 9},  // 9.72
        {UpgradeType::Power, 0, 0, 50, 2},
        {UpgradeType::Unit, 0, 1, 25, 3},  // 4.2 * 0.75 = 3.15
        // From 1000 up nothing is rounded away.
        {UpgradeType::Power, 0, 20, 0, 4.0 * std::pow(F(1.48f), 20)},
        {UpgradeType::Power, 2, 1, 10, 4.0 * F(1.48f) * 625.0 * (1.0 - F(0.01f) * 10.0)},
        // A decrease of 100 % or more never pays gold out.
        {UpgradeType::Health, 0, 3, 100, 0},
        {UpgradeType::Health, 0, 3, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} order {} level {} decrease {}", game::ToString(c.type), c.order, c.level,
                                 c.decrease));
        // The economy is shared by the cases, so each one overwrites the level, the order and the
        // decreases of the one before.
        SetArmy(c.level, c.order);
        EconomyController& economy = Economy();
        // Setting the four fields together spares the table a mapping from upgrade type to field.
        economy.UnitCostDecrease = economy.PowerCostDecrease = economy.HealthCostDecrease =
            economy.AttackSpeedCostDecrease = c.decrease;
        ExpectClose(economy.GetUpgradeCost(game::WARRIOR_UNIT_ID, c.type), c.expected);
    }
}

// Changes three configuration values and gives the two kinds different run states. The archer's
// power costs 10 * 2^3 * 3 = 240; its health stays at level 0, so it costs the untouched base of 5
// times the order factor 3, which is 15.
TEST_F(EconomyFormulas, UpgradeCostsFollowTheConfigurationAndTheRunStateOfEachKind) {
    Config().BasePowerCost = 10.0f;
    Config().PowerCostGrowthFactor = 2.0f;
    Config().UnitOrderCostMultiplier = 3.0f;
    EconomyController& economy = Economy();
    economy.Sources.GetUpgradeLevel = [](int unitId, UpgradeType type) {
        return unitId == game::ARCHER_UNIT_ID && type == UpgradeType::Power ? 3 : 0;
    };
    economy.Sources.GetUnitOrder = [](int unitId) { return unitId == game::ARCHER_UNIT_ID ? 1 : 0; };

    // These factors are exact in binary, so equality can be asked for instead of closeness.
    EXPECT_EQ(economy.GetUpgradeCost(game::WARRIOR_UNIT_ID, UpgradeType::Power), BigNumber(10));
    EXPECT_EQ(economy.GetUpgradeCost(game::ARCHER_UNIT_ID, UpgradeType::Power), BigNumber(240));
    EXPECT_EQ(economy.GetUpgradeCost(game::ARCHER_UNIT_ID, UpgradeType::Health), BigNumber(15));
}

TEST_F(EconomyFormulas, BadRunReadingsArePricedAsAFreshKindAndNeverCheaper) {
    engine::LogCapture log;
    SetArmy(-4, -2);  // no level or order the run state ever answers
    EXPECT_EQ(Economy().GetUpgradeCost(game::WARRIOR_UNIT_ID, UpgradeType::Power), BigNumber(4));
    // 9 is beyond the four upgrade types. The answer is the largest number, not zero, so an
    // unknown type cannot turn into a free upgrade.
    EXPECT_EQ(Economy().GetUpgradeCost(game::WARRIOR_UNIT_ID, static_cast<UpgradeType>(9)),
              BigNumber::Largest());
    // Three separate bad readings went in, a level, an order and a type, so at least three
    // warnings are due.
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 3);

    // -1 is how the run state answers for a kind not in the army: priced as the first, and no warning.
    engine::LogCapture quiet;
    SetArmy(0, -1);
    EXPECT_EQ(Economy().GetUpgradeCost(game::WARRIOR_UNIT_ID, UpgradeType::Power), BigNumber(4));
    // The second capture counts from its own creation, so the warnings above do not reach it.
    EXPECT_EQ(quiet.Count(engine::LogLevel::Warning), 0);
}

TEST_F(EconomyFormulas, RoundCostDropsTheFractionBelowAThousandOnly) {
    const std::pair<double, double> cases[] = {{999.9, 999},    {1000.5, 1000.5}, {999.0, 999},
                                               {1000.0, 1000},  {0.5, 0},         {12.99, 12},
                                               {1.5e20, 1.5e20}};
    for (const auto& [cost, expected] : cases) {
        SCOPED_TRACE(cost);
        EXPECT_EQ(EconomyController::RoundCost(BigNumber(cost)), BigNumber(expected));
    }
}

// Power and health are base * growth^level * 10^order * multipliers. The archer's power as third
// in the army is 3 * 10^2 = 300. Attack speed leaves the order out, and the Unit type simply
// answers the level as the number of copies.
TEST_F(EconomyFormulas, UnitValuesGrowByLevelAndArmyOrderWithTheirMultipliers) {
    struct Case {
        const char* what;
        int unitId;
        UpgradeType type;
        int level;
        int order;
        double expected;
    };
    const Case cases[] = {
        {"copies", game::WARRIOR_UNIT_ID, UpgradeType::Unit, 3, 1, 3},
        {"base power", game::WARRIOR_UNIT_ID, UpgradeType::Power, 0, 0, 2},
        {"power level 2", game::WARRIOR_UNIT_ID, UpgradeType::Power, 2, 0, 2.0 * std::pow(F(1.22f), 2)},
        {"health level 1", game::ARCHER_UNIT_ID, UpgradeType::Health, 1, 0, 8.0 * F(1.18f)},
        {"health second in order", game::WARRIOR_UNIT_ID, UpgradeType::Health, 0, 1, 100},
        {"power third in order", game::ARCHER_UNIT_ID, UpgradeType::Power, 0, 2, 300},
        {"attack speed ignores the order", game::WARRIOR_UNIT_ID, UpgradeType::AttackSpeed, 2, 3,
         1.5 * std::pow(F(1.05f), 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetArmy(c.level, c.order);
        ExpectClose(Economy().GetUpgradeValue(c.unitId, c.type), c.expected);
    }
}

TEST_F(EconomyFormulas, UnitValuesTakeTheWorkshopAndPotionMultipliersOfTheirOwnKind) {
    EconomyController& economy = Economy();
    // Level 0 removes the growth and order 1 brings a factor of 10, so the products below show
    // just the multipliers.
    SetArmy(0, 1);
    economy.PowerMultiplier = 2.0;
    economy.HealthMultiplier = 4.0;
    economy.AttackSpeedMultiplier = 1.25;
    economy.WarriorPowerMultiplier = 3;
    economy.ArcherHealthMultiplier = 5;

    // 2 * 10 * 2 * 3 = 120. The next line expects 400 for the warrior's health, without the 5 set
    // for the archer, so a potion must stay with its own kind and its own value.
    ExpectClose(economy.GetUpgradeValue(game::WARRIOR_UNIT_ID, UpgradeType::Power), 2.0 * 10 * 2.0 * 3);
    ExpectClose(economy.GetUpgradeValue(game::WARRIOR_UNIT_ID, UpgradeType::Health), 10.0 * 10 * 4.0);
    ExpectClose(economy.GetUpgradeValue(game::ARCHER_UNIT_ID, UpgradeType::Health), 8.0 * 10 * 4.0 * 5);
    ExpectClose(economy.GetUpgradeValue(game::ARCHER_UNIT_ID, UpgradeType::AttackSpeed), 1.25);
    // Kinds beyond the five player kinds have no potions.
    ExpectClose(economy.GetUpgradeValue(ENEMY, UpgradeType::Power), 5.0 * 10 * 2.0);

    // The switch is read at each call and removes just the order factor: 120 becomes 12.
    economy.Sources.IsOrderMultiplierDisabled = [] { return true; };
    ExpectClose(economy.GetUpgradeValue(game::WARRIOR_UNIT_ID, UpgradeType::Power), 2.0 * 2.0 * 3);
}

TEST_F(EconomyFormulas, BaseValuesAndAttackDistanceComeFromTheUnitRecord) {
    const game::UnitData archer = Unit(game::ARCHER_UNIT_ID, 3.0f, 8.0f, 1.0f, 4.0f);
    // For the Unit type the base value is the base power, while GetUpgradeValue answers the number
    // of copies for the same type.
    EXPECT_EQ(EconomyController::GetUnitBaseValue(archer, UpgradeType::Unit), 3.0f);
    EXPECT_EQ(EconomyController::GetUnitBaseValue(archer, UpgradeType::Power), 3.0f);
    EXPECT_EQ(EconomyController::GetUnitBaseValue(archer, UpgradeType::Health), 8.0f);
    EXPECT_EQ(EconomyController::GetUnitBaseValue(archer, UpgradeType::AttackSpeed), 1.0f);
    // Takes an id and goes through the catalogue, unlike the base values above, which work on the
    // record handed in.
    EXPECT_EQ(Economy().GetAttackDistance(game::ARCHER_UNIT_ID), 4.0f);
}

TEST_F(EconomyFormulas, AUnitKindTheCatalogueLacksIsWorthNothingAndReportedOnce) {
    engine::LogCapture log;
    SetArmy(2, 0);
    EXPECT_EQ(Economy().GetUpgradeValue(77, UpgradeType::Power), BigNumber::Zero());
    // The number of copies is the level itself, so it needs no record and is right even for an
    // unknown kind.
    EXPECT_EQ(Economy().GetUpgradeValue(77, UpgradeType::Unit), BigNumber(2));
    EXPECT_EQ(Economy().GetMobUnitValue(77, UpgradeType::Health), BigNumber::Zero());
    EXPECT_EQ(Economy().GetAttackDistance(77), 0.0f);
    // Several of the calls above miss the same id, yet one message is expected for it.
    EXPECT_EQ(log.Count("unit 77"), 1);
}

TEST_F(EconomyFormulas, FirstEnemyOfTheFirstEpisodeHasItsBaseValues) {
    EconomyController& economy = Run(GameType::Default, 1);
    // At level 1 of episode 1 the added term L + E - 2 is 0 and the growth powers have exponent 0,
    // so the base value comes out exactly.
    EXPECT_EQ(economy.GetMobUnitValue(ENEMY, UpgradeType::Health), BigNumber(ENEMY_HEALTH));
    EXPECT_EQ(economy.GetMobUnitValue(ENEMY, UpgradeType::Power), BigNumber(ENEMY_POWER));
    EXPECT_EQ(economy.GetMobUnitValue(ENEMY, UpgradeType::AttackSpeed), BigNumber(0.5));
    EXPECT_EQ(economy.GetMobUnitValue(ENEMY, UpgradeType::Unit), BigNumber(1));
}

TEST_F(EconomyFormulas, EpisodeEnemiesTakeTheDifficultyTableWhereItHasTheirEpisode) {
    // Each pair is the episode's factor followed by its level growth, and index E - 1 serves
    // episode E. Episode 2 at level 5 gives 5 + 20 * 1.3^4 * 2.0, about 119.24.
    Config().DifficultyJSON.Episodes = {{1.5f, 1.2f}, {2.0f, 1.3f}, {3.0f, 1.15f}};
    struct Case {
        int episode;
        int level;
        double expected;
    };
    const Case cases[] = {
        // (L + E - 2) + BaseHealth * levelGrowth^(L - 1) * episodeGrowth.
        {2, 5, 5 + 20.0 * std::pow(F(1.3f), 4) * F(2.0f)},
        {3, 5, 6 + 20.0 * std::pow(F(1.15f), 4) * F(3.0f)},
        // Past the table: the configuration's factors, the episode one to the root of E - 1.
        {4, 5, 7 + 20.0 * std::pow(F(1.1f), 4) * std::pow(F(1.4f), F(std::sqrt(3.0f)))},
        {10, 30, 38 + 20.0 * std::pow(F(1.1f), 29) * std::pow(F(1.4f), 3.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("episode {} level {}", c.episode, c.level));
        User().SetCurrentEpisode(c.episode);
        EconomyController& economy = Run(GameType::Default, c.level);
        ExpectClose(economy.GetMobUnitValue(ENEMY, UpgradeType::Health), c.expected);
        // Power is the whole health result times 5 / 20, so the added L + E - 2 is scaled down
        // with it.
        ExpectClose(economy.GetMobUnitValue(ENEMY, UpgradeType::Power),
                    c.expected * F(ENEMY_POWER / ENEMY_HEALTH));
    }
}

// The expected multipliers fit bossLevel + tier^1.5 * 2^bossLevel: level 3 at tier 4 gives 3 + 8 *
// 8 = 67, and level 1 at tier 9 gives 1 + 27 * 2 = 55. The run level does not change the
// multiplier; it adds L - 1 to the base health first, so run level 2 gives 21 * 67 = 1407.
TEST_F(EconomyFormulas, BossRunsScaleEnemiesByEventLevelAndTier) {
    struct Case {
        int bossLevel;
        int tier;
        int runLevel;
        double multiplier;
    };
    const Case cases[] = {{0, 1, 1, 1}, {3, 4, 1, 67}, {3, 4, 2, 67}, {1, 9, 4, 1 + 27 * 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("boss level {} tier {} run level {}", c.bossLevel, c.tier, c.runLevel));
        User().SetEventBossLevel(c.bossLevel);
        User().SetHighestEventBossTier(c.tier);
        EconomyController& economy = Run(GameType::EventBoss, c.runLevel);
        ExpectClose(economy.GetBossMultiplier(), c.multiplier);
        ExpectClose(economy.GetMobUnitValue(ENEMY, UpgradeType::Health),
                    (20.0 + c.runLevel - 1) * c.multiplier);
    }
}

TEST_F(EconomyFormulas, DungeonEnemiesGrowByTierStartHealthAndSpawnIndex) {
    User().SetHighestEventDungeonTier(4);
    User().SetEventDungeonLevel(1);
    EconomyController& economy = Run(GameType::EventDungeon, 3);
    // 8 is tier 4 to the power 1.5, and 7 is the StartHP of the catalogue's second dungeon level,
    // which level 1 selects.
    ExpectClose(economy.GetDungeonMultiplier(), 8.0 * 7.0);

    // The index is the exponent of a 1.02 growth per spawned enemy, so index 2 lifts 56 to about
    // 58.26. Health is then (20 + 3 - 1) times that.
    economy.Sources.GetDungeonEnemyIndex = [] { return 2; };
    const double multiplier = 8.0 * 7.0 * 1.02 * 1.02;
    ExpectClose(economy.GetDungeonMultiplier(), multiplier);
    ExpectClose(economy.GetMobUnitValue(ENEMY, UpgradeType::Health), 22.0 * multiplier);
    ExpectClose(economy.GetMobUnitValue(ENEMY, UpgradeType::Power), 22.0 * multiplier * 0.25);

    // Past the last dungeon level its strength holds.
    User().SetEventDungeonLevel(9);
    // The fixture has two dungeon levels, so 9 falls back to the last one and its factor of 7.
    ExpectClose(economy.GetDungeonMultiplier(), multiplier);
}

// The numbers fit (1 + 0.02 * (league + 1))^wave * (1 + wave / 10)^1.07 with a whole-number
// division. Wave 9 therefore has no second factor, and wave 25 counts as two tens, giving 3^1.07.
// The run level of 7 leaves the health untouched.
TEST_F(EconomyFormulas, TournamentWavesGrowByLeagueAndByWholeTensOfWaves) {
    struct Case {
        int league;
        int wave;
        double multiplier;
    };
    const Case cases[] = {
        {0, 1, 1.02},
        {0, 9, std::pow(1.02, 9)},
        {0, 10, std::pow(1.02, 10) * std::pow(2.0, F(1.07f))},
        {2, 25, std::pow(1.06, 25) * std::pow(3.0, F(1.07f))},
        {4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("league {} wave {}", c.league, c.wave));
        User().SetTournamentLeague(c.league);
        User().SetTournamentWave(c.wave);
        EconomyController& economy = Run(GameType::Tournament, 7);
        ExpectClose(economy.GetTournamentMultiplier(), c.multiplier);
        ExpectClose(economy.GetMobUnitValue(ENEMY, UpgradeType::Health), 20.0 * c.multiplier);
    }
}

TEST_F(EconomyFormulas, EventAndTournamentMultipliersAreOneOutsideTheirRunKind) {
    // The record is filled so that every one of the three multipliers would differ from one in its
    // own kind of run.
    User().SetEventBossLevel(3);
    User().SetHighestEventBossTier(4);
    User().SetHighestEventDungeonTier(4);
    User().SetTournamentWave(30);
    const GameType kinds[] = {GameType::Default, GameType::EventDungeon, GameType::EventBoss,
                              GameType::Tournament};
    for (const GameType kind : kinds) {
        SCOPED_TRACE(game::ToString(kind));
        EconomyController& economy = Run(kind, 1);
        // Works in both directions: a multiplier must be one in a foreign kind of run and must not
        // be one in its own.
        EXPECT_EQ(economy.GetDungeonMultiplier() == BigNumber::One(), kind != GameType::EventDungeon);
        EXPECT_EQ(economy.GetBossMultiplier() == BigNumber::One(), kind != GameType::EventBoss);
        EXPECT_EQ(economy.GetTournamentMultiplier() == BigNumber::One(), kind != GameType::Tournament);
    }
    // The menu's economy is never initialised with a run: episode strength, no event factors.
    EconomyController* menu = engine->CreateObject("MenuEconomy")->AddComponent<EconomyController>();
    // The loop left the session at Tournament, so Default here shows that the kind is not read
    // from the session without Init.
    EXPECT_EQ(menu->GameType(), GameType::Default);
    EXPECT_EQ(menu->GetMobUnitValue(ENEMY, UpgradeType::Health), BigNumber(ENEMY_HEALTH));
}

TEST_F(EconomyFormulas, CrownMultipliersByEpisodeTierBoostAndPacks) {
    // The multiplier is 1 + 0.8 * (episode - 1), so episode 5 gives about 4.2, and episode 0
    // counts as the first.
    const std::pair<int, double> episodes[] = {
        {1, 1.0}, {2, 1.0 + F(0.8f)}, {5, 1.0 + 4 * F(0.8f)}, {0, 1.0}};
    for (const auto& [episode, expected] : episodes) {
        SCOPED_TRACE(episode);
        EXPECT_DOUBLE_EQ(Economy().GetEpisodeCrownMultiplier(episode), expected);
    }
    // Tiers outside the table take its nearest end.
    const std::pair<int, float> tiers[] = {{1, 1.0f}, {4, 3.4f}, {13, 14.7f}, {0, 1.0f}, {14, 14.7f}};
    for (const auto& [tier, expected] : tiers) {
        SCOPED_TRACE(tier);
        EXPECT_EQ(EconomyController::GetTierCrownMultiplier(tier), F(expected));
    }

    // One second left is enough for the full doubling; nothing left or a negative time gives 1.
    const std::pair<int, double> boosts[] = {{0, 1}, {1, 2}, {3600, 2}, {-5, 1}};
    for (const auto& [seconds, expected] : boosts) {
        SCOPED_TRACE(seconds);
        User().SetCrownMultiplierRemainingTime(seconds);
        EXPECT_EQ(Economy().GetAdCrownMultiplier(), expected);
    }

    struct Packs {
        bool epic, starter, removeAds;
        double expected;
    };
    // The packs multiply: 3 for epic, 2 for starter and 1.5 for no ads, so owning the three gives
    // 9 and not a sum.
    const Packs packs[] = {{false, false, false, 1},  {true, false, false, 3}, {false, true, false, 2},
                           {false, false, true, 1.5}, {true, true, false, 6},  {true, true, true, 9}};
    for (const Packs& p : packs) {
        SCOPED_TRACE(fmt::format("epic {} starter {} remove ads {}", p.epic, p.starter, p.removeAds));
        User().SetEpicPackBought(p.epic);
        User().SetStarterPackBought(p.starter);
        User().SetRemoveAdsBought(p.removeAds);
        EXPECT_EQ(Economy().GetIAPCrownMultipliers(), p.expected);
    }
}

TEST_F(EconomyFormulas, WorkshopCostsUseTheSharedCurveUnlessTheUpgradeOverridesIt) {
    // A default record does not override the cost. The shared numbers fit 50 + 80 * level + 50 *
    // 1.2^level, cut below 1000: level 3 gives 376.4 and so 376, while level 10 keeps its
    // fraction. A negative level counts as 0.
    game::WorkshopUpgradeData shared;
    const std::pair<int, double> levels[] = {
        {0, 100}, {1, 190}, {3, 376}, {10, 850 + 50 * std::pow(F(1.2f), 10)}, {-2, 100}};
    for (const auto& [level, expected] : levels) {
        SCOPED_TRACE(level);
        ExpectClose(Economy().GetWorkshopUpgradeCost(level, shared), expected);
    }

    game::WorkshopUpgradeData own;
    own.IsOverrideCost = true;
    own.CostPolynomailData.Base = 10.0f;
    // The growth rate is multiplied by the level before the exponent applies: at level 20 that is
    // 10 + (2.5 * 20)^2 = 2510.
    own.CostPolynomailData.GrowthRate = 2.5f;
    own.CostPolynomailData.Exponent = 2.0f;
    ExpectClose(Economy().GetWorkshopUpgradeCost(0, own), 10);
    ExpectClose(Economy().GetWorkshopUpgradeCost(3, own), 66);  // 10 + 7.5^2 = 66.25, rounded down
    ExpectClose(Economy().GetWorkshopUpgradeCost(20, own), 2510);
}

TEST_F(EconomyFormulas, WorkshopCardAndPotionValuesAndPotionCosts) {
    game::WorkshopUpgradeData workshop;
    // In the order base, growth rate, exponent: 1 + (0.5 * 4)^2 = 5.
    workshop.ValuePolynomialData = {1.0f, 0.5f, 2.0f};
    ExpectClose(EconomyController::GetWorkshopUpgradeValue(4, workshop), 5.0);

    game::CardData card;
    card.ValuePolynomialData = {2.0f, 1.0f, 1.0f};
    // This option adds the level to the base as well: (2 + 3) + 3 = 8.
    card.ValuePolynomialData.PolynomialOption = game::PolynomialOption::BaseLevelSumLevel;
    ExpectClose(EconomyController::GetCardValue(3, card), 8.0);

    // In potions, not rounded.
    const std::pair<std::pair<int, int>, double> costs[] = {
        {{0, 0}, 4000}, {{1, 0}, 4800}, {{2, 1}, 8640}, {{5, 3}, 4000 * 3.375 * std::pow(1.2, 5)}};
    // The cost is 4000 * 1.2^level * 1.5^order, so level 2 at order 1 costs 4000 * 1.44 * 1.5 =
    // 8640.
    for (const auto& [at, expected] : costs) {
        SCOPED_TRACE(fmt::format("level {} order {}", at.first, at.second));
        ExpectClose(EconomyController::GetPotionUpgradeCost(at.first, at.second), expected);
    }

    // Potion values are computed in single precision: the answer is a float exactly.
    game::PolynomialData potion;
    potion.Base = 1.0f;
    potion.GrowthRate = 0.1f;
    // Worked out in float on purpose; the same sum in double would differ in the last digits and
    // fail the exact comparison.
    const float expected = 1.0f + 0.1f * 7.0f;
    EXPECT_EQ(EconomyController::GetPotionUpgradeValue(7, potion).ToDouble(), F(expected));
    EXPECT_EQ(EconomyController::GetPotionUpgradeValue(-3, potion).ToDouble(), 1.0);
}

TEST_F(EconomyFormulas, GameSpeedIsAnnouncedAndHeldAtTheFastForwardSpeed) {
    // Declared before the subscription, whose handler writes to it, so it is destroyed after it.
    std::vector<float> announced;
    auto watch =
        EconomyController::GameSpeedChanged.Subscribe([&](float speed) { announced.push_back(speed); });
    EconomyController& economy = Economy();
    std::optional<float> fastForward;
    // Captures by reference, so later changes to fastForward are seen without setting the source
    // again.
    economy.Sources.GetFastForwardingSpeed = [&] { return fastForward; };

    economy.SetGameSpeed(1.5f);
    fastForward = 6.0f;
    economy.SetGameSpeed(1.0f);
    economy.SetGameSpeed(-2.0f);  // refused on its own, but the fast-forward speed stands in
    fastForward.reset();
    economy.SetGameSpeed(3.0f);
    economy.SetGameSpeed(std::nanf(""));

    // The middle two calls both announce 6, since the fast-forward speed replaces the requested
    // one. The NaN at the end is refused: nothing is announced and the speed stays at 3.
    EXPECT_EQ(announced, (std::vector<float>{1.5f, 6.0f, 6.0f, 3.0f}));
    EXPECT_EQ(economy.GameSpeed, 3.0f);
}

TEST(CrownMultiplierCountdown, CountsDownInWholeSecondsAndStopsAfterStoringZero) {
    game::CrownMultiplierCountdown countdown;
    EXPECT_EQ(countdown.Tick(1.0f), std::nullopt) << "nothing to count before a reload";

    countdown.Reload(3600);
    std::vector<int> stored;
    // More frames than the count needs, so the last three show that a stopped countdown answers
    // nothing.
    for (int frame = 0; frame < 40; ++frame) {
        if (const std::optional<int> seconds = countdown.Tick(100.0f)) stored.push_back(*seconds);
    }
    ASSERT_EQ(stored.size(), 37u) << "36 frames down to 0, then the frame that falls below it";
    EXPECT_EQ(stored.front(), 3500);
    EXPECT_EQ(stored[35], 0);
    EXPECT_EQ(stored.back(), 0);
    EXPECT_FALSE(countdown.IsRunning());

    // Fractions add up across frames and are cut, not rounded; a record above the limit is clamped.
    countdown.Reload(2);
    // 2 - 0.75 leaves 1.25, stored as 1; the next frame leaves 0.5, stored as 0.
    EXPECT_EQ(countdown.Tick(0.75f), 1);
    EXPECT_EQ(countdown.Tick(0.75f), 0);
    countdown.Reload(99999);
    // 3600 and not 3599, so the limit is not simply applied at the reload before the second is
    // taken off.
    EXPECT_EQ(countdown.Tick(1.0f), 3600);
    countdown.Reload(-10);
    EXPECT_EQ(countdown.Tick(1.0f), std::nullopt);
}

TEST_F(EconomyFormulas, CrownBoostRunsDownInRealTimeUntilTheRecordHoldsZero) {
    // Set before the economy exists, so its countdown starts from 3600.
    User().SetCrownMultiplierRemainingTime(3600);
    EconomyController& economy = Economy();
    engine::Time::SetTimeScale(0.0f);  // a paused battle does not hold the boost
    engine->Tick(0.0);                 // the first frame takes no time
    for (int frame = 0; frame < 10; ++frame) engine->Tick(100.0);
    EXPECT_EQ(User().GetCrownMultiplierRemainingTime(), 2600);
    EXPECT_EQ(economy.GetAdCrownMultiplier(), 2.0);

    // 26 of these frames bring 2600 down to 0 and the next one stops the countdown; the remaining
    // frames must leave the record at 0.
    for (int frame = 0; frame < 30; ++frame) engine->Tick(100.0);
    EXPECT_EQ(User().GetCrownMultiplierRemainingTime(), 0);
    EXPECT_EQ(economy.GetAdCrownMultiplier(), 1.0);

    // Stopped: the record is left alone until the boost popup says it granted more.
    User().SetCrownMultiplierRemainingTime(600);
    engine->Tick(100.0);
    EXPECT_EQ(User().GetCrownMultiplierRemainingTime(), 600);
    // Starts the countdown again from the record, so the next frame takes 600 down to 500.
    economy.ReloadCrownMultiplierTime();
    engine->Tick(100.0);
    EXPECT_EQ(User().GetCrownMultiplierRemainingTime(), 500);
}

}  // namespace
