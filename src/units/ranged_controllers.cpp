/*
 * Fills the state machines of the ranged units: each controller registers, under shared role keys
 * such as IdleState, the state objects that play those roles for its kind. States switch by key
 * alone, so a kind changes its behaviour by putting its own class under a key.
 */
#include "units/ranged_controllers.h"

#include "engine/game_object.h"
#include "units/heal_state.h"
#include "units/healer_states.h"
#include "units/minigun_attack_state.h"
#include "units/movable_character.h"
#include "units/movement_states.h"
#include "units/ranged_attack_state.h"
#include "units/shared_states.h"
#include "units/spearman_attack_state.h"
#include "units/tower_states.h"
#include "units/wizard_attack_state.h"

namespace game {

namespace {

// Looked up once, while Awake builds the states, and every state keeps the pointer it is given.
// The unit must therefore be on the object before its controller is added.
Character* Unit(StateController& controller) {
    return controller.Object().GetComponent<MovableCharacter>();
}

// The roles every shooter that walks shares; only the attack differs.
template <class Attack>
void AddShooterStates(StateController& controller) {
    Character* character = Unit(controller);
    controller.AddState<IdleState>(character);
    controller.AddState<MoveState>(character);
    // AttackState is only the key and cannot be constructed; SetState<AttackState>() enters the
    // Attack object stored under it.
    controller.AddState<AttackState, Attack>(character);
    controller.AddState<RotateState>(character);
    controller.AddState<PauseState>(character);
    controller.AddState<DieState>(character);
}

}  // namespace

void RangedStateController::CreateStates() {
    AddShooterStates<RangedAttackState>(*this);
}

void MinigunStateController::CreateStates() {
    AddShooterStates<MinigunAttackState>(*this);
}

void SpearmanStateController::CreateStates() {
    AddShooterStates<SpearmanAttackState>(*this);
}

void WizardStateController::CreateStates() {
    AddShooterStates<WizardAttackState>(*this);
}

// Idle and move are the healer's own here, which AddShooterStates would fill with the plain ones.
void HealerStateController::CreateStates() {
    Character* character = Unit(*this);
    AddState<IdleState, HealerIdleState>(character);
    AddState<MoveState, HealerMoveState>(character);
    AddState<AttackState, HealState>(character);
    AddState<RotateState>(character);
    AddState<PauseState>(character);
    AddState<DieState>(character);
}

// No MoveState is registered, so a switch to it trips the assert in SetState or, with asserts
// compiled out, logs an error and keeps the current state.
void TowerStateController::CreateStates() {
    Character* character = Unit(*this);
    AddState<IdleState, TowerIdleState>(character);
    AddState<AttackState, TowerAttackState>(character);
    AddState<RotateState, TowerRotateState>(character);
    AddState<PauseState>(character);
    AddState<DieState>(character);
}

}  // namespace game
