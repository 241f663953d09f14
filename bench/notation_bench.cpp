// Cost of the number type and its display text. Unit statistics and currencies are BigNumber in every
// damage and income step, so its arithmetic should stay within a small factor of plain doubles; every
// visible number is redrawn through Notate, so a call should take well under a microsecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "economy/methods.h"
#include "shell/big_number.h"

namespace {

using game::BigNumber;

constexpr std::size_t COUNT = 1024;

// Values spread over the range battles see: from single digits to about a trillion.
std::vector<double> Doubles(unsigned seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> decades(0.0, 12.0);
    std::vector<double> values(COUNT);
    for (double& value : values) value = std::pow(10.0, decades(generator));
    return values;
}

std::vector<BigNumber> BigNumbers(unsigned seed) {
    std::vector<BigNumber> values;
    for (double value : Doubles(seed)) values.emplace_back(value);
    return values;
}

template <class T, class Operation>
void RunPairwise(benchmark::State& state, const std::vector<T>& a, const std::vector<T>& b, Operation op) {
    for (auto _ : state) {
        for (std::size_t i = 0; i < COUNT; ++i) {
            auto result = op(a[i], b[i]);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(COUNT));
}

void BM_DoubleAdd(benchmark::State& state) {
    RunPairwise(state, Doubles(1), Doubles(2), [](double x, double y) { return x + y; });
}
void BM_BigNumberAdd(benchmark::State& state) {
    RunPairwise(state, BigNumbers(1), BigNumbers(2), [](BigNumber x, BigNumber y) { return x + y; });
}
void BM_DoubleMultiply(benchmark::State& state) {
    RunPairwise(state, Doubles(1), Doubles(2), [](double x, double y) { return x * y; });
}
void BM_BigNumberMultiply(benchmark::State& state) {
    RunPairwise(state, BigNumbers(1), BigNumbers(2), [](BigNumber x, BigNumber y) { return x * y; });
}
void BM_DoubleCompare(benchmark::State& state) {
    RunPairwise(state, Doubles(1), Doubles(2), [](double x, double y) { return x < y; });
}
void BM_BigNumberCompare(benchmark::State& state) {
    RunPairwise(state, BigNumbers(1), BigNumbers(2), [](BigNumber x, BigNumber y) { return x < y; });
}
// A running total, as gold and damage are summed: each addition waits for the one before it.
template <class T>
void RunRunningTotal(benchmark::State& state, const std::vector<T>& values) {
    for (auto _ : state) {
        T total{};
        for (const T& value : values) total = total + value;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(COUNT));
}
void BM_DoubleRunningTotal(benchmark::State& state) {
    RunRunningTotal(state, Doubles(1));
}
void BM_BigNumberRunningTotal(benchmark::State& state) {
    RunRunningTotal(state, BigNumbers(1));
}

BENCHMARK(BM_DoubleAdd);
BENCHMARK(BM_BigNumberAdd);
BENCHMARK(BM_DoubleMultiply);
BENCHMARK(BM_BigNumberMultiply);
BENCHMARK(BM_DoubleCompare);
BENCHMARK(BM_BigNumberCompare);
BENCHMARK(BM_DoubleRunningTotal);
BENCHMARK(BM_BigNumberRunningTotal);

// One call per item over the spread above: a typical gold or damage text with two decimals.
void BM_NotateTypical(benchmark::State& state) {
    const std::vector<BigNumber> values = BigNumbers(3);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::Methods::Notate(values[i], 2));
        i = (i + 1) % COUNT;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NotateTypical);

// The grouped whole-number path below a thousand and a spelt-out suffix far beyond the table.
void BM_NotateBelowThousand(benchmark::State& state) {
    const BigNumber value(999.6);
    for (auto _ : state) benchmark::DoNotOptimize(game::Methods::Notate(value, 2));
}
void BM_NotateSpeltSuffix(benchmark::State& state) {
    const BigNumber value(4.56, 3'000'306);
    for (auto _ : state) benchmark::DoNotOptimize(game::Methods::Notate(value, 2));
}
BENCHMARK(BM_NotateBelowThousand);
BENCHMARK(BM_NotateSpeltSuffix);

}  // namespace

BENCHMARK_MAIN();
