/*
 * Fires the wizard's orb when the attack's hit beat comes and schedules the multishot extras
 * behind it. Enter picks the muzzle, OnHit launches the charged orb at once, and each extra looks
 * up its target again when its delay ends.
 */
#include "units/wizard_attack_state.h"

#include "engine/game_object.h"
#include "units/wizard_character.h"

namespace game {

// The cast gives null for any other kind of character; Enter and OnHit both check for that.
WizardAttackState::WizardAttackState(StateController* stateController, Character* character)
    : RangedAttackStateBase(stateController, character),
      _wizardCharacter(dynamic_cast<WizardCharacter*>(character)) {}

void WizardAttackState::Enter() {
    RangedAttackStateBase::Enter();
    _projectileSpawnTransform =
        _wizardCharacter != nullptr ? _wizardCharacter->ProjectileSpawnTransform : nullptr;
}

void WizardAttackState::OnHit() {
    if (_wizardCharacter == nullptr || _wizardCharacter->IsDead) return;
    Character* target = LivingTargetOrIdle();
    if (target == nullptr) return;
    WizardCharacter& unit = *_wizardCharacter;
    engine::GameObject* muzzle =
        _projectileSpawnTransform != nullptr ? _projectileSpawnTransform : &unit.Object();
    if (Projectile* projectile = unit.SpawnProjectile(false)) {
        RollRicochet(unit, *projectile);
        // Handing over spends the charge, so it goes to the main orb and the extras fly as plain
        // shots.
        unit.HandOverStun(*projectile);
        projectile->Shoot(&unit, muzzle, &target->Object(), unit.AttackPower);
    }
    const int count = RollMultishot(unit);
    for (int i = 1; i <= count; ++i) {
        // Delays grow with i, so two extras leave at one and two times MULTISHOT_DELAY. The target
        // may have died or changed by then, which is why it is read inside the callback.
        extras.Schedule(unit, RangeCharacter::MULTISHOT_DELAY * i, [this, muzzle] {
            WizardCharacter& wizard = *_wizardCharacter;
            Character* now = wizard.TargetCharacter.Get();
            if (wizard.IsDead || now == nullptr || now->IsDead) return;
            Projectile* extra = wizard.SpawnProjectile(false);
            if (extra == nullptr) return;
            HandOverPlainShot(*extra);
            extra->Shoot(&wizard, muzzle, &now->Object(), wizard.AttackPower);
        });
    }
}

}  // namespace game
