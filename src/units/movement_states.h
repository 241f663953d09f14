#pragma once

#include "units/state.h"

namespace game {

class MovableCharacter;

// Looks for the nearest enemy every frame until it finds one, then goes after it.
class IdleState : public State {
public:
    // Enemies farther than this are not worth going after.
    static constexpr float SEARCH_RADIUS = 300.0f;

    using State::State;

    void Enter() override { Search(); }
    void Tick() override {}
    void Exit() override {}
    void Update() override { Search(); }

private:
    void Search();
};

// Pushes towards the target and turns to face it; within reach it starts turning to attack.
class MoveState : public State {
public:
    using State::State;

    void Enter() override {}
    // Targeting is too costly for every step, so it is refreshed on the tick.
    void Tick() override;
    void Exit() override {}
    void FixedUpdate() override;
};

// Turns to face the target and attacks once it does.
class RotateState : public State {
public:
    using State::State;

    void Enter() override {}
    void Tick() override {}
    void Exit() override {}
    void FixedUpdate() override;

    float TargetRotation() const { return _targetRotation; }

private:
    float _targetRotation = 0.0f;
};

}  // namespace game
