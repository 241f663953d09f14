#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace game {

// Steps the 2D physics by hand, in fixed steps of engine::Time::FIXED_DELTA_TIME, as many per frame as
// the frame time times the game speed holds, so a faster game also runs its physics faster. No cap on
// steps per frame: at speed 6 a frame of 1/60 s runs five steps.
class PhysicsController : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    float GameSpeed() const { return gameSpeed; }
    // Game time not simulated yet, below one step.
    double Timer() const { return timer; }

private:
    float gameSpeed = 1.0f;
    // Double, so many frames of 1/60 s add up to exactly the steps they are worth.
    double timer = 0.0;
    engine::Subscription gameSpeedChanged;
};

}  // namespace game
