#pragma once

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "units/state.h"

namespace game {

class TowerCharacter;

// The tower waiting: it looks for the nearest enemy in reach when it enters the state and again on every
// tick, and turns to it when there is one. A tower cannot walk up to anyone, so without the repeated
// search one that found nobody on entry would wait for ever.
class TowerIdleState : public State {
public:
    using State::State;

    void Enter() override { Search(); }
    void Tick() override { Search(); }
    void Exit() override {}

private:
    void Search();
};

// The turret swinging round to its target; once it faces it, the tower attacks.
class TowerRotateState : public State {
public:
    // Turret speeds in degrees per second: a melee-typed tower swings fast, others by their move speed.
    static constexpr float MELEE_TURN_SPEED = 500.0f;
    static constexpr float SPEED_SCALE = 300.0f;

    using State::State;

    void Enter() override;
    void Tick() override {}
    void Exit() override {}
    void FixedUpdate() override;

    float TargetRotation() const { return _targetRotation; }

private:
    float _targetRotation = 0.0f;
    TowerCharacter* _towerCharacter = nullptr;
};

// The tower firing on each hit beat; the turret tracks the target slowly and the tower gives up when the
// target gets more than a few degrees away from its aim or out of reach.
class TowerAttackState : public State {
public:
    static constexpr float TRACK_SPEED = 40.0f;

    using State::State;

    void Enter() override;
    void Tick() override {}
    void Exit() override;
    void FixedUpdate() override;

    float TargetRotation() const { return _targetRotation; }

private:
    void OnHit();
    void OnCompleted();

    engine::GameObject* _projectileSpawnTransform = nullptr;
    float _targetRotation = 0.0f;
    TowerCharacter* _towerCharacter = nullptr;
    engine::Subscription hitSubscription;
    engine::Subscription completedSubscription;
};

// Turns the tower's turret towards `target` by at most `maxDegrees`; returns the wanted rotation.
float TurnTurretTowards(TowerCharacter& tower, engine::Vec2 target, float maxDegrees);

}  // namespace game
