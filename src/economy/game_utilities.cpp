/*
 * Computes prices and growth curves as BigNumber, draws a random integer outside an exclusion
 * list, and tests a circle against the camera's area. The whole-number curves share one rounding
 * helper, applied as the last step so that the base, the power and any multiplier are already
 * included. Nothing here keeps state between calls, though the draw takes its numbers from
 * engine::Random.
 */
#include "economy/game_utilities.h"

#include <algorithm>
#include <cstdint>

#include "engine/log.h"
#include "engine/random.h"
#include "shell/camera_view.h"

namespace game::GameUtilities {
namespace {

constexpr BigNumber THOUSAND(1000);

BigNumber FloorBelowThousand(BigNumber value) {
    // 999.7 becomes 999, while 1000.5 is returned unchanged.
    return value < THOUSAND ? value.Floor() : value;
}

}  // namespace

BigNumber GetPolynomialValue(float baseValue, float growthRate, float exponent, double multiplier) {
    // With base 5, growth 2, exponent 3 and multiplier 1.5 this is (5 + 8) * 1.5 = 19.5, which
    // GetPolynomialValueInt cuts to 19.
    return (BigNumber(baseValue) + BigNumber(growthRate).Pow(exponent)) * BigNumber(multiplier);
}

BigNumber GetPolynomialValueInt(float baseValue, float growthRate, float exponent, double multiplier) {
    return FloorBelowThousand(GetPolynomialValue(baseValue, growthRate, exponent, multiplier));
}

BigNumber GetPolynomial(int level, const PolynomialData& data) {
    BigNumber base;
    switch (data.PolynomialOption) {
        case PolynomialOption::BaseLevel:
            base = BigNumber(data.Base);
            break;
        case PolynomialOption::BaseLevelSumLevel:
            base = BigNumber(data.Base) + BigNumber(level);
            break;
    }
    // The level is scaled before the power is taken, so the exponent acts on GrowthRate too. With
    // Base 10, GrowthRate 2, Exponent 2 and level 3, BaseLevel gives 10 + 36 = 46 and
    // BaseLevelSumLevel gives 49.
    const BigNumber value = base + (BigNumber(data.GrowthRate) * BigNumber(level)).Pow(data.Exponent);
    return data.IsInteger ? FloorBelowThousand(value) : value;
}

BigNumber GetNewUnitUnlockCost(int unitCount) {
    return (BigNumber(NEW_UNIT_BASE_COST) * BigNumber(10).Pow(unitCount)).Round();
}

std::int32_t GetRandomIntNotIncluding(std::int32_t min, std::int32_t max,
                                      std::span<const std::int32_t> numbers) {
    const auto excluded = [numbers](std::int32_t value) {
        return std::find(numbers.begin(), numbers.end(), value) != numbers.end();
    };
    // A range wider than the list always keeps a number; a narrower one is checked before drawing.
    const std::int64_t width = static_cast<std::int64_t>(max) - min;
    // Repeats in the list only make this test more cautious. An empty or reversed range has a
    // width of 0 or less, so it fails here and skips the loop as well.
    bool anyLeft = width > static_cast<std::int64_t>(numbers.size());
    for (std::int64_t value = min; !anyLeft && value < max; ++value) {
        anyLeft = !excluded(static_cast<std::int32_t>(value));
    }
    if (!anyLeft) {
        engine::Log::Warning("GetRandomIntNotIncluding: no number in [{}, {}) is left to draw", min, max);
        return min;
    }
    // Drawing again, rather than moving to a neighbouring number, keeps the remaining numbers
    // equally likely. The check above guarantees that one of them can come up.
    std::int32_t value = engine::Random::Range(min, max);
    while (excluded(value)) value = engine::Random::Range(min, max);
    return value;
}

bool IsDungeonEnemyInsideCamera(engine::Vec2 position, float radius, const CameraView* cameraController) {
    if (cameraController == nullptr) return false;
    const CameraView& camera = *cameraController;
    radius = std::max(radius, 0.0f);  // a negative radius must not widen the area; NaN stays false below
    // The four limits come from three corners, which describes the area only while the view is not
    // rotated.
    return camera.BottomLeftWorldPosition.x < position.x - radius &&
           camera.BottomRightWorldPosition.x > position.x + radius &&
           camera.BottomLeftWorldPosition.y < position.y - radius &&
           camera.TopLeftWorldPosition.y > position.y + radius;
}

}  // namespace game::GameUtilities
