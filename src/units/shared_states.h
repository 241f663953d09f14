#pragma once

#include "engine/math.h"
#include "units/state.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

// Holds the unit still while a stun or a game pause lasts, and gives the body its motion back after.
class PauseState : public State {
public:
    using State::State;

    void Enter() override;
    void Tick() override {}
    void Exit() override;

private:
    engine::Rigidbody2D* Body() const;

    engine::Vec2 _velocity{};
    float _angularVelocity = 0.0f;
};

// The role of a dead unit: marks it despawned a second after entry.
class DieState : public State {
public:
    static constexpr double DESPAWN_DELAY = 1.0;

    using State::State;

    void Enter() override;
    void Tick() override;
    void Exit() override {}
    void ResetState() override { _isDespawned = false; }

    bool IsDespawned() const { return _isDespawned; }

private:
    double _enterTime = 0.0;
    bool _isDespawned = false;
};

}  // namespace game
