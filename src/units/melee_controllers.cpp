/*
 * Fills each melee kind's state machine with states bound to the MovableCharacter on the
 * controller's own object. Where a kind behaves in its own way, the general state is paired with a
 * special one, so shared code can go on asking for the general type. IdleState and PauseState are
 * present for every kind here, because MovableCharacter switches to them on stuns, pauses and
 * level loads.
 */
#include "units/melee_controllers.h"

#include "engine/game_object.h"
#include "units/axe_character.h"
#include "units/blade_character.h"
#include "units/melee_attack_state.h"
#include "units/movement_states.h"
#include "units/shared_states.h"
#include "units/tank_character.h"

namespace game {

namespace {
Character* Unit(StateController& controller) {
    return controller.Object().GetComponent<MovableCharacter>();
}
}  // namespace

void MeleeStateController::CreateStates() {
    Character* character = Unit(*this);
    AddState<IdleState>(character);
    AddState<MoveState>(character);
    AddState<AttackState, MeleeAttackState>(character);
    AddState<RotateState>(character);
    AddState<PauseState>(character);
    AddState<DieState>(character);
}

void TankStateController::CreateStates() {
    Character* character = Unit(*this);
    AddState<IdleState>(character);
    AddState<MoveState, TankMoveState>(character);
    AddState<AttackState, TankAttackState>(character);
    AddState<PauseState>(character);
    AddState<DieState>(character);
}

// No AttackState is registered for this kind, so code driving it must not ask for one.
void BladeStateController::CreateStates() {
    Character* character = Unit(*this);
    AddState<IdleState, BladeIdleState>(character);
    AddState<MoveState, BladeMoveState>(character);
    AddState<PauseState>(character);
    AddState<DieState>(character);
}

// Has neither a MoveState nor an AttackState.
void AxeStateController::CreateStates() {
    Character* character = Unit(*this);
    AddState<IdleState, AxeIdleState>(character);
    AddState<PauseState>(character);
    AddState<DieState>(character);
}

}  // namespace game
