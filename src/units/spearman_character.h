#pragma once

#include "units/wizard_character.h"

namespace game {

// A spear thrower: it shoots on the archer's timer and the beats of its attack state, and carries the
// wizard's poison and stun charges (its piercing spears do not use them).
class SpearmanCharacter : public RangeCharacter, public PoisonStunCharges {
public:
    using PoisonStunCharges::PoisonPercentage;
    using PoisonStunCharges::StunDuration;

    void InitializeCharacter(bool isHome, bool fromPool) override;
    void Update() override;
};

}  // namespace game
