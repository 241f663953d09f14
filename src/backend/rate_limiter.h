#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

// How many requests a key may make: a burst at once, refilled at a steady rate.
struct RateLimit {
    double Burst = 20.0;
    double PerSecond = 1.0;
};

// A token bucket per key (a client address, an account). Thread-safe. Buckets that have filled up again
// are forgotten when the table grows, so a stream of new keys cannot grow it without end.
class RateLimiter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::size_t PRUNE_AT = 10000;

    explicit RateLimiter(RateLimit limit, Clock clock = std::chrono::steady_clock::now)
        : limit_(limit), clock_(std::move(clock)) {}

    // Takes one request from the key's bucket; false when it is empty.
    bool Allow(const std::string& key);

private:
    struct Bucket {
        double Tokens;
        std::chrono::steady_clock::time_point Last;
    };
    void Refill(Bucket& bucket, std::chrono::steady_clock::time_point now) const;

    RateLimit limit_;
    Clock clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace backend
