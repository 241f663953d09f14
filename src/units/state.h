#pragma once

namespace game {

class Character;
class StateController;

// One behaviour of a unit's state machine. The controller owns its states and drives them: Enter and
// Exit on a switch, Tick twice a second, Update every frame and FixedUpdate every physics step while the
// machine is active.
class State {
public:
    State(StateController* stateController, Character* character)
        : _stateController(stateController), _character(character) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    virtual void Enter() = 0;
    virtual void Tick() = 0;
    virtual void Exit() = 0;
    virtual void Update() {}
    virtual void FixedUpdate() {}
    // Drops whatever the state keeps between uses, when the unit goes back to the pool.
    virtual void ResetState() {}

protected:
    StateController* _stateController;
    Character* _character;
};

// Only a key: every unit kind fills the attack role with a state of its own.
class AttackState {
public:
    AttackState() = delete;
};

}  // namespace game
