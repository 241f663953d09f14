#include "units/state_controller.h"

#include <cassert>

#include "engine/log.h"
#include "engine/time.h"

namespace game {

void StateController::Update() {
    if (!_isActive) return;
    if (_currentState) _currentState->Update();
    // Ticks keep counting without a state, so the first state's first tick is not late.
    _timeElapsed += engine::Time::DeltaTime();
    if (_timeElapsed >= _tickTime) {
        // One tick at most: a long frame must not fire a burst of retargeting.
        _timeElapsed -= _tickTime;
        if (_currentState) _currentState->Tick();
    }
}

void StateController::FixedUpdate() {
    if (!_isActive) return;
    if (_currentState) _currentState->FixedUpdate();
}

void StateController::Activate() {
    _isActive = true;
}

void StateController::Deactivate() {
    _isActive = false;
    for (auto& [key, state] : States) state->ResetState();
}

void StateController::SetState(std::type_index key) {
    const auto it = States.find(key);
    assert(it != States.end() && "state key not registered by this controller");
    if (it == States.end()) {
        engine::Log::Error("StateController: no state registered under {}", key.name());
        return;
    }
    if (_currentState) _currentState->Exit();
    _currentState = it->second.get();
    StateSerialized = keyNames[key];
    _currentState->Enter();
}

}  // namespace game
