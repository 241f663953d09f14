#pragma once

#include "units/state.h"

namespace game {

class HealerCharacter;

// The healer at rest: it claims the weakest unclaimed unit of its side (itself included, and a unit at
// full health when all are) and starts healing it at once, from wherever it stands.
class HealerIdleState : public State {
public:
    HealerIdleState(StateController* stateController, Character* character);

    void Enter() override { Search(); }
    void Tick() override { Search(); }
    void Exit() override {}

private:
    void Search();

    HealerCharacter* _healerCharacter;
};

// The healer going to its patient: twice a second it moves its claim to the weakest unclaimed unit, and
// once in reach it heals.
class HealerMoveState : public State {
public:
    HealerMoveState(StateController* stateController, Character* character);

    void Enter() override {}
    void Tick() override;
    void Exit() override {}
    void FixedUpdate() override;

private:
    HealerCharacter* _healerCharacter;
};

}  // namespace game
