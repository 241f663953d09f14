#pragma once

#include "engine/event.h"
#include "units/state.h"

namespace game {

class HealerCharacter;

// The healer at work: it heals its claimed unit continuously, at AttackPower × AttackSpeed health per
// second at any distance, gives the side its team heal on the ticks, leaves a unit that was already full
// as soon as another is hurt, and lets go of a healed or dead one when a pass of its animation ends.
class HealState : public State {
public:
    HealState(StateController* stateController, Character* character);

    void Enter() override;
    void Tick() override;
    void Exit() override;
    void FixedUpdate() override;

    bool IsTargetFullAtEnter() const { return _isTargetCharacterFullHPatEnter; }

private:
    void OnCompleted();
    void ReleaseAndIdle();

    HealerCharacter* _healerCharacter;
    bool _isTargetCharacterFullHPatEnter = false;
    engine::Subscription completedSubscription;
};

}  // namespace game
