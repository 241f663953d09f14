#pragma once

#include "units/ranged_attack_state.h"

namespace game {

class SpearmanCharacter;

// The spearman's attack: a spear at the target on each hit beat, multishot extras for the home side,
// turning towards the target without ever giving up on its aim.
class SpearmanAttackState : public RangedAttackStateBase {
public:
    SpearmanAttackState(StateController* stateController, Character* character);

    void Enter() override;
    void FixedUpdate() override { TurnTowardsTarget(); }
    void ResetState() override;

    std::size_t PendingExtraShots() const { return pendingExtras.Count(); }

protected:
    void OnHit() override;

private:
    engine::GameObject* _projectileSpawnTransform = nullptr;
    PendingShots pendingExtras;
    SpearmanCharacter* _spearmanCharacter;
};

}  // namespace game
