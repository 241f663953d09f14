#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/physics/contact_handlers.h"
#include "units/movable_character.h"
#include "units/state.h"

namespace game {

// Relays the touches of an axe's trigger to whoever wields it.
class AxeCollider : public engine::Component, public engine::ITriggerHandler {
public:
    engine::Event<engine::Collider2D&> OnAxeTriggerEnter;
    engine::Event<engine::Collider2D&> OnAxeTriggerExit;

    void OnTriggerEnter2D(engine::Collider2D& other) override { OnAxeTriggerEnter.Raise(other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { OnAxeTriggerExit.Raise(other); }
};

// A unit that flies on its launch and cuts whatever enemy its axe touches. Its body is kinematic so that
// bounces never slow it.
class AxeCharacter : public MovableCharacter {
public:
    game::AxeCollider* AxeCollider = nullptr;

    void InitializeCharacter(bool isHome, bool fromPool) override;
    // A kinematic body meets no wall, so the axe turns back at the arena's edges itself; without it an
    // axe would fly off the field and its level could never be cleared.
    void FixedUpdate() override;
};

// The living enemy of `self` whose shape `other` is, or null.
Character* EnemyOf(const Character& self, engine::Collider2D& other);

// The axe unit's only behaviour: cut every enemy entering the axe's trigger.
class AxeIdleState : public State {
public:
    AxeIdleState(StateController* stateController, Character* character);

    void Enter() override;
    void Tick() override {}
    void Exit() override;

private:
    AxeCharacter* _axeCharacter;
    engine::Subscription axeSubscription;
};

}  // namespace game
