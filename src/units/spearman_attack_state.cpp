/*
 * Throws spears on the hit beats of the attack animation, which the base class passes to OnHit.
 * The first spear leaves at once; a home unit may also queue extras that fire later through the
 * base's plain shot.
 */
#include "units/spearman_attack_state.h"

#include "engine/game_object.h"
#include "units/melee_attack_state.h"
#include "units/spearman_character.h"

namespace game {

// The cast gives null for a unit of another kind, and OnHit then does nothing.
SpearmanAttackState::SpearmanAttackState(StateController* stateController, Character* character)
    : RangedAttackStateBase(stateController, character),
      _spearmanCharacter(dynamic_cast<SpearmanCharacter*>(character)) {}

void SpearmanAttackState::Enter() {
    RangedAttackStateBase::Enter();
    _projectileSpawnTransform =
        _spearmanCharacter != nullptr ? _spearmanCharacter->ProjectileSpawnTransform : nullptr;
}

void SpearmanAttackState::OnHit() {
    if (_spearmanCharacter == nullptr || _spearmanCharacter->IsDead) return;
    SpearmanCharacter& unit = *_spearmanCharacter;
    const Character* target = unit.TargetCharacter.Get();
    // The completion beat finds a new target; a dead one is not worth a spear.
    if (target == nullptr || target->IsDead) return;
    // Without a muzzle the spear starts from the unit's own object.
    engine::GameObject* muzzle =
        _projectileSpawnTransform != nullptr ? _projectileSpawnTransform : &unit.Object();
    if (Projectile* projectile = unit.SpawnProjectile(true)) {
        // Spears never ricochet, so no roll.
        unit.HandOverTimeBomb(*projectile);
        projectile->Shoot(&unit, muzzle, &target->Object(), unit.AttackPower);
    }
    if (!unit.IsHome) return;
    const int count = RollMultishot(unit);
    // Extras are spaced evenly: a roll of 2 fires at one and two MULTISHOT_DELAYs after this beat,
    // and a roll of 0 queues none.
    for (int i = 1; i <= count; ++i) {
        pendingExtras.Schedule(unit, RangeCharacter::MULTISHOT_DELAY * i,
                               [this, muzzle] { ShootPlainAtTarget(*_spearmanCharacter, muzzle); });
    }
}

// Exit leaves queued extras alone; they are cancelled here, so none outlives the unit's return to
// the pool.
void SpearmanAttackState::ResetState() {
    pendingExtras.Cancel(AsMovable(_character));
}

}  // namespace game
