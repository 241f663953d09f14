#pragma once

#include <vector>

#include "units/ranged_attack_state.h"

namespace game {

class MinigunCharacter;

// The minigun's attack: one shot per hit beat from the next muzzle, along the way that muzzle points,
// turning the gun towards the target in between.
class MinigunAttackState : public RangedAttackStateBase {
public:
    MinigunAttackState(StateController* stateController, Character* character);

    void Enter() override;
    void FixedUpdate() override;

    int ProjectileSpawnIndex() const { return _projectileSpawnIndex; }
    // The sound the last home shot played from the kind's hit sounds; empty when none was drawn.
    const std::string& LastHitAudio() const { return lastHitAudio; }

protected:
    void OnHit() override;

private:
    std::vector<engine::GameObject*> _projectileSpawnTransforms;
    MinigunCharacter* _rangeCharacter;
    int _projectileSpawnIndex = 0;
    std::string lastHitAudio;
};

}  // namespace game
