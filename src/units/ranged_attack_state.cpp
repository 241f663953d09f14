/*
 * Runs a ranged unit's attack from its animation events: the hit event fires at the current
 * target, and the completed event picks the next one. Between them, each fixed step turns the body
 * towards the target and leaves for idle if the aim is off. The state also goes idle when no
 * living enemy is in reach. Extra shots outlive a change of state and are cancelled by ResetState.
 */
#include "units/ranged_attack_state.h"

#include "economy/catalogue_records.h"
#include "engine/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time.h"
#include "units/melee_attack_state.h"
#include "units/movement_states.h"
#include "units/state_controller.h"
#include "units/turn_towards.h"

namespace game {

// Both callbacks hold this state's address and stay active until Exit unsubscribes them, so each
// Enter needs its Exit.
void RangedAttackStateBase::Enter() {
    MovableCharacter& unit = AsMovable(_character);
    hitSubscription = unit.AttackAnimationHit.Subscribe([this] { OnHit(); });
    completedSubscription = unit.AttackAnimationCompleted.Subscribe([this] { OnCompleted(); });
}

void RangedAttackStateBase::Exit() {
    hitSubscription.Unsubscribe();
    completedSubscription.Unsubscribe();
}

void RangedAttackStateBase::OnCompleted() {
    MovableCharacter& unit = AsMovable(_character);
    // Chooses afresh after each swing, so a closer enemy replaces a target that is still alive.
    unit.TargetCharacter = ClosestEnemyWithin(unit, unit.AttackDistance * RETARGET_FACTOR);
    if (!unit.TargetCharacter) _stateController->SetState<IdleState>();
}

// On null the state has already been switched to idle, so the caller must return without acting
// further.
Character* RangedAttackStateBase::LivingTargetOrIdle() {
    MovableCharacter& unit = AsMovable(_character);
    Character* target = unit.TargetCharacter.Get();
    if (target != nullptr && !target->IsDead) return target;
    target = ClosestEnemyWithin(unit, unit.AttackDistance * RETARGET_FACTOR);
    unit.TargetCharacter = target;
    if (target == nullptr || target->IsDead) {
        _stateController->SetState<IdleState>();
        return nullptr;
    }
    return target;
}

// False has two meanings: without a living target the state has gone idle, but without a body
// nothing changes and the unit stays in the attack. Only true means that _targetRotation is up to
// date.
bool RangedAttackStateBase::TurnTowardsTarget() {
    MovableCharacter& unit = AsMovable(_character);
    const Character* target = unit.TargetCharacter.Get();
    if (target == nullptr || target->IsDead) {
        _stateController->SetState<IdleState>();
        return false;
    }
    if (unit.Rigidbody == nullptr) return false;
    const float rotateSpeed = unit.UnitData != nullptr ? unit.UnitData->RotateSpeed : 0.0f;
    // The turn is limited per physics step, hence the fixed step time; a unit without a catalogue
    // record has a turn speed of 0.
    _targetRotation = TurnTowards(*unit.Rigidbody, target->Object().Position(),
                                  rotateSpeed * RANGED_ROTATE_SPEED_SCALE * engine::Time::FIXED_DELTA_TIME);
    return true;
}

// Compares with the rotation stored by TurnTowardsTarget, which therefore has to run first in the
// same step.
bool RangedAttackStateBase::IsAimOff() const {
    const MovableCharacter& unit = AsMovable(_character);
    const float rotation = unit.Rigidbody != nullptr ? unit.Rigidbody->Rotation() : unit.Object().Rotation();
    return !IsRotationFinished(rotation, _targetRotation);
}

// Everything is checked and read again at firing time, as the shooter or target may have died
// during the delay. If the unit has picked a new target by then, the extra goes to that one.
void RangedAttackStateBase::ShootPlainAtTarget(RangeCharacter& shooter, engine::GameObject* muzzle) {
    Character* target = shooter.TargetCharacter.Get();
    if (shooter.IsDead || target == nullptr || target->IsDead) return;
    Projectile* projectile = shooter.SpawnProjectile(true);
    if (projectile == nullptr) return;
    HandOverPlainShot(*projectile);
    projectile->Shoot(&shooter, muzzle != nullptr ? muzzle : &shooter.Object(), &target->Object(),
                      shooter.AttackPower);
}

// The cast gives null for a character of another kind; OnHit then does nothing, while turning and
// retargeting still work.
RangedAttackState::RangedAttackState(StateController* stateController, Character* character)
    : RangedAttackStateBase(stateController, character),
      _rangeCharacter(dynamic_cast<RangeCharacter*>(character)) {}

void RangedAttackState::Enter() {
    RangedAttackStateBase::Enter();
    _projectileSpawnTransform =
        _rangeCharacter != nullptr ? _rangeCharacter->ProjectileSpawnTransform : nullptr;
}

void RangedAttackState::OnHit() {
    // Tested before the target search, so that a dead unit is not sent to idle from here.
    if (_rangeCharacter == nullptr || _rangeCharacter->IsDead) return;
    Character* target = LivingTargetOrIdle();
    if (target == nullptr) return;
    RangeCharacter& unit = *_rangeCharacter;
    engine::GameObject* muzzle =
        _projectileSpawnTransform != nullptr ? _projectileSpawnTransform : &unit.Object();
    if (Projectile* projectile = unit.SpawnProjectile(true)) {
        RollRicochet(unit, *projectile);
        unit.HandOverTimeBomb(*projectile);
        // Aimed at the target itself rather than along the weapon's axis, as the unit's own timed
        // shots are.
        projectile->Shoot(&unit, muzzle, &target->Object(), unit.AttackPower);
    }
    if (!unit.IsHome) return;
    const int count = RollMultishot(unit);
    for (int i = 1; i <= count; ++i) {
        // The muzzle is kept as a plain pointer, so it must exist until the last extra fires; with
        // a count of 2 that is 0.2 seconds later.
        pendingExtras.Schedule(unit, RangeCharacter::MULTISHOT_DELAY * i,
                               [this, muzzle] { ShootPlainAtTarget(*_rangeCharacter, muzzle); });
    }
}

void RangedAttackState::FixedUpdate() {
    // Stops here on false, since the state may already have been switched and must not be switched
    // a second time.
    if (!TurnTowardsTarget()) return;
    if (IsAimOff()) _stateController->SetState<IdleState>();
}

// Extras are called off here rather than in Exit, so going idle right after a shot does not cut
// its multishot short.
void RangedAttackState::ResetState() {
    pendingExtras.Cancel(AsMovable(_character));
}

}  // namespace game
