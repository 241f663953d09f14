/*
 * Checks how a player's record of selected cards, potion levels and workshop levels is folded into
 * the fields of UpgradeMultipliers. The fixture loads a made-up catalogue in which each entry has
 * its own straight-line curve, and the Worth functions repeat those lines to give the expected
 * values. A test fills the user record, calls Fold, which resets a fresh object and applies the
 * record, and compares the fields through pointers to members. The last test follows the same path
 * through the real controllers, where the order counts: catalogue and record have to be in place
 * before the economy is created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/catalogue_types.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "economy/upgrade_multipliers.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profile/user.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "support/game_statics.h"

namespace {

using game::BigNumber;
using game::UpgradeMultipliers;
using Field = double UpgradeMultipliers::*;
using PotionField = BigNumber UpgradeMultipliers::*;

// A pointer to member lets one loop compare many fields, and the name tells which of them failed.
// The card table further down uses only name and field and leaves value at 0.
struct NamedField {
    const char* name;
    Field field;
    double value;
};
// The potion fields are BigNumber and so need a pointer type of their own. The expected value
// stays a double and is converted when compared.
struct NamedPotionField {
    const char* name;
    PotionField field;
    double value;
};

// The values a player without cards, potions and workshop levels plays with.
const NamedField RESET_VALUES[] = {
    {"PowerMultiplier", &UpgradeMultipliers::PowerMultiplier, 1},
    {"AttackSpeedMultiplier", &UpgradeMultipliers::AttackSpeedMultiplier, 1},
    {"CriticalChance", &UpgradeMultipliers::CriticalChance, 0},
    {"CriticalFactorMultiplier", &UpgradeMultipliers::CriticalFactorMultiplier, 1},
    {"MoveSpeedMultiplier", &UpgradeMultipliers::MoveSpeedMultiplier, 1},
    {"AttackRangeMultiplier", &UpgradeMultipliers::AttackRangeMultiplier, 1},
    {"ProjectileSpeedMultiplier", &UpgradeMultipliers::ProjectileSpeedMultiplier, 1},
    {"AreaDamageRadiusMultiplier", &UpgradeMultipliers::AreaDamageRadiusMultiplier, 1},
    {"RicochetChance", &UpgradeMultipliers::RicochetChance, 0},
    {"RicochetCount", &UpgradeMultipliers::RicochetCount, 1},
    {"MultishotChance", &UpgradeMultipliers::MultishotChance, 0},
    {"MultishotCount", &UpgradeMultipliers::MultishotCount, 1},
    {"HealthMultiplier", &UpgradeMultipliers::HealthMultiplier, 1},
    {"HealthRegen", &UpgradeMultipliers::HealthRegen, 0},
    {"DefensePercentage", &UpgradeMultipliers::DefensePercentage, 0},
    {"DefenseAbsolute", &UpgradeMultipliers::DefenseAbsolute, 0},
    {"KnockbackChance", &UpgradeMultipliers::KnockbackChance, 0},
    {"KnockbackForce", &UpgradeMultipliers::KnockbackForce, 1},
    {"ReviveChance", &UpgradeMultipliers::ReviveChance, 0},
    {"MaxUnitCount", &UpgradeMultipliers::MaxUnitCount, 20},
    {"CashKillMultiplier", &UpgradeMultipliers::CashKillMultiplier, 1},
    {"CashLevelBonusMultiplier", &UpgradeMultipliers::CashLevelBonusMultiplier, 1},
    {"CrownsKillBonusMultiplier", &UpgradeMultipliers::CrownsKillBonusMultiplier, 1},
    {"CrownsLevelBonus", &UpgradeMultipliers::CrownsLevelBonus, 0},
    {"PowerCostDecrease", &UpgradeMultipliers::PowerCostDecrease, 0},
    {"HealthCostDecrease", &UpgradeMultipliers::HealthCostDecrease, 0},
    {"AttackSpeedCostDecrease", &UpgradeMultipliers::AttackSpeedCostDecrease, 0},
    {"UnitCostDecrease", &UpgradeMultipliers::UnitCostDecrease, 0},
    {"StartCash", &UpgradeMultipliers::StartCash, 5},
    {"InterestPerLevel", &UpgradeMultipliers::InterestPerLevel, 0},
    {"CardAttackMultiplier", &UpgradeMultipliers::CardAttackMultiplier, 1},
    {"CardAttackSpeedMultiplier", &UpgradeMultipliers::CardAttackSpeedMultiplier, 1},
    {"CardHealthMultiplier", &UpgradeMultipliers::CardHealthMultiplier, 1},
    {"CardHealthRegenMultiplier", &UpgradeMultipliers::CardHealthRegenMultiplier, 1},
    {"CardRangeMultiplier", &UpgradeMultipliers::CardRangeMultiplier, 1},
    {"CardCashMultiplier", &UpgradeMultipliers::CardCashMultiplier, 1},
    {"CardCrownsMultiplier", &UpgradeMultipliers::CardCrownsMultiplier, 1},
    {"CardCriticalChanceMultiplier", &UpgradeMultipliers::CardCriticalChanceMultiplier, 1},
    {"CardDefenseMultiplier", &UpgradeMultipliers::CardDefenseMultiplier, 1},
    {"CardAbsoluteDefenseMultiplier", &UpgradeMultipliers::CardAbsoluteDefenseMultiplier, 1},
    {"CardMaxUnitAddition", &UpgradeMultipliers::CardMaxUnitAddition, 0},
};

// Not all of these rest at 0 or 1: the shield percentage starts at 20 and both stun durations at
// 0.2, so a reset that only clears the fields would fail here.
const NamedPotionField POTION_RESET_VALUES[] = {
    {"WarriorPowerMultiplier", &UpgradeMultipliers::WarriorPowerMultiplier, 1},
    {"WarriorHealthMultiplier", &UpgradeMultipliers::WarriorHealthMultiplier, 1},
    {"WarriorSplashDamage", &UpgradeMultipliers::WarriorSplashDamage, 0},
    {"WarriorShieldInterval", &UpgradeMultipliers::WarriorShieldInterval, 0},
    {"WarriorShieldPercentage", &UpgradeMultipliers::WarriorShieldPercentage, 20},
    {"ArcherPowerMultiplier", &UpgradeMultipliers::ArcherPowerMultiplier, 1},
    {"ArcherHealthMultiplier", &UpgradeMultipliers::ArcherHealthMultiplier, 1},
    {"ArcherTimeBombInterval", &UpgradeMultipliers::ArcherTimeBombInterval, 0},
    {"ArcherTimeBombAreaRadius", &UpgradeMultipliers::ArcherTimeBombAreaRadius, 1},
    {"ArcherTimeBombDamagePercentage", &UpgradeMultipliers::ArcherTimeBombDamagePercentage, 0},
    {"BladePowerMultiplier", &UpgradeMultipliers::BladePowerMultiplier, 1},
    {"BladeHealthMultiplier", &UpgradeMultipliers::BladeHealthMultiplier, 1},
    {"BladeSplashDamage", &UpgradeMultipliers::BladeSplashDamage, 0},
    {"BladeStunInterval", &UpgradeMultipliers::BladeStunInterval, 0},
    {"BladeStunDuration", &UpgradeMultipliers::BladeStunDuration, 0.2},
    {"WizardPowerMultiplier", &UpgradeMultipliers::WizardPowerMultiplier, 1},
    {"WizardHealthMultiplier", &UpgradeMultipliers::WizardHealthMultiplier, 1},
    {"WizardPoisonInterval", &UpgradeMultipliers::WizardPoisonInterval, 0},
    {"WizardPoisonPower", &UpgradeMultipliers::WizardPoisonPower, 1},
    {"WizardStunInterval", &UpgradeMultipliers::WizardStunInterval, 0},
    {"WizardStunDuration", &UpgradeMultipliers::WizardStunDuration, 0.2},
    {"HealerPowerMultiplier", &UpgradeMultipliers::HealerPowerMultiplier, 1},
    {"HealerHealthMultiplier", &UpgradeMultipliers::HealerHealthMultiplier, 1},
    {"HealerTeamHealInterval", &UpgradeMultipliers::HealerTeamHealInterval, 0},
    {"HealerTeamHealPower", &UpgradeMultipliers::HealerTeamHealPower, 1},
};

// Only fields listed in the two tables are checked, so a new multiplier needs a row there to be
// covered. The comparison is exact, so even a slight remainder of earlier progress fails.
void ExpectResetValues(const UpgradeMultipliers& m) {
    for (const NamedField& f : RESET_VALUES) EXPECT_EQ(m.*f.field, f.value) << f.name;
    for (const NamedPotionField& f : POTION_RESET_VALUES) EXPECT_EQ(m.*f.field, BigNumber(f.value)) << f.name;
}

// With exponent 1 the growth curve becomes a line, base + growthRate * level, whose results can be
// worked out by hand. The option and the integer flag keep their defaults.
game::PolynomialData Line(float base, float growthRate) {
    game::PolynomialData curve;
    curve.Base = base;
    curve.GrowthRate = growthRate;
    curve.Exponent = 1.0f;
    return curve;
}

// Every card is worth 10 + its value at star 1 and one more per further star; every potion upgrade is
// worth 100 + its value plus 2 per level; every workshop upgrade is worth 2 + its value plus 1 per level.
// Distinct values show which entry reached which field.
double CardWorth(game::CardEnum card, int stars) {
    // The curve's level is the star less one, so star 1 gives the base alone and star 3 gives the
    // base + 2.
    return 10.0 + static_cast<int>(card) + (stars - 1);
}
double PotionWorth(game::PotionUpgrade upgrade, int level) {
    // Level 3 of the upgrade with value 3 is worth 100 + 3 + 6 = 109.
    return 100.0 + static_cast<int>(upgrade) + 2.0 * level;
}
double WorkshopWorth(game::WorkshopUpgrade upgrade, int level) {
    // Level 0 is already worth 2 + the value, so an entry at level 0 differs from no entry at all,
    // which leaves the reset value.
    return 2.0 + static_cast<int>(upgrade) + level;
}

// Builds one entry for each enum value, in enum order, so the position in a list equals the enum
// value. Tests that change or remove a single card entry rely on this.
game::Catalogue FixtureCatalogue() {
    game::Catalogue catalogue;
    for (int card = 0; card < static_cast<int>(game::CardEnum::MaxCardCount); ++card) {
        game::CardData data;
        data.Card = static_cast<game::CardEnum>(card);
        // The base is the worth at star 1, and the curve adds 1 per further star. These are small
        // whole numbers, which float holds exactly, so the tests can compare without a tolerance.
        data.ValuePolynomialData = Line(static_cast<float>(CardWorth(data.Card, 1)), 1.0f);
        catalogue.CardDatas.push_back(data);
    }
    for (int potion = 0; potion < game::POTION_UPGRADE_COUNT; ++potion) {
        game::PotionUnitUpgradeData data;
        data.Upgrade = static_cast<game::PotionUpgrade>(potion);
        // The slope of 2 has to match the factor in PotionWorth, and the base is the worth at
        // level 0.
        data.ValuePolynomialData = Line(static_cast<float>(PotionWorth(data.Upgrade, 0)), 2.0f);
        catalogue.PotionUnitUpgradeDatas.push_back(data);
    }
    for (int upgrade = 0; upgrade < game::WORKSHOP_UPGRADE_COUNT; ++upgrade) {
        game::WorkshopUpgradeData data;
        data.WorkshopUpgrade = static_cast<game::WorkshopUpgrade>(upgrade);
        data.ValuePolynomialData = Line(static_cast<float>(WorkshopWorth(data.WorkshopUpgrade, 0)), 1.0f);
        catalogue.WorkshopUpgradeDatas.push_back(data);
    }
    return catalogue;
}

// Gives each test a new engine, a loaded catalogue and an empty user. Tests that need another
// catalogue set it again on the same resources.
class UpgradeMultipliersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Statics are shared by the whole process, so they are reset on both sides of a test:
        // before it against leftovers, after it for the next one.
        test::ResetGameStatics();
        engine = std::make_unique<engine::Engine>();
        resources = engine->CreateObject("GameResources")->AddComponent<game::GameResources>();
        std::string error;
        // A refused catalogue ends the setup with the reason, since each expectation below would
        // otherwise fail for the wrong cause.
        ASSERT_TRUE(resources->SetCatalogue(FixtureCatalogue(), error)) << error;
    }
    void TearDown() override {
        // The engine goes first, so its objects are gone before the statics are reset.
        engine.reset();
        test::ResetGameStatics();
    }

    // Starts from a new object each time, so a result depends only on the user and the catalogue
    // at the moment of the call.
    UpgradeMultipliers Fold() {
        UpgradeMultipliers m;
        m.FoldProgress(user, resources);
        return m;
    }
    // Does both steps a card needs to count with its stars: its place in the selection and its
    // number of copies. The selection is appended to, so a second call for the same card lists it
    // twice.
    void Select(const std::string& card, int copies) {
        user.SelectedCardList.push_back(card);
        user.CardCountDictionary[card] = copies;
    }

    std::unique_ptr<engine::Engine> engine;
    // Points to a component that belongs to the engine above, so it is valid only until TearDown.
    game::GameResources* resources = nullptr;
    game::User user;
};

TEST_F(UpgradeMultipliersTest, NoCardsPotionsOrWorkshopLevelsGiveExactlyTheResetValues) {
    ExpectResetValues(Fold());

    // Folding again after progress is gone leaves nothing of it behind.
    UpgradeMultipliers m;
    // One entry from each of the three sources, so the object holds traces of cards, potions and
    // workshop when it is folded again.
    Select("Power", 80);
    user.PotionUpgradeLevelsDictionary = {{"WizardStun", 3}};
    user.WorkshopLevelDictionary = {{"StartCash", 4}, {"InterestPerLevel", 2}};
    m.FoldProgress(user, resources);
    // Proves that the first fold changed something. Without this the check after the second fold
    // could pass on an object that was never touched.
    ASSERT_NE(m.StartCash, 5.0);
    // The same object with an empty record: the fold has to reset the fields itself and must not
    // count on a new object.
    m.FoldProgress(game::User{}, resources);
    ExpectResetValues(m);

    // Without a catalogue only the reset happens.
    engine::LogCapture log;
    // The user still has its progress here, so the reset values show that nothing was folded
    // without a catalogue. The missing catalogue is reported as one error and does not stop the
    // caller.
    m.FoldProgress(user, nullptr);
    ExpectResetValues(m);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(UpgradeMultipliersTest, ACardUsesItsCurveAtItsStarCountLessOne) {
    // The pairs lie around the star thresholds 3, 48 and 80. No copies still count as star 1, and
    // 500 copies stay at star 7.
    const std::pair<int, int> copiesToStars[] = {{0, 1}, {1, 1}, {3, 2}, {47, 5}, {48, 6}, {80, 7}, {500, 7}};
    for (const auto& [copies, stars] : copiesToStars) {
        SCOPED_TRACE(copies);
        // The selection has to be emptied in each round, because Select appends and the card would
        // otherwise be listed several times.
        user = {};
        Select("Power", copies);
        EXPECT_EQ(Fold().CardAttackMultiplier, CardWorth(game::CardEnum::Power, stars));
    }
    user = {};
    // A missing count acts like 0 copies: the card still works, at star 1.
    user.SelectedCardList = {"Power"};  // selected, but no copies counted
    EXPECT_EQ(Fold().CardAttackMultiplier, CardWorth(game::CardEnum::Power, 1));
}

TEST_F(UpgradeMultipliersTest, EachCardSetsItsOwnField) {
    const NamedField cards[] = {
        {"Power", &UpgradeMultipliers::CardAttackMultiplier, 0},
        {"AttackSpeed", &UpgradeMultipliers::CardAttackSpeedMultiplier, 0},
        {"Health", &UpgradeMultipliers::CardHealthMultiplier, 0},
        {"HealthRegen", &UpgradeMultipliers::CardHealthRegenMultiplier, 0},
        {"Range", &UpgradeMultipliers::CardRangeMultiplier, 0},
        {"Cash", &UpgradeMultipliers::CardCashMultiplier, 0},
        {"Crowns", &UpgradeMultipliers::CardCrownsMultiplier, 0},
        {"CriticalChance", &UpgradeMultipliers::CardCriticalChanceMultiplier, 0},
        {"ExtraDefense", &UpgradeMultipliers::CardDefenseMultiplier, 0},
        {"Shield", &UpgradeMultipliers::CardAbsoluteDefenseMultiplier, 0},
        {"MaxUnit", &UpgradeMultipliers::CardMaxUnitAddition, 0},
    };
    // 8 copies are exactly star 3, so each card is worth its base + 2. All are selected together,
    // so a card that writes to another one's field is noticed.
    for (const NamedField& card : cards) Select(card.name, 8);
    const UpgradeMultipliers m = Fold();
    for (const NamedField& card : cards) {
        // The parsed name is dereferenced directly, so the table may hold only names that
        // ParseCardEnum knows.
        EXPECT_EQ(m.*card.field, CardWorth(*game::ParseCardEnum(card.name), 3)) << card.name;
    }
}

TEST_F(UpgradeMultipliersTest, EmptySlotsUnknownNamesAndCardsWithoutEffectChangeNothing) {
    // Each name gets 80 copies, so an effect would be large enough to see. The list mixes names
    // that are no cards with cards that have no field, and the lower-case power shows that names
    // must match exactly.
    for (const char* name : {"None", "Excalibur", "", "MaxCardCount", "FreeUpgrades", "HeroMode", "power"})
        Select(name, 80);
    ExpectResetValues(Fold());

    // A card the catalogue lacks is skipped too.
    game::Catalogue catalogue = FixtureCatalogue();
    // Works because the list follows the enum, in which Power comes first.
    catalogue.CardDatas.erase(catalogue.CardDatas.begin());  // Power
    std::string error;
    ASSERT_TRUE(resources->SetCatalogue(catalogue, error)) << error;
    user = {};
    Select("Power", 80);
    // Health comes after the card without an entry, so a fold that stopped there instead of
    // skipping it would miss this one.
    Select("Health", 1);
    const UpgradeMultipliers m = Fold();
    EXPECT_EQ(m.CardAttackMultiplier, 1.0);
    EXPECT_EQ(m.CardHealthMultiplier, CardWorth(game::CardEnum::Health, 1));
}

TEST_F(UpgradeMultipliersTest, EachPotionUpgradeSetsItsOwnFieldAndUnknownNamesAreIgnored) {
    // The levels run 0, 1, 2, 3 and start again, so neighbours differ in level as well as in base,
    // and level 0 is covered too.
    for (int potion = 0; potion < game::POTION_UPGRADE_COUNT; ++potion)
        user.PotionUpgradeLevelsDictionary[game::ToString(static_cast<game::PotionUpgrade>(potion))] =
            potion % 4;
    user.PotionUpgradeLevelsDictionary["DragonPower"] = 5;
    user.PotionUpgradeLevelsDictionary["warriorpower"] = 5;
    // Captured only from here on, so the counts below belong to this one fold.
    engine::LogCapture log;
    const UpgradeMultipliers m = Fold();

    // The field of each upgrade, in PotionUpgrade order.
    const PotionField fields[] = {
        &UpgradeMultipliers::WarriorPowerMultiplier,   &UpgradeMultipliers::WarriorHealthMultiplier,
        &UpgradeMultipliers::WarriorSplashDamage,      &UpgradeMultipliers::WarriorShieldInterval,
        &UpgradeMultipliers::WarriorShieldPercentage,  &UpgradeMultipliers::ArcherPowerMultiplier,
        &UpgradeMultipliers::ArcherHealthMultiplier,   &UpgradeMultipliers::ArcherTimeBombInterval,
        &UpgradeMultipliers::ArcherTimeBombAreaRadius, &UpgradeMultipliers::ArcherTimeBombDamagePercentage,
        &UpgradeMultipliers::BladePowerMultiplier,     &UpgradeMultipliers::BladeHealthMultiplier,
        &UpgradeMultipliers::BladeSplashDamage,        &UpgradeMultipliers::BladeStunInterval,
        &UpgradeMultipliers::BladeStunDuration,        &UpgradeMultipliers::WizardPowerMultiplier,
        &UpgradeMultipliers::WizardHealthMultiplier,   &UpgradeMultipliers::WizardPoisonInterval,
        &UpgradeMultipliers::WizardPoisonPower,        &UpgradeMultipliers::WizardStunInterval,
        &UpgradeMultipliers::WizardStunDuration,       &UpgradeMultipliers::HealerPowerMultiplier,
        &UpgradeMultipliers::HealerHealthMultiplier,   &UpgradeMultipliers::HealerTeamHealInterval,
        &UpgradeMultipliers::HealerTeamHealPower};
    for (int potion = 0; potion < game::POTION_UPGRADE_COUNT; ++potion) {
        const auto upgrade = static_cast<game::PotionUpgrade>(potion);
        // The position in the array stands for the enum value, so a new upgrade needs its field at
        // the same place. Index 5 has level 5 % 4 = 1 and is worth 100 + 5 + 2 = 107.
        EXPECT_EQ(m.*fields[potion], BigNumber(PotionWorth(upgrade, potion % 4))) << game::ToString(upgrade);
    }
    // Each unknown name is logged once, and the known upgrades next to it are still applied.
    EXPECT_EQ(log.Count("DragonPower"), 1);
    EXPECT_EQ(log.Count("warriorpower"), 1);
    // Potions write only to their own fields, so the workshop and card fields have to stay at
    // their reset values.
    for (const NamedField& f : RESET_VALUES) EXPECT_EQ(m.*f.field, f.value) << f.name;
}

TEST_F(UpgradeMultipliersTest, WorkshopLevelsSetTheirResultsTimesTheirCards) {
    for (int upgrade = 0; upgrade < game::WORKSHOP_UPGRADE_COUNT; ++upgrade)
        user.WorkshopLevelDictionary[game::ToString(static_cast<game::WorkshopUpgrade>(upgrade))] = 1;
    // Folded before any card is selected. This first result shows the workshop values alone, and
    // the second one below shows what the cards add.
    const UpgradeMultipliers plain = Fold();
    const auto v = [](game::WorkshopUpgrade upgrade) { return WorkshopWorth(upgrade, 1); };
    using W = game::WorkshopUpgrade;
    // Without cards every result is the workshop value itself.
    const std::pair<Field, W> results[] = {
        {&UpgradeMultipliers::PowerMultiplier, W::Power},
        {&UpgradeMultipliers::AttackSpeedMultiplier, W::AttackSpeed},
        {&UpgradeMultipliers::CriticalChance, W::CriticalChance},
        {&UpgradeMultipliers::CriticalFactorMultiplier, W::CriticalFactor},
        {&UpgradeMultipliers::MoveSpeedMultiplier, W::MoveSpeed},
        {&UpgradeMultipliers::AttackRangeMultiplier, W::AttackRange},
        {&UpgradeMultipliers::ProjectileSpeedMultiplier, W::ProjectileSpeed},
        {&UpgradeMultipliers::AreaDamageRadiusMultiplier, W::AreaDamageRadius},
        {&UpgradeMultipliers::RicochetChance, W::RicochetChance},
        {&UpgradeMultipliers::RicochetCount, W::RicochetCount},
        {&UpgradeMultipliers::MultishotChance, W::MultishotChance},
        {&UpgradeMultipliers::MultishotCount, W::MultishotCount},
        {&UpgradeMultipliers::HealthMultiplier, W::Health},
        {&UpgradeMultipliers::HealthRegen, W::HealthRegen},
        {&UpgradeMultipliers::DefensePercentage, W::DefensePercentage},
        {&UpgradeMultipliers::DefenseAbsolute, W::DefenseAbsolute},
        {&UpgradeMultipliers::KnockbackChance, W::KnockbackChance},
        {&UpgradeMultipliers::KnockbackForce, W::KnockbackForce},
        {&UpgradeMultipliers::ReviveChance, W::ReviveChance},
        {&UpgradeMultipliers::CashKillMultiplier, W::CashKillBonus},
        {&UpgradeMultipliers::CashLevelBonusMultiplier, W::CashLevelBonus},
        {&UpgradeMultipliers::CrownsKillBonusMultiplier, W::CrownsKillBonus},
        {&UpgradeMultipliers::CrownsLevelBonus, W::CrownsLevelBonus},
        {&UpgradeMultipliers::PowerCostDecrease, W::PowerCostDecrease},
        {&UpgradeMultipliers::HealthCostDecrease, W::HealthCostDecrease},
        {&UpgradeMultipliers::AttackSpeedCostDecrease, W::AttackSpeedCostDecrease},
        {&UpgradeMultipliers::UnitCostDecrease, W::UnitCostDecrease},
        {&UpgradeMultipliers::MaxUnitCount, W::MaxUnit},
        {&UpgradeMultipliers::InterestPerLevel, W::InterestPerLevel},
        {&UpgradeMultipliers::StartCash, W::StartCash},
    };
    // The worth of each upgrade is different, so a field fed from the wrong upgrade fails here.
    for (const auto& [field, upgrade] : results)
        EXPECT_EQ(plain.*field, v(upgrade)) << game::ToString(upgrade);

    // Each card multiplies in where its statistic has one (the max-unit card adds).
    for (const char* card : {"Power", "AttackSpeed", "Health", "HealthRegen", "Range", "Cash", "Crowns",
                             "CriticalChance", "ExtraDefense", "Shield", "MaxUnit"})
        Select(card, 1);
    // The same workshop levels with eleven cards at star 1 on top, so any difference from the
    // first fold comes from the cards.
    const UpgradeMultipliers m = Fold();
    const auto c = [](game::CardEnum card) { return CardWorth(card, 1); };
    using C = game::CardEnum;
    EXPECT_EQ(m.PowerMultiplier, v(W::Power) * c(C::Power));
    EXPECT_EQ(m.AttackSpeedMultiplier, v(W::AttackSpeed) * c(C::AttackSpeed));
    EXPECT_EQ(m.CriticalChance, v(W::CriticalChance) * c(C::CriticalChance));
    EXPECT_EQ(m.AttackRangeMultiplier, v(W::AttackRange) * c(C::Range));
    EXPECT_EQ(m.HealthMultiplier, v(W::Health) * c(C::Health));
    EXPECT_EQ(m.HealthRegen, v(W::HealthRegen) * c(C::HealthRegen));
    EXPECT_EQ(m.DefensePercentage, v(W::DefensePercentage) * c(C::ExtraDefense));
    EXPECT_EQ(m.DefenseAbsolute, v(W::DefenseAbsolute) * c(C::Shield));
    // One cash card raises both cash results, and the crown card does the same for both crown
    // results.
    EXPECT_EQ(m.CashKillMultiplier, v(W::CashKillBonus) * c(C::Cash));
    EXPECT_EQ(m.CashLevelBonusMultiplier, v(W::CashLevelBonus) * c(C::Cash));
    EXPECT_EQ(m.CrownsKillBonusMultiplier, v(W::CrownsKillBonus) * c(C::Crowns));
    EXPECT_EQ(m.CrownsLevelBonus, v(W::CrownsLevelBonus) * c(C::Crowns));
    // The unit limit is a count, so its card gives extra units instead of a factor.
    EXPECT_EQ(m.MaxUnitCount, v(W::MaxUnit) + c(C::MaxUnit));
    EXPECT_EQ(m.CriticalFactorMultiplier, v(W::CriticalFactor)) << "no card for it";
}

TEST_F(UpgradeMultipliersTest, CardsWithoutTheirWorkshopUpgradeMultiplyTheResetValue) {
    game::Catalogue catalogue = FixtureCatalogue();
    // Indexing by the enum value works because the fixture lists the cards in enum order. The new
    // curve is worth 2 at star 1, which makes the sum below easy to follow.
    catalogue.CardDatas[static_cast<int>(game::CardEnum::MaxUnit)].ValuePolynomialData = Line(2.0f, 1.0f);
    std::string error;
    ASSERT_TRUE(resources->SetCatalogue(catalogue, error)) << error;
    for (const char* card :
         {"Power", "Health", "Cash", "Crowns", "CriticalChance", "ExtraDefense", "MaxUnit"})
        Select(card, 1);
    const UpgradeMultipliers m = Fold();

    // The reset limit of 20 units plus the 2 from the card.
    EXPECT_EQ(m.MaxUnitCount, 22.0);
    // The reset value is 1, so the product is the card's own worth. A card therefore has an effect
    // even before its workshop upgrade is bought.
    EXPECT_EQ(m.PowerMultiplier, CardWorth(game::CardEnum::Power, 1));
    EXPECT_EQ(m.HealthMultiplier, CardWorth(game::CardEnum::Health, 1));
    EXPECT_EQ(m.CashKillMultiplier, CardWorth(game::CardEnum::Cash, 1));
    EXPECT_EQ(m.CrownsKillBonusMultiplier, CardWorth(game::CardEnum::Crowns, 1));
    // These two have nothing to multiply without a workshop level.
    EXPECT_EQ(m.CrownsLevelBonus, 0.0);
    // The reset value is 0 here, so the factor from the card changes nothing until a workshop
    // level gives it something to multiply.
    EXPECT_EQ(m.CriticalChance, 0.0);
    EXPECT_EQ(m.DefensePercentage, 0.0);
}

TEST_F(UpgradeMultipliersTest, CountsRoundHalvesAwayFromZeroAndUnknownWorkshopEntriesAreSkipped) {
    game::Catalogue catalogue = FixtureCatalogue();
    // Changed by reference, so the edits land in the catalogue that is set below.
    for (game::WorkshopUpgradeData& data : catalogue.WorkshopUpgradeDatas) {
        if (data.WorkshopUpgrade == game::WorkshopUpgrade::RicochetCount)
            data.ValuePolynomialData = Line(2.5f, 0.0f);
        if (data.WorkshopUpgrade == game::WorkshopUpgrade::MultishotCount)
            data.ValuePolynomialData = Line(2.0f, 0.4f);
    }
    // Leaves the user with a level for an upgrade that has no curve in the catalogue.
    std::erase_if(catalogue.WorkshopUpgradeDatas, [](const game::WorkshopUpgradeData& data) {
        return data.WorkshopUpgrade == game::WorkshopUpgrade::MoveSpeed;
    });
    std::string error;
    ASSERT_TRUE(resources->SetCatalogue(catalogue, error)) << error;
    // RicochetCount has growth 0 and gives 2.5 at level 3, a half that rounding to even would turn
    // into 2. MultishotCount gives 2.0 + 0.4 = 2.4 at level 1. MoveSpeed is known but lacks its
    // entry, and Teleport is no upgrade at all.
    user.WorkshopLevelDictionary = {
        {"RicochetCount", 3}, {"MultishotCount", 1}, {"MoveSpeed", 4}, {"Teleport", 2}};
    const UpgradeMultipliers m = Fold();

    EXPECT_EQ(m.RicochetCount, 3.0);   // 2.5
    EXPECT_EQ(m.MultishotCount, 2.0);  // 2.4
    // Level 4 without a curve leaves the reset value, not 0.
    EXPECT_EQ(m.MoveSpeedMultiplier, 1.0);
    EXPECT_EQ(m.PowerMultiplier, 1.0);
}

TEST_F(UpgradeMultipliersTest, TheEconomyFoldsTheRecordWhenCreatedAndItsUnitValuesUseThePotions) {
    // Builds the small set of controllers that the economy draws on, with the registry linking
    // them. All of this has to exist before the economy is created.
    engine::GameObject* root = engine->CreateObject("ControllerManager");
    auto* registry = root->AddComponent<game::ControllerManager>();
    registry->UserController =
        engine->CreateObject("UserController", root)->AddComponent<game::UserController>();
    registry->ConfigController =
        engine->CreateObject("ConfigController", root)->AddComponent<game::ConfigController>();
    registry->GameResources = resources;
    game::Catalogue catalogue = FixtureCatalogue();
    // One unit with a whole-number base power is enough to follow the product at the end.
    game::UnitData archer;
    archer.UnitId = game::ARCHER_UNIT_ID;
    archer.BasePower = 3.0f;
    archer.BaseHealth = 8.0f;
    catalogue.UnitDatas = {archer};
    std::string error;
    ASSERT_TRUE(resources->SetCatalogue(catalogue, error)) << error;
    game::UserController& record = *registry->UserController;
    record.InitUser();
    // The record is filled through the controller's setters, one entry per source: a card at 3
    // copies for star 2, a potion at level 1 and a workshop upgrade at level 0, which already
    // counts.
    record.SetSelectedCards({"Power"});
    record.SetCardCounts({{"Power", 3}});
    record.SetPotionUpgradeLevelsDictionary({{"ArcherPower", 1}});
    record.SetWorkshopUpgradeDataLevels({{"Power", 0}});

    // Creating the component is what folds the record, so everything set later comes too late for
    // this object.
    auto* economy = engine->CreateObject("EconomyController")->AddComponent<game::EconomyController>();
    // The workshop worth at level 0 times the card's worth at star 2.
    const double power = WorkshopWorth(game::WorkshopUpgrade::Power, 0) * CardWorth(game::CardEnum::Power, 2);
    EXPECT_EQ(economy->PowerMultiplier, power);
    EXPECT_EQ(economy->ArcherPowerMultiplier, BigNumber(PotionWorth(game::PotionUpgrade::ArcherPower, 1)));
    // The base power 3 times the shared multiplier times the archer's own potion. The comparison
    // allows for rounding, since the product passes through BigNumber and may be multiplied in
    // another order.
    EXPECT_DOUBLE_EQ(economy->GetUpgradeValue(game::ARCHER_UNIT_ID, game::UpgradeType::Power).ToDouble(),
                     3.0 * power * PotionWorth(game::PotionUpgrade::ArcherPower, 1));

    // Changes in the menus reach the next scene's economy, not this one.
    record.SetWorkshopUpgradeDataLevels({});
    EXPECT_EQ(economy->PowerMultiplier, power);
}

}  // namespace
