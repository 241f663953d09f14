/*
 * Runs a contact fighter's attack from two sources: animation beats deal the blows and choose the
 * next target, while the physics step keeps the unit pressing forward and turning. Enter and Exit
 * bracket the beat subscriptions, so blows land only while this state is current. The helpers at
 * the top hold no state of their own and also serve other unit states.
 */
#include "units/melee_attack_state.h"

#include <cmath>

#include "economy/catalogue_records.h"
#include "engine/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time.h"
#include "units/character_spawner.h"
#include "units/melee_character.h"
#include "units/movement_states.h"
#include "units/state_controller.h"
#include "units/turn_towards.h"
#include "units/util_targeting.h"

namespace game {

namespace {
constexpr float MIN_DISTANCE = 1e-5f;
}  // namespace

// The cast is unchecked: the caller must pass a non-null character that really is a
// MovableCharacter.
MovableCharacter& AsMovable(Character* character) {
    return static_cast<MovableCharacter&>(*character);
}

Character* ClosestEnemyWithin(const Character& character, float radius) {
    if (character.SpawnController == nullptr) return nullptr;
    return Util::GetClosestCharacterInRadius(
        character.Object().Position(), character.SpawnController->GetOppositeCharacters(character.IsHome),
        radius);
}

void PushTowards(MovableCharacter& unit, const Character& target) {
    engine::Rigidbody2D* body = unit.Rigidbody;
    if (body == nullptr) return;
    const engine::Vec2 toTarget = target.Object().Position() - unit.Object().Position();
    const float distance = toTarget.Length();
    // Units standing on the same spot give no direction, so the push becomes zero instead of
    // dividing by zero.
    const engine::Vec2 dir = distance > MIN_DISTANCE ? toTarget * (1.0f / distance) : engine::Vec2{};
    // Speed in any direction counts, so a unit already sliding fast sideways gets no push. Passing
    // this test also means MoveSpeed is above zero, which keeps the square root valid: a MoveSpeed
    // of 4 gives a force of 2.
    if (unit.MoveSpeed > body->Velocity().Length()) {
        body->AddForce(dir * static_cast<float>(std::sqrt(unit.MoveSpeed)));
    }
}

MeleeAttackState::MeleeAttackState(StateController* stateController, Character* character)
    : State(stateController, character), _meleeCharacter(dynamic_cast<MeleeCharacter*>(character)) {}

void MeleeAttackState::Enter() {
    MovableCharacter& unit = AsMovable(_character);
    hitSubscription = unit.AttackAnimationHit.Subscribe([this] { OnHit(); });
    completedSubscription = unit.AttackAnimationCompleted.Subscribe([this] { OnCompleted(); });
}

void MeleeAttackState::Exit() {
    hitSubscription.Unsubscribe();
    completedSubscription.Unsubscribe();
}

void MeleeAttackState::OnHit() {
    MovableCharacter& unit = AsMovable(_character);
    Character* target = unit.TargetCharacter.Get();
    if (target == nullptr || target->IsDead) return;
    // Knockback is rolled before the damage, while the target is still alive; a mobile unit that
    // dies turns kinematic and has its velocity cleared.
    RollKnockback(unit, target, unit.Object().Position());
    unit.DealDamage(target);
    if (unit.IsHome && _meleeCharacter != nullptr && _meleeCharacter->IsSplashDamageEnabled) {
        SplashAround(unit, MeleeCharacter::SPLASH_RADIUS, _meleeCharacter->SplashDamagePercentage);
    }
}

void MeleeAttackState::OnCompleted() {
    MovableCharacter& unit = AsMovable(_character);
    // The target is chosen afresh after each swing, so a nearer enemy can replace one still in
    // reach. With an AttackDistance of 2 the search goes out to 2.3.
    unit.TargetCharacter = ClosestEnemyWithin(unit, unit.AttackDistance * RETARGET_FACTOR);
    if (!unit.TargetCharacter) _stateController->SetState<IdleState>();
}

void MeleeAttackState::FixedUpdate() {
    MovableCharacter& unit = AsMovable(_character);
    const Character* target = unit.TargetCharacter.Get();
    if (target == nullptr || unit.Rigidbody == nullptr) return;
    PushTowards(unit, *target);
    const bool isMelee = unit.UnitData == nullptr || unit.UnitData->CharacterType == CharacterType::Melee;
    const float speed = isMelee ? MELEE_TURN_SPEED : OTHER_TURN_SPEED;
    // The limit is per physics step: if a step lasts 0.02 seconds, a melee unit may turn 10
    // degrees and another kind 0.8.
    _targetRotation =
        TurnTowards(*unit.Rigidbody, target->Object().Position(), speed * engine::Time::FIXED_DELTA_TIME);
}

}  // namespace game
