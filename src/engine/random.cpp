#include "engine/random.h"

#include <cassert>

namespace engine {
namespace {

std::uint64_t seed = Random::DEFAULT_SEED;

std::mt19937_64& Engine() {
    static std::mt19937_64 generator(Random::DEFAULT_SEED);
    return generator;
}

// [0, 1) with 53 random bits.
double Unit() {
    return static_cast<double>(Engine()() >> 11) * 0x1.0p-53;
}

}  // namespace

void Random::InitState(std::uint64_t newSeed) {
    seed = newSeed;
    Engine().seed(newSeed);
}

std::uint64_t Random::Seed() {
    return seed;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    assert(bound > 0);
    // Rejecting the few lowest raw values makes the modulo exactly uniform.
    std::uint64_t threshold = (0 - bound) % bound;
    std::uint64_t r;
    do {
        r = Engine()();
    } while (r < threshold);
    return r % bound;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // In double so that even a span of the whole float range cannot overflow.
    double lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    double hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    double value = lo + (hi - lo) * static_cast<double>(Value());
    // Rounding can step just past an end; keep the promise of the closed range.
    return static_cast<float>(value < lo ? lo : (value > hi ? hi : value));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both ends reachable.
    return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

bool Random::Chance(float percent) {
    if (percent <= 0.0f) return false;
    if (percent >= 100.0f) return true;
    return Unit() * 100.0 < static_cast<double>(percent);
}

std::mt19937_64& Random::Generator() {
    return Engine();
}

}  // namespace engine
