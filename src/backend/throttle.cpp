#include "backend/throttle.h"

#include <algorithm>

namespace backend {

std::int64_t Throttle::DelayAfter(std::int64_t failures, const ThrottlePolicy& policy) {
    const std::int64_t beyond = failures - policy.FreeAttempts;
    if (beyond <= 0) return 0;
    // Doubling past the cap would overflow long before the cap matters.
    const int doublings = static_cast<int>(std::min<std::int64_t>(beyond - 1, 40));
    return std::min(policy.FirstDelaySeconds << doublings, policy.MaxDelaySeconds);
}

std::int64_t Throttle::WaitOf(const std::string& key, const ThrottlePolicy& policy, std::int64_t now) {
    const std::optional<ThrottleCount> count = storage_.FindThrottle(key);
    if (!count || now - count->LastAt >= quietSeconds_) return 0;
    return std::max<std::int64_t>(0, count->LastAt + DelayAfter(count->Failures, policy) - now);
}

std::int64_t Throttle::Fail(const std::string& key, const ThrottlePolicy& policy, std::int64_t now) {
    const std::int64_t failures = storage_.CountThrottleFailure(key, now, now - quietSeconds_ + 1);
    return DelayAfter(failures, policy);
}

}  // namespace backend
