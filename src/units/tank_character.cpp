/*
 * A tank hits by contact: trigger callbacks list the enemies touching it, and each hit beat of the
 * attack animation goes through that list, whoever the target is. The target only steers. The move
 * state pushes towards it until it is in reach, and the attack state goes on pushing until a
 * finished pass finds nobody near.
 */
#include "units/tank_character.h"

#include <algorithm>

#include "economy/catalogue_records.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "units/melee_attack_state.h"
#include "units/movement_states.h"
#include "units/state_controller.h"
#include "units/unit_helpers.h"

namespace game {

void TankCharacter::OnTriggerEnter2D(engine::Collider2D& other) {
    MeleeCharacter::OnTriggerEnter2D(other);
    Character* character = other.Object().GetComponent<Character>();
    if (character == nullptr || character->IsHome == IsHome) return;
    const engine::Handle<Character> handle(character);
    // Listed once however often the trigger fires, so one beat does not hit the same enemy twice.
    if (std::find(CollidingCharacters.begin(), CollidingCharacters.end(), handle) ==
        CollidingCharacters.end()) {
        CollidingCharacters.push_back(handle);
    }
}

void TankCharacter::OnTriggerExit2D(engine::Collider2D& other) {
    MeleeCharacter::OnTriggerExit2D(other);
    Character* character = other.Object().GetComponent<Character>();
    if (character == nullptr || character->IsHome == IsHome) return;
    std::erase(CollidingCharacters, engine::Handle<Character>(character));
}

// A tick that finds nobody clears the target, and the next FixedUpdate sends the tank idle.
void TankMoveState::Tick() {
    AsMovable(_character).TargetCharacter = ClosestEnemyWithin(*_character, _character->AttackDistance);
}

void TankMoveState::FixedUpdate() {
    MovableCharacter& unit = AsMovable(_character);
    const Character* target = unit.TargetCharacter.Get();
    if (target == nullptr || target->IsDead) {
        _stateController->SetState<IdleState>();
        // SetState returns here after switching; going on would dereference a null target.
        return;
    }
    // The tank hits with its whole body, so its own radius is not part of the reach.
    const float distance = (target->Object().Position() - unit.Object().Position()).Length();
    // With an AttackDistance of 2 and a target radius of 0.5, the tank attacks at 2.4 but still
    // pushes at exactly 2.5.
    if (distance < unit.AttackDistance + BodyRadius(*target)) {
        _stateController->SetState<AttackState>();
        return;
    }
    PushTowards(unit, *target);
}

TankAttackState::TankAttackState(StateController* stateController, Character* character)
    : State(stateController, character), _tankCharacter(dynamic_cast<TankCharacter*>(character)) {}

void TankAttackState::Enter() {
    MovableCharacter& unit = AsMovable(_character);
    hitSubscription = unit.AttackAnimationHit.Subscribe([this] { OnHit(); });
    completedSubscription = unit.AttackAnimationCompleted.Subscribe([this] { OnCompleted(); });
}

// Without this the animation's beats would go on calling OnHit and OnCompleted while another state
// runs.
void TankAttackState::Exit() {
    hitSubscription.Unsubscribe();
    completedSubscription.Unsubscribe();
}

void TankAttackState::OnHit() {
    if (_tankCharacter == nullptr) return;
    // Copied first: a handler may change who touches the tank.
    const std::vector<engine::Handle<Character>> touching = _tankCharacter->CollidingCharacters;
    for (const engine::Handle<Character>& handle : touching) {
        Character* enemy = handle.Get();
        // A handle can outlive its character, so an enemy that is gone is skipped.
        if (enemy == nullptr) continue;
        enemy->TakeDamage(_tankCharacter, BigNumber::Zero());
        // Raised once per enemy, so three touching enemies give three raises on one beat.
        TankCharacter::TankHitDamage.Raise(_tankCharacter->AttackPower);
    }
}

void TankAttackState::OnCompleted() {
    MovableCharacter& unit = AsMovable(_character);
    unit.TargetCharacter = ClosestEnemyWithin(unit, unit.AttackDistance * RETARGET_FACTOR);
    if (unit.TargetCharacter) return;
    engine::Log::Debug("Cannot find character in 1.2 attack radius setting to IdleState");
    // This runs Exit, which drops the subscription whose callback is still running, so nothing
    // follows it.
    _stateController->SetState<IdleState>();
}

// A missing target only stops the push; leaving the state is left to OnCompleted.
void TankAttackState::FixedUpdate() {
    MovableCharacter& unit = AsMovable(_character);
    if (const Character* target = unit.TargetCharacter.Get()) PushTowards(unit, *target);
}

}  // namespace game
