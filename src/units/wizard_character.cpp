/*
 * Runs the wizard's potion charges and its shots. InitializeCharacter loads the charge values for
 * a home unit, Update steps the charge timers and the cooldown, and Shoot passes a ready stun
 * charge to the main orb before scheduling plain extras.
 */
#include "units/wizard_character.h"

#include "economy/economy_controller.h"
#include "engine/time.h"

namespace game {

void PoisonStunCharges::LoadCharges(const EconomyController& economy) {
    const double poisonInterval = economy.WizardPoisonInterval.ToDouble();
    IsPoisonEnabled = poisonInterval > MIN_ENABLED_INTERVAL;
    // The potion's power is a percentage: 5 becomes a fraction of 0.05.
    PoisonPercentage = economy.WizardPoisonPower.ToDouble() * 0.01;
    _poisonInterval = _poisonTimer = poisonInterval;
    const double stunInterval = economy.WizardStunInterval.ToDouble();
    IsStunEnabled = stunInterval > MIN_ENABLED_INTERVAL;
    StunDuration = economy.WizardStunDuration.ToDouble();
    _stunInterval = _stunTimer = stunInterval;
}

void PoisonStunCharges::StepCharges(double frameTime) {
    StepCharge(IsStunEnabled, IsStunActivated, _stunTimer, _stunInterval, frameTime);
    StepCharge(IsPoisonEnabled, IsPoisonActivated, _poisonTimer, _poisonInterval, frameTime);
}

void WizardCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    RangeCharacter::InitializeCharacter(isHome, fromPool);
    // LoadCharges leaves these flags alone and runs only for home units, so a charge left from a
    // pooled unit's earlier life has to be cleared here.
    IsStunActivated = IsPoisonActivated = false;
    if (IsHome && EconomyController != nullptr) LoadCharges(*EconomyController);
    ResetCooldown();
}

void WizardCharacter::Update() {
    RangeCharacter::Update();
    if (IsInitialized()) StepCharges(engine::Time::DeltaTime());
    // Counted down a second time: the wizard casts at twice the archer's rate.
    StepCooldown();
}

void WizardCharacter::HandOverStun(Projectile& projectile) {
    // The charge moves from the unit to the projectile, so one charge serves one shot.
    if (IsHome && IsStunActivated) {
        projectile.IsStunActivated = true;
        IsStunActivated = false;
    }
}

void WizardCharacter::Shoot() {
    // Captures only this, by value, because the extras' callback copies it and runs after Shoot
    // has returned. It reads the muzzle, aim and attack power on each call.
    const auto fire = [this](bool withCharges) {
        // The orb keeps its template's size.
        Projectile* projectile = SpawnProjectile(false);
        if (projectile == nullptr) return;
        if (withCharges) {
            RollRicochet(*this, *projectile);
            HandOverStun(*projectile);
        } else {
            HandOverPlainShot(*projectile);
        }
        LaunchAlong(*this, *projectile, Muzzle(), AimDirection(), AttackPower);
    };
    fire(true);
    // Extras need no target: they fly the way the staff points at their moment.
    const int count = RollMultishot(*this);
    if (count > 0) ScheduleExtraShots(count, [fire] { fire(false); });
    ResetCooldown();
}

}  // namespace game
