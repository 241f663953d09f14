#pragma once

#include "shell/big_number.h"

namespace game {

class GameResources;
struct User;

// The player's permanent progress (selected cards, potion levels, workshop levels) folded into plain
// multipliers and bonuses. Units, projectiles, the spawner and the run state read them for a whole
// battle, so they are computed once when the scene's economy is created. Every field starts at the value
// it has when nothing applies. Percentages are in percent (20 means 20 %).
struct UpgradeMultipliers {
    // Workshop results; most also carry their card's multiplier.
    double PowerMultiplier = 1.0;
    double AttackSpeedMultiplier = 1.0;
    double CriticalChance = 0.0;
    double CriticalFactorMultiplier = 1.0;
    double MoveSpeedMultiplier = 1.0;
    double AttackRangeMultiplier = 1.0;
    double ProjectileSpeedMultiplier = 1.0;
    double AreaDamageRadiusMultiplier = 1.0;
    double RicochetChance = 0.0;
    double RicochetCount = 1.0;
    double MultishotChance = 0.0;
    double MultishotCount = 1.0;
    double HealthMultiplier = 1.0;
    double HealthRegen = 0.0;
    double DefensePercentage = 0.0;
    double DefenseAbsolute = 0.0;
    double KnockbackChance = 0.0;
    double KnockbackForce = 1.0;
    double ReviveChance = 0.0;
    double MaxUnitCount = 20.0;
    double CashKillMultiplier = 1.0;
    double CashLevelBonusMultiplier = 1.0;
    double CrownsKillBonusMultiplier = 1.0;
    double CrownsLevelBonus = 0.0;
    double PowerCostDecrease = 0.0;
    double HealthCostDecrease = 0.0;
    double AttackSpeedCostDecrease = 0.0;
    double UnitCostDecrease = 0.0;
    double StartCash = 5.0;
    double InterestPerLevel = 0.0;

    // Card results.
    double CardAttackMultiplier = 1.0;
    double CardAttackSpeedMultiplier = 1.0;
    double CardHealthMultiplier = 1.0;
    double CardHealthRegenMultiplier = 1.0;
    double CardRangeMultiplier = 1.0;
    double CardCashMultiplier = 1.0;
    double CardCrownsMultiplier = 1.0;
    double CardCriticalChanceMultiplier = 1.0;
    double CardDefenseMultiplier = 1.0;
    double CardAbsoluteDefenseMultiplier = 1.0;
    double CardMaxUnitAddition = 0.0;

    // Potion results by unit kind. The power and health multipliers feed the unit values; the rest are
    // read by the unit kinds themselves.
    BigNumber WarriorPowerMultiplier = 1;
    BigNumber WarriorHealthMultiplier = 1;
    BigNumber WarriorSplashDamage = 0;
    BigNumber WarriorShieldInterval = 0;
    BigNumber WarriorShieldPercentage = 20;
    BigNumber ArcherPowerMultiplier = 1;
    BigNumber ArcherHealthMultiplier = 1;
    BigNumber ArcherTimeBombInterval = 0;
    BigNumber ArcherTimeBombAreaRadius = 1;
    BigNumber ArcherTimeBombDamagePercentage = 0;
    BigNumber BladePowerMultiplier = 1;
    BigNumber BladeHealthMultiplier = 1;
    BigNumber BladeSplashDamage = 0;
    BigNumber BladeStunInterval = 0;
    BigNumber BladeStunDuration = 0.2;
    BigNumber WizardPowerMultiplier = 1;
    BigNumber WizardHealthMultiplier = 1;
    BigNumber WizardPoisonInterval = 0;
    BigNumber WizardPoisonPower = 1;
    BigNumber WizardStunInterval = 0;
    BigNumber WizardStunDuration = 0.2;
    BigNumber HealerPowerMultiplier = 1;
    BigNumber HealerHealthMultiplier = 1;
    BigNumber HealerTeamHealInterval = 0;
    BigNumber HealerTeamHealPower = 1;

    // Every field back to its start value, then the cards, the potions and the workshop, in that order
    // (the workshop results multiply in the card results). Entries the catalogue does not know are
    // skipped. Without a catalogue only the reset happens.
    void FoldProgress(const User& user, const GameResources* resources);

    // The potion power or health multiplier of a player unit kind (ids 0 to 4); 1 for any other id.
    BigNumber PotionPowerMultiplier(int unitId) const;
    BigNumber PotionHealthMultiplier(int unitId) const;

private:
    void ApplyCards(const User& user, const GameResources& resources);
    void ApplyPotions(const User& user, const GameResources& resources);
    void ApplyWorkshop(const User& user, const GameResources& resources);
};

}  // namespace game
