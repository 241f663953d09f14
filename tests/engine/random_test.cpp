/*
 * Checks the static Random functions for repeatable sequences, correct bounds and even spread.
 * Every call draws from one shared generator, so each test seeds it with a fixed number first; the
 * counts and averages are then repeatable and the tolerances cannot fail by chance from run to
 * run. The fixture puts the default seed back afterwards, so no test hands its position in the
 * sequence to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "engine/random.h"

namespace {

using engine::Random;

class RandomTest : public ::testing::Test {
protected:
    // Runs even when a fatal assertion ends a test early, so the reset cannot be skipped.
    void TearDown() override { Random::InitState(Random::DEFAULT_SEED); }
};

// A bit of everything, so any call that ignores the shared generator shows up.
std::vector<double> Draws() {
    // The result holds 90 values: 20 rounds of four draws, then ten shuffled cards. Ints and
    // floats convert to double exactly, so two runs can be compared with ==.
    std::vector<double> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-2.5f, 2.5f));
        out.push_back(Random::Value());
        out.push_back(Random::Chance(50) ? 1 : 0);
    }
    std::vector<int> cards(10);
    std::iota(cards.begin(), cards.end(), 0);
    Random::Shuffle(cards.begin(), cards.end());
    out.insert(out.end(), cards.begin(), cards.end());
    return out;
}

TEST_F(RandomTest, SameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
    Random::InitState(42);
    EXPECT_EQ(Random::Seed(), 42u);
    auto first = Draws();
    // Reseeding is needed before each call: Draws moves the generator on, so a second call without
    // it would differ even with a correct generator.
    Random::InitState(42);
    EXPECT_EQ(Draws(), first);
    Random::InitState(43);
    EXPECT_NE(Draws(), first);

    // Code using standard distributions on Generator() gets the same seeded generator.
    Random::InitState(7);
    // The standard fixes the output of mt19937_64 for a given seed, so equal first numbers show
    // that InitState passes the seed on unchanged and draws nothing itself.
    std::mt19937_64 reference(7);
    EXPECT_EQ(Random::Generator()(), reference());
}

TEST_F(RandomTest, IntRangeStaysInsideHalfOpenBounds) {
    struct Case {
        int min, max;
    };
    // The extremes guard the width calculation: INT_MIN to INT_MAX spans 4294967295, which
    // overflows if max - min is done in int. {0, 1} can only give 0.
    const Case cases[] = {{0, 1},
                          {0, 6},
                          {-3, 3},
                          {-10, -5},
                          {INT_MIN, INT_MAX},
                          {INT_MAX - 2, INT_MAX},
                          {INT_MIN, INT_MIN + 2}};
    Random::InitState(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    // An empty or reversed range gives back min, so (5, 2) is 5 and the bounds are not swapped.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST_F(RandomTest, IntRangeHitsEveryValueEvenly) {
    Random::InitState(2);
    constexpr int DRAWS = 60000;
    std::map<int, int> counts;
    // The range crosses zero on purpose: truncating a real number towards zero would fold both
    // -0.9 and 0.9 into 0 and make it twice as common.
    for (int i = 0; i < DRAWS; ++i) ++counts[Random::Range(-2, 4)];
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, -2);
    EXPECT_EQ(counts.rbegin()->first, 3);
    // Each of the six values is expected 10000 times with a standard deviation of about 91, so 500
    // leaves ample room for chance but not for bias.
    for (auto [value, count] : counts) EXPECT_NEAR(count, DRAWS / 6, 500) << value;
}

TEST_F(RandomTest, FloatsStayInsideClosedBounds) {
    struct Case {
        float min, max;
    };
    // Unlike the int version, reversed float bounds are accepted as the same interval. For
    // -FLT_MAX to FLT_MAX, max - min overflows to infinity, which is why the loop also checks
    // isfinite.
    const Case cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {3.0f, -3.0f}, {1e-6f, 2e-6f}, {-FLT_MAX, FLT_MAX}};
    Random::InitState(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        for (int i = 0; i < 2000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);

    double sum = 0;
    // Each starts at the opposite end, so the draws have to pull them outwards.
    float lowest = 1, highest = 0;
    constexpr int DRAWS = 50000;
    for (int i = 0; i < DRAWS; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_NEAR(sum / DRAWS, 0.5, 0.01);
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST_F(RandomTest, ChanceMatchesItsPercentAndItsEnds) {
    struct Case {
        float percent;
        double expected;
    };
    // Percents run from 0 to 100, so 0.5f means 0.005. Values outside act like the nearer end, and
    // NAN counts as never.
    const Case cases[] = {{-5, 0},        {0, 0},   {0.5f, 0.005}, {25, 0.25},
                          {99.5f, 0.995}, {100, 1}, {250, 1},      {NAN, 0}};
    Random::InitState(4);
    constexpr int TRIALS = 40000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        int hits = 0;
        for (int i = 0; i < TRIALS; ++i) hits += Random::Chance(c.percent) ? 1 : 0;
        double rate = static_cast<double>(hits) / TRIALS;
        // The ends are exact: one stray result in 40000 trials is a failure.
        if (c.expected == 0 || c.expected == 1) {
            EXPECT_EQ(rate, c.expected);
        } else {
            EXPECT_NEAR(rate, c.expected, 0.01);
        }
    }
}

TEST_F(RandomTest, ShuffleGivesEveryOrderEquallyOften) {
    Random::InitState(5);
    constexpr int SHUFFLES = 60000;
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < SHUFFLES; ++i) {
        // Every round starts from the same order; shuffling the previous result again would even
        // out a bias and hide it.
        std::vector<int> v{1, 2, 3};
        Random::Shuffle(v.begin(), v.end());
        ++orders[v];
    }
    // A biased swap (any index instead of the unshuffled part) makes some orders clearly rarer.
    ASSERT_EQ(orders.size(), 6u);
    // Each order is due 10000 times. Swapping with any index gives 27 equally likely paths for 6
    // orders, so counts near 8889 or 11111, well outside 500.
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, SHUFFLES / 6, 500);

    std::vector<int> empty;
    Random::Shuffle(empty.begin(), empty.end());
    std::vector<int> one{9};
    Random::Shuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{9});

    std::vector<int> many(1000);
    std::iota(many.begin(), many.end(), 0);
    auto shuffled = many;
    Random::Shuffle(shuffled.begin(), shuffled.end());
    EXPECT_NE(shuffled, many);
    // Differing from the input is not enough; this shows that no element was lost or doubled.
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), many.begin()));
}

}  // namespace
