/*
 * Turns a key's count of failures into a wait and takes an attempt only when that wait is over.
 */
#include "backend/throttle.h"

#include <algorithm>

namespace backend {

std::int64_t Throttle::DelayAfter(std::int64_t failures, const ThrottlePolicy& policy) {
    const std::int64_t beyond = failures - policy.FreeAttempts;
    if (beyond <= 0) return 0;
    // Doubling past the cap would overflow long before the cap matters.
    const int doublings = static_cast<int>(std::min<std::int64_t>(beyond - 1, 40));
    // With 5 free attempts, a first delay of 1 and a cap of 300, 6 failures give 1 second, 8 give
    // 4, 14 give 256 and 15 give 300.
    return std::min(policy.FirstDelaySeconds << doublings, policy.MaxDelaySeconds);
}

std::int64_t Throttle::Take(const std::string& key, const ThrottlePolicy& policy, std::int64_t now) {
    std::int64_t wait = 0;
    storage_.TakeThrottleAttempt(key, now, now - quietSeconds_ + 1, [&](const ThrottleCount& before) {
        wait = before.Failures == 0
                   ? 0
                   : std::max<std::int64_t>(0, before.LastAt + DelayAfter(before.Failures, policy) - now);
        return wait == 0;
    });
    return wait;
}

}  // namespace backend
