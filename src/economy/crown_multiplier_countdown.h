#pragma once

#include <optional>

namespace game {

// The crown boost's remaining time, counted down frame by frame. The player record keeps the boost in
// whole seconds; this keeps the fraction between frames so short frames still add up.
class CrownMultiplierCountdown {
public:
    // The longest boost the record may hold.
    static constexpr float MAX_SECONDS = 3600.0f;

    // Starts again from the record's time. A negative time leaves the countdown stopped.
    void Reload(int storedSeconds) { crownMultiplierRemainingTime = static_cast<float>(storedSeconds); }

    // One frame of `deltaSeconds`: the whole seconds to store in the record, clamped to
    // [0, MAX_SECONDS], or nothing once the countdown has stopped. The frame in which the time falls
    // below 0 still answers 0, so the record ends at 0; every later frame answers nothing.
    std::optional<int> Tick(float deltaSeconds);

    bool IsRunning() const { return crownMultiplierRemainingTime >= 0.0f; }
    float RemainingTime() const { return crownMultiplierRemainingTime; }

private:
    float crownMultiplierRemainingTime = -1.0f;
};

}  // namespace game
