/*
 * Two states that unit kinds share: one freezes the body and later restores its motion, the other
 * times how long a dead unit stays.
 */
#include "units/shared_states.h"

#include "engine/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time.h"
#include "units/state_controller.h"

namespace game {

engine::Rigidbody2D* PauseState::Body() const {
    // The controller lives on the unit's object, next to its body.
    return _stateController ? _stateController->Object().GetComponent<engine::Rigidbody2D>() : nullptr;
}

void PauseState::Enter() {
    engine::Rigidbody2D* body = Body();
    if (!body) return;
    // Re-entering a pause keeps the motion: SetState runs Exit first, which restores it before it
    // is saved again.
    _velocity = body->Velocity();
    _angularVelocity = body->AngularVelocity();
    body->SetVelocity({});
    body->SetAngularVelocity(0.0f);
}

void PauseState::Exit() {
    engine::Rigidbody2D* body = Body();
    if (!body) return;
    body->SetVelocity(_velocity);
    body->SetAngularVelocity(_angularVelocity);
}

void DieState::Enter() {
    _enterTime = engine::Time::GameTime();
}

void DieState::Tick() {
    // Checked only on ticks, half a second apart, so the flag can rise up to about a tick after
    // the delay.
    if (engine::Time::GameTime() - _enterTime >= DESPAWN_DELAY) _isDespawned = true;
}

}  // namespace game
