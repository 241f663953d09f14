#pragma once

#include <vector>

#include "engine/event.h"
#include "engine/life.h"
#include "shell/big_number.h"
#include "units/melee_character.h"
#include "units/state.h"

namespace game {

// A warrior that pays instead of hurting: every enemy touching its trigger area on a hit beat yields the
// tank's attack power in crowns and gold.
class TankCharacter : public MeleeCharacter {
public:
    // The run adds the amount to its crowns and gold.
    static inline engine::Event<BigNumber> TankHitDamage;

    // The enemies inside the tank's trigger area right now.
    std::vector<engine::Handle<Character>> CollidingCharacters;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

// Goes after the target until it is within reach of the tank's centre, then attacks.
class TankMoveState : public State {
public:
    using State::State;

    void Enter() override {}
    void Tick() override;
    void Exit() override {}
    void FixedUpdate() override;
};

// On each hit beat every touching enemy reports a zero hit and the tank raises its pay.
class TankAttackState : public State {
public:
    static constexpr float RETARGET_FACTOR = 1.15f;

    TankAttackState(StateController* stateController, Character* character);

    void Enter() override;
    void Tick() override {}
    void Exit() override;
    void FixedUpdate() override;

private:
    void OnHit();
    void OnCompleted();

    TankCharacter* _tankCharacter;
    engine::Subscription hitSubscription;
    engine::Subscription completedSubscription;
};

}  // namespace game
