/*
 * Folds a user's selected cards, potion levels and workshop levels into the fields of
 * UpgradeMultipliers. FoldProgress resets everything, then runs ApplyCards, ApplyPotions and
 * ApplyWorkshop; the workshop step must follow the cards because it multiplies or adds their
 * results into its own fields. Cards and potions find their target through tables of member
 * pointers indexed by enum value, so table order and enum order must agree. EconomyController
 * computes each value from the user's level and the catalogue's data, and an entry without data
 * leaves its field at the start value.
 */
#include "economy/upgrade_multipliers.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "economy/catalogue_types.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "economy/game_utilities_cards.h"
#include "engine/log.h"
#include "profile/user.h"

namespace game {
namespace {

using Field = double UpgradeMultipliers::*;
using PotionField = BigNumber UpgradeMultipliers::*;

// The field each card with an effect sets, by card value (Power = 0 ... MaxUnit = 10).
constexpr std::array<Field, GameUtilities::DRAWABLE_CARD_COUNT> CARD_FIELDS{
    &UpgradeMultipliers::CardAttackMultiplier,  &UpgradeMultipliers::CardAttackSpeedMultiplier,
    &UpgradeMultipliers::CardHealthMultiplier,  &UpgradeMultipliers::CardHealthRegenMultiplier,
    &UpgradeMultipliers::CardRangeMultiplier,   &UpgradeMultipliers::CardCashMultiplier,
    &UpgradeMultipliers::CardCrownsMultiplier,  &UpgradeMultipliers::CardCriticalChanceMultiplier,
    &UpgradeMultipliers::CardDefenseMultiplier, &UpgradeMultipliers::CardAbsoluteDefenseMultiplier,
    &UpgradeMultipliers::CardMaxUnitAddition};

// The field each potion upgrade sets, by PotionUpgrade value.
constexpr std::array<PotionField, POTION_UPGRADE_COUNT> POTION_FIELDS{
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

// Power and health potion multipliers by player unit id.
constexpr std::array<PotionField, TOTAL_UNIT> POTION_POWER_FIELDS{
    &UpgradeMultipliers::WarriorPowerMultiplier, &UpgradeMultipliers::ArcherPowerMultiplier,
    &UpgradeMultipliers::BladePowerMultiplier, &UpgradeMultipliers::WizardPowerMultiplier,
    &UpgradeMultipliers::HealerPowerMultiplier};
// Must list the units in the same order as POTION_POWER_FIELDS, as both tables are indexed by the
// same unit id. A swapped entry would still compile and give one unit another's health bonus.
constexpr std::array<PotionField, TOTAL_UNIT> POTION_HEALTH_FIELDS{
    &UpgradeMultipliers::WarriorHealthMultiplier, &UpgradeMultipliers::ArcherHealthMultiplier,
    &UpgradeMultipliers::BladeHealthMultiplier, &UpgradeMultipliers::WizardHealthMultiplier,
    &UpgradeMultipliers::HealerHealthMultiplier};

}  // namespace

void UpgradeMultipliers::FoldProgress(const User& user, const GameResources* resources) {
    // A full reset, cards and potions included, so folding twice never keeps a stale bonus.
    *this = UpgradeMultipliers{};
    // The reset has already happened here, so a missing catalogue leaves the start values and not
    // the results of an earlier fold.
    if (resources == nullptr) {
        engine::Log::Error(
            "UpgradeMultipliers: no game data catalogue; cards, potions and workshop are ignored");
        return;
    }
    // ApplyWorkshop reads the Card fields, so moving it before this call would multiply by the
    // neutral start values and lose the card bonuses. The potions write fields that neither of the
    // others touches.
    ApplyCards(user, *resources);
    ApplyPotions(user, *resources);
    ApplyWorkshop(user, *resources);
}

BigNumber UpgradeMultipliers::PotionPowerMultiplier(int unitId) const {
    // The range check guards the table index. One is the neutral factor, so a caller can multiply
    // by the result for any id.
    if (unitId < 0 || unitId >= TOTAL_UNIT) return BigNumber::One();
    return this->*POTION_POWER_FIELDS[static_cast<std::size_t>(unitId)];
}

BigNumber UpgradeMultipliers::PotionHealthMultiplier(int unitId) const {
    if (unitId < 0 || unitId >= TOTAL_UNIT) return BigNumber::One();
    return this->*POTION_HEALTH_FIELDS[static_cast<std::size_t>(unitId)];
}

// Each selected card writes its own Card field, which ApplyWorkshop later combines with the
// workshop value. The value is assigned and not accumulated, so a name listed twice has the same
// effect as one listed once.
void UpgradeMultipliers::ApplyCards(const User& user, const GameResources& resources) {
    for (const std::string& name : user.SelectedCardList) {
        const CardEnum card = GameResources::GetCardEnum(name);
        const auto index = static_cast<std::int32_t>(card);
        // "None", unknown names and the cards without an effect change nothing.
        if (index < 0 || index >= GameUtilities::DRAWABLE_CARD_COUNT) continue;
        // A card the catalogue has no data for keeps its neutral start value, 1 for the
        // multipliers and 0 for CardMaxUnitAddition.
        const CardData* data = resources.GetCardData(card);
        if (data == nullptr) continue;
        // The count is looked up by the same name the selection uses. A selected card without an
        // entry counts as 0 copies.
        const auto count = user.CardCountDictionary.find(name);
        const int stars =
            GameUtilities::GetCardStarCount(count == user.CardCountDictionary.end() ? 0 : count->second);
        // GetCardValue takes a level that starts at 0, so a card with one star is evaluated at
        // level 0 and one with three stars at level 2.
        this->*CARD_FIELDS[static_cast<std::size_t>(index)] =
            EconomyController::GetCardValue(stars - 1, *data).ToDouble();
    }
}

// Potion values stay BigNumber, unlike the card and workshop values, which are converted to
// double. Any level found in the dictionary is evaluated, while an upgrade without an entry keeps
// its start value, such as 20 for WarriorShieldPercentage.
void UpgradeMultipliers::ApplyPotions(const User& user, const GameResources& resources) {
    for (const auto& [name, level] : user.PotionUpgradeLevelsDictionary) {
        const std::optional<PotionUpgrade> upgrade = ParsePotionUpgrade(name);
        if (!upgrade) {
            engine::Log::Warning("UpgradeMultipliers: potion level '{}' names no potion upgrade; ignored",
                                 name);
            continue;
        }
        const PotionUnitUpgradeData* data = resources.GetPotionUnitUpgradeData(*upgrade);
        if (data == nullptr) continue;
        // The parsed enum value is the table index, so a new PotionUpgrade needs its field at the
        // matching position in POTION_FIELDS.
        this->*POTION_FIELDS[static_cast<std::size_t>(*upgrade)] =
            EconomyController::GetPotionUpgradeValue(level, data->ValuePolynomialData);
    }
}

void UpgradeMultipliers::ApplyWorkshop(const User& user, const GameResources& resources) {
    // v: the upgrade's value when the record holds a level for it and the catalogue knows it.
    const auto value = [&](WorkshopUpgrade upgrade) -> std::optional<double> {
        // The enum's text is the key for both the user's level and the catalogue entry, so
        // renaming an upgrade in ToString would also disconnect the saved levels.
        const std::string name = ToString(upgrade);
        const auto level = user.WorkshopLevelDictionary.find(name);
        if (level == user.WorkshopLevelDictionary.end()) return std::nullopt;
        const WorkshopUpgradeData* data = resources.GetWorkshopUpgradeData(name);
        if (data == nullptr) return std::nullopt;
        return EconomyController::GetWorkshopUpgradeValue(level->second, *data).ToDouble();
    };
    // w: v, or the reset value the field already holds.
    const auto w = [&](WorkshopUpgrade upgrade, double reset) { return value(upgrade).value_or(reset); };
    // Counts are whole: halves round away from zero.
    const auto count = [&](WorkshopUpgrade upgrade) {
        // A missing level or catalogue entry gives a count of 1, the start value of both count
        // fields. A value of 2.5 becomes 3.
        const std::optional<double> v = value(upgrade);
        return v ? std::round(*v) : 1.0;
    };

    // The field is read as the fallback before it is overwritten, which is right only because
    // FoldProgress has just reset it. A workshop value of 1.5 with a card value of 1.2 gives 1.8;
    // with no workshop level the card alone gives 1.2.
    PowerMultiplier = w(WorkshopUpgrade::Power, PowerMultiplier) * CardAttackMultiplier;
    AttackSpeedMultiplier =
        w(WorkshopUpgrade::AttackSpeed, AttackSpeedMultiplier) * CardAttackSpeedMultiplier;
    // The chance starts at 0, so the card has no effect until the workshop supplies a value: 10
    // percent with a card value of 1.5 gives 15, but 0 stays 0.
    CriticalChance = w(WorkshopUpgrade::CriticalChance, CriticalChance) * CardCriticalChanceMultiplier;
    CriticalFactorMultiplier = w(WorkshopUpgrade::CriticalFactor, CriticalFactorMultiplier);
    MoveSpeedMultiplier = w(WorkshopUpgrade::MoveSpeed, MoveSpeedMultiplier);
    AttackRangeMultiplier = w(WorkshopUpgrade::AttackRange, AttackRangeMultiplier) * CardRangeMultiplier;
    ProjectileSpeedMultiplier = w(WorkshopUpgrade::ProjectileSpeed, ProjectileSpeedMultiplier);
    AreaDamageRadiusMultiplier = w(WorkshopUpgrade::AreaDamageRadius, AreaDamageRadiusMultiplier);
    RicochetChance = w(WorkshopUpgrade::RicochetChance, RicochetChance);
    RicochetCount = count(WorkshopUpgrade::RicochetCount);
    MultishotChance = w(WorkshopUpgrade::MultishotChance, MultishotChance);
    MultishotCount = count(WorkshopUpgrade::MultishotCount);
    HealthMultiplier = w(WorkshopUpgrade::Health, HealthMultiplier) * CardHealthMultiplier;
    // Regeneration also starts at 0, so its card only scales a workshop value, whereas the health
    // card above works alone on a start value of 1.
    HealthRegen = w(WorkshopUpgrade::HealthRegen, HealthRegen) * CardHealthRegenMultiplier;
    // Without a workshop level the defence card has nothing to multiply.
    const std::optional<double> defense = value(WorkshopUpgrade::DefensePercentage);
    DefensePercentage = defense ? *defense * CardDefenseMultiplier : 0.0;
    DefenseAbsolute = w(WorkshopUpgrade::DefenseAbsolute, DefenseAbsolute) * CardAbsoluteDefenseMultiplier;
    KnockbackChance = w(WorkshopUpgrade::KnockbackChance, KnockbackChance);
    KnockbackForce = w(WorkshopUpgrade::KnockbackForce, KnockbackForce);
    ReviveChance = w(WorkshopUpgrade::ReviveChance, ReviveChance);
    // One cash card scales both the kill and the level bonus; the crowns card does the same for
    // the two crown fields below.
    CashKillMultiplier = w(WorkshopUpgrade::CashKillBonus, CashKillMultiplier) * CardCashMultiplier;
    CashLevelBonusMultiplier =
        w(WorkshopUpgrade::CashLevelBonus, CashLevelBonusMultiplier) * CardCashMultiplier;
    CrownsKillBonusMultiplier =
        w(WorkshopUpgrade::CrownsKillBonus, CrownsKillBonusMultiplier) * CardCrownsMultiplier;
    CrownsLevelBonus = w(WorkshopUpgrade::CrownsLevelBonus, CrownsLevelBonus) * CardCrownsMultiplier;
    PowerCostDecrease = w(WorkshopUpgrade::PowerCostDecrease, PowerCostDecrease);
    HealthCostDecrease = w(WorkshopUpgrade::HealthCostDecrease, HealthCostDecrease);
    AttackSpeedCostDecrease = w(WorkshopUpgrade::AttackSpeedCostDecrease, AttackSpeedCostDecrease);
    UnitCostDecrease = w(WorkshopUpgrade::UnitCostDecrease, UnitCostDecrease);
    // The only card that adds instead of multiplying: the start value of 20 with a card value of 3
    // gives 23. The sum is not rounded, unlike the ricochet and multishot counts.
    MaxUnitCount = w(WorkshopUpgrade::MaxUnit, MaxUnitCount) + CardMaxUnitAddition;
    InterestPerLevel = w(WorkshopUpgrade::InterestPerLevel, InterestPerLevel);
    StartCash = w(WorkshopUpgrade::StartCash, StartCash);
}

}  // namespace game
