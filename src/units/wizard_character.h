#pragma once

#include "units/range_character.h"

namespace game {

class EconomyController;

// The poison and stun charges of the wizard's potions, carried by the wizard and the spearman.
struct PoisonStunCharges {
    // Potion intervals at or below this leave the charge switched off.
    static constexpr double MIN_ENABLED_INTERVAL = 0.01;

    bool IsStunEnabled = false;
    bool IsStunActivated = false;
    double StunDuration = 0.0;
    bool IsPoisonEnabled = false;
    bool IsPoisonActivated = false;
    // Fraction of health per second.
    double PoisonPercentage = 0.0;

    // Reads the wizard's potion values for a home unit and restarts both timers at the full interval.
    void LoadCharges(const EconomyController& economy);
    // The stun charge, then the poison charge, over one frame.
    void StepCharges(double frameTime);

protected:
    double _poisonTimer = 0.0;
    double _poisonInterval = 0.0;
    double _stunTimer = 0.0;
    double _stunInterval = 0.0;
};

// The wizard: an archer whose timer runs at twice the rate, whose shots carry its stun charge, and whose
// exploding orbs read and spend its poison charge.
class WizardCharacter : public RangeCharacter, public PoisonStunCharges {
public:
    // The charge's values, not the stun or poison the wizard itself suffers.
    using PoisonStunCharges::PoisonPercentage;
    using PoisonStunCharges::StunDuration;

    void InitializeCharacter(bool isHome, bool fromPool) override;
    void Update() override;
    void Shoot() override;

    bool IsWizardShooter() const override { return true; }
    bool HasPoisonCharge() const override { return IsPoisonActivated; }
    double ShooterPoisonPercentage() const override { return PoisonPercentage; }
    bool HasStunCharge() const override { return IsStunActivated; }
    double ShooterStunDuration() const override { return StunDuration; }
    void SpendPoisonCharge() override { IsPoisonActivated = false; }
    void SpendStunCharge() override { IsStunActivated = false; }

    // Takes the stun charge for a home wizard's shot.
    void HandOverStun(Projectile& projectile);
};

}  // namespace game
