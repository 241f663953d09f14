/*
 * Three states take a unit from standing to striking. IdleState finds an enemy and passes it on
 * through the unit's TargetCharacter handle; MoveState pushes towards it and, within reach, hands
 * over to RotateState, which turns until the facing is right and then enters AttackState. A target
 * that is gone or dead sends either of the last two back to idle, where the search starts again.
 * Steering runs in the physics step.
 */
#include "units/movement_states.h"

#include <cmath>

#include "economy/catalogue_records.h"
#include "economy/game_utilities.h"
#include "engine/game_object.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time.h"
#include "units/character_spawner.h"
#include "units/movable_character.h"
#include "units/state_controller.h"
#include "units/turn_towards.h"
#include "units/unit_helpers.h"
#include "units/util_targeting.h"

namespace game {

namespace {

// Turning speeds in the catalogue are in these units per second.
constexpr float ROTATE_SPEED_SCALE = 300.0f;
constexpr float MIN_DISTANCE = 1e-5f;

// The cast is unchecked: only units derived from MovableCharacter may be given these states.
MovableCharacter& Movable(Character* character) {
    return static_cast<MovableCharacter&>(*character);
}

Character* ClosestEnemy(const Character& character, float radius) {
    if (character.SpawnController == nullptr) return nullptr;
    return Util::GetClosestCharacterInRadius(
        character.Object().Position(), character.SpawnController->GetOppositeCharacters(character.IsHome),
        radius);
}

// A dungeon mob joins the fight only once it is fully in view, so the player never loses to an enemy
// off screen.
bool DungeonEnemyMayAttack(Character& character) {
    if (!character.IsDungeonEnemy) return true;
    if (!GameUtilities::IsDungeonEnemyInsideCamera(character.Object().Position(), BodyRadius(character),
                                                   character.CameraController)) {
        return false;
    }
    // Passing the check also moves the mob and its children to this layer, so the call is more
    // than a query.
    SetLayerAllChildren(&character.Object(), engine::PhysicsLayer::AWAY_UNITS);
    return true;
}

// How far a unit of the kind may turn in one physics step, in degrees.
float RotationLimitPerStep(const Character& character) {
    const float rotateSpeed = character.UnitData != nullptr ? character.UnitData->RotateSpeed : 0.0f;
    return rotateSpeed * ROTATE_SPEED_SCALE * engine::Time::FIXED_DELTA_TIME;
}

}  // namespace

void IdleState::Search() {
    Character* enemy = ClosestEnemy(*_character, SEARCH_RADIUS);
    if (enemy == nullptr) return;
    // Set before the state change: MoveState falls straight back to idle when the handle is empty.
    Movable(_character).TargetCharacter = enemy;
    _stateController->SetState<MoveState>();
}

void MoveState::Tick() {
    // When nothing is found the handle empties, and the next physics step returns to idle with its
    // own SEARCH_RADIUS.
    Movable(_character).TargetCharacter = ClosestEnemy(*_character, _character->AttackDistance);
}

void MoveState::FixedUpdate() {
    MovableCharacter& unit = Movable(_character);
    Character* target = unit.TargetCharacter.Get();
    if (target == nullptr || target->IsDead) {
        _stateController->SetState<IdleState>();
        return;
    }
    const engine::Vec2 position = unit.Object().Position();
    const engine::Vec2 toTarget = target->Object().Position() - position;
    const float distance = toTarget.Length();
    const engine::Vec2 dir = distance > MIN_DISTANCE ? toTarget * (1.0f / distance) : engine::Vec2{};
    // Reach runs from outline to outline: an AttackDistance of 2 and two radii of 0.5 give 3.
    if (distance < unit.AttackDistance + BodyRadius(unit) + BodyRadius(*target) &&
        DungeonEnemyMayAttack(unit)) {
        _stateController->SetState<RotateState>();
    }
    engine::Rigidbody2D* body = unit.Rigidbody;
    if (body == nullptr) return;
    // Only a body slower than MoveSpeed is pushed, so a faster one is not braked. A MoveSpeed of 9
    // gives a force of 3.
    if (unit.MoveSpeed > body->Velocity().Length()) {
        body->AddForce(dir * static_cast<float>(std::sqrt(unit.MoveSpeed)));
    }
    TurnTowards(*body, target->Object().Position(), RotationLimitPerStep(unit));
}

void RotateState::FixedUpdate() {
    MovableCharacter& unit = Movable(_character);
    Character* target = unit.TargetCharacter.Get();
    if (target != nullptr && unit.Rigidbody != nullptr) {
        _targetRotation =
            TurnTowards(*unit.Rigidbody, target->Object().Position(), RotationLimitPerStep(unit));
    }
    if (target == nullptr || target->IsDead) {
        _stateController->SetState<IdleState>();
        return;
    }
    const float rotation = unit.Rigidbody != nullptr ? unit.Rigidbody->Rotation() : unit.Object().Rotation();
    if (!IsRotationFinished(rotation, _targetRotation)) return;
    // A mob not yet in view stays in this state and asks again next step.
    if (!DungeonEnemyMayAttack(unit)) return;
    _stateController->SetState<AttackState>();
}

}  // namespace game
