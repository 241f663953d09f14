#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "economy/game_utilities_cards.h"
#include "economy/game_utilities_hierarchy.h"
#include "economy/game_utilities_tournament.h"
#include "economy/game_utilities_workshop.h"
#include "economy/polynomial_data.h"
#include "engine/math.h"
#include "shell/big_number.h"

namespace game {
struct CameraView;
}

// The balancing helpers and fixed tables shared by the economy, the progression screens, the units and
// the tournaments. Stateless; this header gathers every part of it.
namespace game::GameUtilities {

// Level thresholds of the 23 battle-pass steps of a tier.
inline constexpr std::array<std::int32_t, 23> BattlePassLevels{10,  20,   30,   40,   50,   60,   70,  80,
                                                               90,  100,  150,  200,  250,  300,  400, 500,
                                                               750, 1000, 1250, 1500, 2000, 2500, 4500};

// Crown factor by tier, entry tier - 1.
inline constexpr std::array<float, 13> TierCrownMultiplier{1.0f, 1.8f, 2.6f, 3.4f,  4.2f,  5.0f, 5.8f,
                                                           6.6f, 7.5f, 8.7f, 10.3f, 12.2f, 14.7f};

// Text and effect colours.
inline constexpr engine::Color RedTextColor{246.0f / 255.0f, 90.0f / 255.0f, 90.0f / 255.0f, 1.0f};
inline constexpr engine::Color PoisonColor{78.0f / 255.0f, 197.0f / 255.0f, 25.0f / 255.0f, 1.0f};
inline constexpr engine::Color PoisonParticleColor{63.0f / 255.0f, 157.0f / 255.0f, 20.0f / 255.0f, 1.0f};
inline constexpr engine::Color WhiteColor{1.0f, 1.0f, 1.0f, 1.0f};

// Gold price of the first unit kind beyond the one every player starts with; each further kind costs ten
// times the last.
inline constexpr std::int32_t NEW_UNIT_BASE_COST = 250;

// (baseValue + growthRate^exponent) * multiplier.
BigNumber GetPolynomialValue(float baseValue, float growthRate, float exponent, double multiplier);
// The same, rounded down to a whole number below 1000 (prices stay whole where digits show).
BigNumber GetPolynomialValueInt(float baseValue, float growthRate, float exponent, double multiplier);
// base + (GrowthRate * level)^Exponent, base being Base, or Base + level with BaseLevelSumLevel (0 for
// an unknown option); rounded down below 1000 when the curve IsInteger.
BigNumber GetPolynomial(int level, const PolynomialData& data);

// 250 * 10^unitCount, rounded half away from zero; unitCount is the number of kinds already owned.
BigNumber GetNewUnitUnlockCost(int unitCount);

// Draws uniformly in [min, max) until the number is not in `numbers`. When every number of the range is
// excluded (or the range is empty) it logs and returns min instead of drawing for ever.
std::int32_t GetRandomIntNotIncluding(std::int32_t min, std::int32_t max,
                                      std::span<const std::int32_t> numbers);

// True when the circle lies strictly inside the camera's playable area; false without a camera.
bool IsDungeonEnemyInsideCamera(engine::Vec2 position, float radius, const CameraView* cameraController);

}  // namespace game::GameUtilities
