// Cost of signing: the full player record is hashed on every save, short texts on every backend request.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/build_secrets.h"
#include "platform/crypto.h"

namespace {

// JSON-like text of about the given size, shaped like a player record: keys, numbers, nested objects.
std::string RecordLikeText(std::size_t size) {
    std::string text = "{";
    for (int i = 0; text.size() < size; ++i) {
        text += "\"Field" + std::to_string(i) + "\":{\"mantissa\":" + std::to_string(1.0 + i * 0.37) +
                ",\"exponent\":" + std::to_string(i % 40) + "},\"Name" + std::to_string(i) + "\":\"Zoë\",";
    }
    text.back() = '}';
    return text;
}

void BM_Sha256Hash(benchmark::State& state) {
    const std::string text = RecordLikeText(static_cast<std::size_t>(state.range(0)));
    const std::string& salt = platform::BuildSecrets::Get().SaveSalt;
    for (auto _ : state) benchmark::DoNotOptimize(platform::GetSha256Hash(text, salt));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
// 20 kB is a full player record; 256 bytes a request body.
BENCHMARK(BM_Sha256Hash)->Arg(20 * 1024)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
