#pragma once

#include "engine/game_object.h"
#include "engine/tween.h"

namespace game {

// The loading indicator the online popups show while an answer is out: a full turn every
// LOADING_SPIN_DURATION, repeating, on real time so a paused battle does not stop it.
class LoadingSpin {
public:
    static constexpr double LOADING_SPIN_DURATION = 0.3;

    // Shows the indicator and starts its turn from the top; nothing without an indicator.
    void Show(engine::GameObject* indicator);
    // Stops it, turns it back upright and hides it.
    void Hide(engine::GameObject* indicator);
    // Stops the turn and leaves the indicator as it is (its popup is going).
    void Kill() { spin_.Kill(); }
    bool IsActive() const { return spin_.IsActive(); }

private:
    engine::TweenHandle spin_;
};

}  // namespace game
