#pragma once

#include "units/ranged_attack_state.h"

namespace game {

class WizardCharacter;

// The wizard's attack: an orb at the target on each hit beat with the stun charge, multishot extras on
// both sides, turning towards the target without ever giving up on its aim.
class WizardAttackState : public RangedAttackStateBase {
public:
    WizardAttackState(StateController* stateController, Character* character);

    void Enter() override;
    void FixedUpdate() override { TurnTowardsTarget(); }

protected:
    void OnHit() override;

private:
    engine::GameObject* _projectileSpawnTransform = nullptr;
    WizardCharacter* _wizardCharacter;
    // Extras already cast fly on when the machine stops; only the unit's end calls them off.
    PendingShots extras;
};

}  // namespace game
