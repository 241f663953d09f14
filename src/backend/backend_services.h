#pragma once

#include <cstdint>
#include <functional>

#include "backend/currency_rates.h"
#include "backend/json_log.h"
#include "backend/rate_limiter.h"
#include "backend/remote_config_file.h"
#include "backend/storage.h"

namespace backend {

// What the endpoints share while the server runs; owned by the server.
struct BackendServices {
    Storage& Store;
    JsonLog& Log;
    RateLimiter EpisodeLimiter;  // per client address
    RateLimiter SyncLimiter;     // per account
    CurrencyRates Rates;
    RemoteConfigFile RemoteConfig;
    // Unix seconds; tests may hold the clock still.
    std::function<std::int64_t()> Now;
};

}  // namespace backend
