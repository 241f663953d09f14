#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

namespace engine {

// The game's one random generator. Seeded once at launch (from the clock, or from --seed) so a run can
// be repeated. The mapping from raw numbers to ranges is our own rather than the standard
// distributions', whose output differs between standard libraries: a seed means the same run anywhere.
// Main thread only.
class Random {
public:
    static constexpr std::uint64_t DEFAULT_SEED = 5489;

    static void InitState(std::uint64_t seed);
    static std::uint64_t Seed();

    // [min, max); min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max]; either order works.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1].
    static float Value();
    // True with percent/100 probability: never at 0 or below, always at 100 or above.
    static bool Chance(float percent);

    template <class It>
    static void Shuffle(It first, It last) {
        auto count = std::distance(first, last);
        for (auto i = count - 1; i > 0; --i) {
            auto j = static_cast<decltype(i)>(Below(static_cast<std::uint64_t>(i) + 1));
            if (j != i) {
                using std::swap;
                swap(*std::next(first, i), *std::next(first, j));
            }
        }
    }

    static std::mt19937_64& Generator();

private:
    // Uniform in [0, bound), bound > 0.
    static std::uint64_t Below(std::uint64_t bound);
};

}  // namespace engine
