#pragma once

#include "units/movable_character.h"

namespace game {

// A contact fighter without a weapon: the faster it travels, the harder it hits.
class UnarmedCharacter : public MovableCharacter {
public:
    void Update() override;
    void OnWeaponSpinnerHit(Character* targetCharacter) override;
    void DealDamage(Character* enemyCharacter) override;

    virtual void ApplyAttack(Character* targetCharacter);

    float Speed() const { return _velocity; }

private:
    // Measured in the last frame; a hit stops the unit, so a second contact right after deals nothing.
    float _velocity = 0.0f;
};

}  // namespace game
