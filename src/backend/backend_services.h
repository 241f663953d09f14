#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backend/currency_rates.h"
#include "backend/json_log.h"
#include "backend/password_hasher.h"
#include "backend/rate_limiter.h"
#include "backend/remote_config_file.h"
#include "backend/storage.h"
#include "backend/throttle.h"
#include "backend/tournament_settings.h"

namespace backend {

// What the endpoints share while the server runs; owned by the server.
struct BackendServices {
    Storage& Store;
    JsonLog& Log;
    RateLimiter EpisodeLimiter;  // per client address
    RateLimiter SyncLimiter;     // per account
    CurrencyRates Rates;
    RemoteConfigFile RemoteConfig;
    // Unix seconds, for every expiry; tests may hold the clock still or move it.
    std::function<std::int64_t()> Now;
    PasswordHasher Hasher;
    Throttle Throttles;
    AuthLimits Limits;
    // Proxies whose X-Forwarded-For is believed.
    std::vector<std::string> TrustedProxies;
    // Where reset messages go; empty when resets are not offered.
    std::filesystem::path OutboxDir;
    // Badges are 0..BadgeCount-1, or -1 for none.
    int BadgeCount = 0;
    // The address players reach the backend at, for links in messages; set once the server is bound.
    std::string PublicUrl;
    // The hash prefix in it comes from the secrets file once the server starts.
    TournamentSettings Tournaments;
    RateLimiter TournamentLimiter;  // scores, per account
};

}  // namespace backend
