// Adding big numbers: battle damage and health are fractions, prices and balances whole numbers; both
// kinds run through the same operator, which treats whole amounts exactly.
#include <benchmark/benchmark.h>

#include <vector>

#include "shell/big_number.h"

namespace {

std::vector<game::BigNumber> Values(bool whole) {
    std::vector<game::BigNumber> values;
    for (int i = 1; i <= 256; ++i) values.emplace_back(whole ? i * 37.0 : i * 37.123456789);
    return values;
}

void Sum(benchmark::State& state, bool whole) {
    const std::vector<game::BigNumber> values = Values(whole);
    for (auto _ : state) {
        game::BigNumber total;
        for (const game::BigNumber& value : values) total = total + value - values.front();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()) * 2);
}

void BM_AddFractions(benchmark::State& state) {
    Sum(state, false);
}
BENCHMARK(BM_AddFractions);

void BM_AddWholeNumbers(benchmark::State& state) {
    Sum(state, true);
}
BENCHMARK(BM_AddWholeNumbers);

}  // namespace

BENCHMARK_MAIN();
