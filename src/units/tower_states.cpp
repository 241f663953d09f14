/*
 * Drives a turret unit through idle, rotate and attack. Idle stores the nearest enemy in reach as
 * the tower's TargetCharacter, which the other two states read. Rotate swings the turret in fixed
 * steps until it faces that target, then attack tracks it more slowly and shoots on the
 * animation's hit events. A lost or dead target leads back to idle, where the search starts again.
 */
#include "units/tower_states.h"

#include "economy/catalogue_records.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "units/melee_attack_state.h"
#include "units/movement_states.h"
#include "units/state_controller.h"
#include "units/tower_character.h"
#include "units/turn_towards.h"

namespace game {

float TurnTurretTowards(TowerCharacter& tower, engine::Vec2 target, float maxDegrees) {
    engine::GameObject& turret = tower.Turret();
    const float wanted = LookRotation(turret.Position(), target);
    turret.SetRotation(RotateTowards(turret.Rotation(), wanted, maxDegrees));
    return wanted;
}

namespace {
TowerCharacter* TowerOf(Character* character) {
    return dynamic_cast<TowerCharacter*>(character);
}

float Reach(const Character& character) {
    return character.UnitData != nullptr ? character.UnitData->AttackDistance : character.AttackDistance;
}
}  // namespace

void TowerIdleState::Search() {
    Character* enemy = ClosestEnemyWithin(*_character, Reach(*_character));
    if (enemy == nullptr) return;
    AsMovable(_character).TargetCharacter = enemy;
    _stateController->SetState<RotateState>();
}

void TowerRotateState::Enter() {
    _towerCharacter = TowerOf(_character);
}

void TowerRotateState::FixedUpdate() {
    if (_towerCharacter == nullptr) return;
    TowerCharacter& tower = *_towerCharacter;
    const Character* target = tower.TargetCharacter.Get();
    if (target != nullptr) {
        const bool isMelee =
            tower.UnitData == nullptr || tower.UnitData->CharacterType == CharacterType::Melee;
        // Degrees per second: a MoveSpeed of 0.5 gives 0.5 * 300 = 150. The missing-UnitData case
        // counts as melee, so the other branch can read UnitData unchecked.
        const float speed = isMelee ? MELEE_TURN_SPEED : tower.UnitData->MoveSpeed * SPEED_SCALE;
        _targetRotation =
            TurnTurretTowards(tower, target->Object().Position(), speed * engine::Time::FIXED_DELTA_TIME);
    }
    if (target == nullptr || target->IsDead) {
        _stateController->SetState<IdleState>();
        return;
    }
    // Compared after this step's turn: with a wanted rotation of 90, a turret at 86 attacks, while
    // one at 84 keeps turning.
    if (IsRotationFinished(tower.Turret().Rotation(), _targetRotation))
        _stateController->SetState<AttackState>();
}

void TowerAttackState::Enter() {
    _towerCharacter = TowerOf(_character);
    if (_towerCharacter == nullptr) return;
    _projectileSpawnTransform = _towerCharacter->Muzzle();
    // The handlers capture this state, so Exit has to drop them. They are subscribed only once
    // _towerCharacter is known to be set, which is why OnHit and OnCompleted use it without a
    // check.
    hitSubscription = _towerCharacter->AttackAnimationHit.Subscribe([this] { OnHit(); });
    completedSubscription = _towerCharacter->AttackAnimationCompleted.Subscribe([this] { OnCompleted(); });
}

void TowerAttackState::Exit() {
    hitSubscription.Unsubscribe();
    completedSubscription.Unsubscribe();
}

void TowerAttackState::OnHit() {
    TowerCharacter& tower = *_towerCharacter;
    Character* target = tower.TargetCharacter.Get();
    if (tower.IsDead || target == nullptr || target->IsDead) return;
    tower.Shoot(target);
}

void TowerAttackState::OnCompleted() {
    TowerCharacter& tower = *_towerCharacter;
    // A tower's reach is exact: it never follows a target beyond it.
    tower.TargetCharacter = ClosestEnemyWithin(tower, tower.AttackDistance);
    if (!tower.TargetCharacter) _stateController->SetState<IdleState>();
}

void TowerAttackState::FixedUpdate() {
    if (_towerCharacter == nullptr) return;
    TowerCharacter& tower = *_towerCharacter;
    const Character* target = tower.TargetCharacter.Get();
    if (target == nullptr || target->IsDead) {
        _stateController->SetState<IdleState>();
        return;
    }
    _targetRotation =
        TurnTurretTowards(tower, target->Object().Position(), TRACK_SPEED * engine::Time::FIXED_DELTA_TIME);
    // OnCompleted may have picked another enemy far off the aim. If one slow step leaves more than
    // 5 degrees, idle takes over and its search leads to the faster swing of the rotate state.
    if (!IsRotationFinished(tower.Turret().Rotation(), _targetRotation))
        _stateController->SetState<IdleState>();
}

}  // namespace game
