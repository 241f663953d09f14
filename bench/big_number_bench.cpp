// BigNumber against plain doubles. Every benchmark times the same operation on the same operand pairs
// twice, once as BigNumber and once as the doubles they stand for, in alternating rounds so that a
// shared, drifting machine slows both alike; `ratio` is BigNumber time over double time and should stay
// at or below 3 for addition, multiplication and comparison.
//
// Pairwise: each result is consumed on its own (as damage is dealt and prices are checked one at a time),
// so neither side is vectorised or optimised away. Running total: each addition waits for the one
// before it, as a gold balance or a damage tally grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "shell/big_number.h"

namespace {

using game::BigNumber;

constexpr std::size_t COUNT = 1024;
// Passes per timed round, so the clock's own cost stays far below a round.
constexpr int PASSES = 16;

struct Operands {
    std::vector<BigNumber> a, b;
    std::vector<double> plainA, plainB;

    void Add(BigNumber x, BigNumber y) {
        a.push_back(x);
        b.push_back(y);
        plainA.push_back(x.ToDouble());
        plainB.push_back(y.ToDouble());
    }
};

// Values from single digits to about a trillion, as notation and economy formulas see them: most pairs
// are several decades apart.
Operands Spread() {
    std::mt19937_64 generator(1);
    std::uniform_real_distribution<double> decades(0.0, 12.0);
    Operands operands;
    for (std::size_t i = 0; i < COUNT; ++i) {
        const double x = std::pow(10.0, decades(generator));
        operands.Add(x, std::pow(10.0, decades(generator)));
    }
    return operands;
}

// A battle: health against a hit, heal or multiplier within a couple of decades of it, either sign.
Operands Battle() {
    std::mt19937_64 generator(2);
    std::uniform_real_distribution<double> health(2.0, 9.0);
    std::uniform_real_distribution<double> relative(-2.0, 0.5);
    std::bernoulli_distribution negative(0.5);
    Operands operands;
    for (std::size_t i = 0; i < COUNT; ++i) {
        const double x = std::pow(10.0, health(generator));
        const double y = x * std::pow(10.0, relative(generator));
        operands.Add(x, negative(generator) ? -y : y);
    }
    return operands;
}

// Balances and prices: whole amounts up to a billion, paid in and out.
Operands Whole() {
    std::mt19937_64 generator(3);
    std::uniform_int_distribution<std::int64_t> amount(1, 1'000'000'000);
    std::bernoulli_distribution negative(0.5);
    Operands operands;
    for (std::size_t i = 0; i < COUNT; ++i) {
        const std::int64_t y = amount(generator);
        operands.Add(BigNumber(amount(generator)), BigNumber(negative(generator) ? -y : y));
    }
    return operands;
}

void Consume(double value) {
    benchmark::DoNotOptimize(value);
}
void Consume(bool value) {
    benchmark::DoNotOptimize(value);
}
void Consume(BigNumber value) {
    benchmark::DoNotOptimize(value);
}

template <class Round>
double Seconds(Round round) {
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < PASSES; ++pass) round();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, double bigSeconds, double plainSeconds) {
    const double operations = static_cast<double>(state.iterations()) * PASSES * COUNT;
    state.counters["big_ns"] = bigSeconds * 1e9 / operations;
    state.counters["double_ns"] = plainSeconds * 1e9 / operations;
    state.counters["ratio"] = bigSeconds / plainSeconds;
}

template <class Operation>
void Pairwise(benchmark::State& state, const Operands& operands, Operation operation) {
    double bigSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        plainSeconds += Seconds([&] {
            for (std::size_t i = 0; i < COUNT; ++i)
                Consume(operation(operands.plainA[i], operands.plainB[i]));
        });
        bigSeconds += Seconds([&] {
            for (std::size_t i = 0; i < COUNT; ++i) Consume(operation(operands.a[i], operands.b[i]));
        });
    }
    Report(state, bigSeconds, plainSeconds);
}

// a + b over both sides of each pair, so the total depends on every operand.
void RunningTotal(benchmark::State& state, const Operands& operands) {
    double bigSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        plainSeconds += Seconds([&] {
            double total = 0.0;
            for (std::size_t i = 0; i < COUNT; ++i) total = total + operands.plainA[i] + operands.plainB[i];
            Consume(total);
        });
        bigSeconds += Seconds([&] {
            BigNumber total;
            for (std::size_t i = 0; i < COUNT; ++i) total = total + operands.a[i] + operands.b[i];
            Consume(total);
        });
    }
    Report(state, bigSeconds, plainSeconds);
}

const auto ADD = [](auto x, auto y) { return x + y; };
const auto MULTIPLY = [](auto x, auto y) { return x * y; };
const auto LESS = [](auto x, auto y) { return x < y; };

void BM_AddSpread(benchmark::State& state) {
    Pairwise(state, Spread(), ADD);
}
void BM_AddBattle(benchmark::State& state) {
    Pairwise(state, Battle(), ADD);
}
void BM_AddWhole(benchmark::State& state) {
    Pairwise(state, Whole(), ADD);
}
void BM_MultiplySpread(benchmark::State& state) {
    Pairwise(state, Spread(), MULTIPLY);
}
void BM_MultiplyBattle(benchmark::State& state) {
    Pairwise(state, Battle(), MULTIPLY);
}
void BM_CompareSpread(benchmark::State& state) {
    Pairwise(state, Spread(), LESS);
}
void BM_CompareBattle(benchmark::State& state) {
    Pairwise(state, Battle(), LESS);
}
void BM_CompareWhole(benchmark::State& state) {
    Pairwise(state, Whole(), LESS);
}
void BM_RunningTotalBattle(benchmark::State& state) {
    RunningTotal(state, Battle());
}
void BM_RunningTotalWhole(benchmark::State& state) {
    RunningTotal(state, Whole());
}

BENCHMARK(BM_AddSpread);
BENCHMARK(BM_AddBattle);
BENCHMARK(BM_AddWhole);
BENCHMARK(BM_MultiplySpread);
BENCHMARK(BM_MultiplyBattle);
BENCHMARK(BM_CompareSpread);
BENCHMARK(BM_CompareBattle);
BENCHMARK(BM_CompareWhole);
BENCHMARK(BM_RunningTotalBattle);
BENCHMARK(BM_RunningTotalWhole);

}  // namespace

BENCHMARK_MAIN();
