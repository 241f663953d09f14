#pragma once

#include "engine/event.h"
#include "units/range_character.h"
#include "units/state.h"

namespace engine {
class GameObject;
}

namespace game {

class Character;
class MovableCharacter;

// What the ranged attack states share: they act on the beats of the unit's attack animation, and when a
// pass of it ends they keep the nearest enemy within a little beyond reach, or go idle.
class RangedAttackStateBase : public State {
public:
    // The target may drift a little beyond reach before the unit lets it go.
    static constexpr float RETARGET_FACTOR = 1.15f;

    using State::State;

    void Enter() override;
    void Tick() override {}
    void Exit() override;

    float TargetRotation() const { return _targetRotation; }

protected:
    virtual void OnHit() = 0;
    virtual void OnCompleted();
    // The living target, after replacing a dead or missing one by the nearest enemy within the enlarged
    // reach; null (and the unit sent idle) when there is none.
    Character* LivingTargetOrIdle();
    // Turns the unit towards its target at the kind's turning speed. A missing or dead target sends the
    // unit idle instead: without a clip's beats nothing else would let it go. False when it did not turn.
    bool TurnTowardsTarget();
    bool IsAimOff() const;
    // A shot from `muzzle` at the target's position now, without charges; nothing when the unit died or
    // lost its target meanwhile.
    void ShootPlainAtTarget(RangeCharacter& shooter, engine::GameObject* muzzle);

    float _targetRotation = 0.0f;

private:
    engine::Subscription hitSubscription;
    engine::Subscription completedSubscription;
};

// The archer's attack: a shot at the target on each hit beat, with multishot extras for the home side;
// it gives up when its aim is more than a few degrees off.
class RangedAttackState : public RangedAttackStateBase {
public:
    RangedAttackState(StateController* stateController, Character* character);

    void Enter() override;
    void FixedUpdate() override;
    void ResetState() override;

    std::size_t PendingExtraShots() const { return pendingExtras.Count(); }

protected:
    void OnHit() override;

private:
    engine::GameObject* _projectileSpawnTransform = nullptr;
    PendingShots pendingExtras;
    RangeCharacter* _rangeCharacter;
};

// Turning speeds in the catalogue are in these units per second.
inline constexpr float RANGED_ROTATE_SPEED_SCALE = 300.0f;

}  // namespace game
