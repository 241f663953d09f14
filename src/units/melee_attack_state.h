#pragma once

#include "engine/event.h"
#include "units/state.h"

namespace game {

class MeleeCharacter;
class MovableCharacter;

// The warrior's attack: a blow on each hit beat of the attack animation, pushing into the target and
// facing it in between.
class MeleeAttackState : public State {
public:
    // Turning limits in degrees per second: melee kinds swing round fast, others barely turn.
    static constexpr float MELEE_TURN_SPEED = 500.0f;
    static constexpr float OTHER_TURN_SPEED = 40.0f;
    // The target may drift a little beyond reach before the unit lets it go.
    static constexpr float RETARGET_FACTOR = 1.15f;

    MeleeAttackState(StateController* stateController, Character* character);

    void Enter() override;
    void Tick() override {}
    void Exit() override;
    void FixedUpdate() override;

    float TargetRotation() const { return _targetRotation; }

private:
    void OnHit();
    void OnCompleted();

    float _targetRotation = 0.0f;
    MeleeCharacter* _meleeCharacter;
    engine::Subscription hitSubscription;
    engine::Subscription completedSubscription;
};

// Shared by the melee states: the unit of a state, the nearest living enemy within a radius, and the push
// towards a target at most up to the move speed.
MovableCharacter& AsMovable(Character* character);
Character* ClosestEnemyWithin(const Character& character, float radius);
void PushTowards(MovableCharacter& unit, const Character& target);

}  // namespace game
