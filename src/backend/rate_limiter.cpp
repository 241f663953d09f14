/*
 * Gives each key a bucket that is refilled lazily from the time passed since its last use, so no
 * timer is needed; one mutex guards the whole table.
 */
#include "backend/rate_limiter.h"

#include <algorithm>
#include <iterator>

namespace backend {

void RateLimiter::Refill(Bucket& bucket, std::chrono::steady_clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.Last).count();
    // With a burst of 20 and 1 per second, 5 tokens become 15 after 10 seconds and stop at 20
    // after a minute.
    bucket.Tokens = std::min(limit_.Burst, bucket.Tokens + std::max(0.0, seconds) * limit_.PerSecond);
    bucket.Last = now;
}

bool RateLimiter::Allow(const std::string& key) {
    const auto now = clock_();
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= PRUNE_AT) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            Refill(it->second, now);
            // A full bucket equals a missing one, because a new key starts with a full burst.
            it = it->second.Tokens >= limit_.Burst ? buckets_.erase(it) : std::next(it);
        }
    }
    auto [it, inserted] = buckets_.try_emplace(key, Bucket{limit_.Burst, now});
    Bucket& bucket = it->second;
    if (!inserted) Refill(bucket, now);
    if (bucket.Tokens < 1.0) return false;
    bucket.Tokens -= 1.0;
    return true;
}

}  // namespace backend
