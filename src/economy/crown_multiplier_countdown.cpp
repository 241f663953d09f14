#include "economy/crown_multiplier_countdown.h"

#include <algorithm>

namespace game {

std::optional<int> CrownMultiplierCountdown::Tick(float deltaSeconds) {
    // Also false for NaN, so a broken time stops instead of writing garbage.
    if (!(crownMultiplierRemainingTime >= 0.0f)) return std::nullopt;
    crownMultiplierRemainingTime -= deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
    return static_cast<int>(std::clamp(crownMultiplierRemainingTime, 0.0f, MAX_SECONDS));
}

}  // namespace game
