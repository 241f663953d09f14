#pragma once

#include <cstdint>
#include <string>

#include "backend/storage.h"

namespace backend {

// How many failures a key may have before it waits, and how long: the first `FreeAttempts` cost
// nothing, each one after them makes the key wait FirstDelay, then twice as long, up to MaxDelay.
// Delays rather than a lock-out, so that someone guessing at another player's account can slow it
// down but never shut its owner out for long.
struct ThrottlePolicy {
    int FreeAttempts = 5;
    std::int64_t FirstDelaySeconds = 1;
    std::int64_t MaxDelaySeconds = 300;
};

// The limits of the account endpoints. Many players can share one address (a school, a carrier's
// gateway), so an address gets more free attempts than an account.
struct AuthLimits {
    ThrottlePolicy SignInPerAccount{5, 1, 300};
    ThrottlePolicy SignInPerAddress{20, 1, 300};
    // Every sign-up counts, not only refused ones: each makes an account.
    ThrottlePolicy SignUpPerAddress{10, 1, 300};
    // Every request counts: each may send a message to the address.
    ThrottlePolicy ResetMailPerAccount{3, 1, 300};
    ThrottlePolicy ResetMailPerAddress{10, 1, 300};
    ThrottlePolicy ResetUsePerAddress{10, 1, 300};
    // A key without a failure for this long is forgotten; longer than the longest delay.
    std::int64_t QuietSeconds = 900;
};

// Counters of attempts in the storage, so that every backend process on it sees the same ones. An
// attempt is counted before it is tried, so that a burst of tries at once cannot all slip past the
// free ones; one that turns out no failure is returned. A key whose last attempt is older than the
// quiet period starts again from nothing.
class Throttle {
public:
    Throttle(Storage& storage, std::int64_t quietSeconds) : storage_(storage), quietSeconds_(quietSeconds) {}

    // The wait after `failures`; 0 while they are free.
    static std::int64_t DelayAfter(std::int64_t failures, const ThrottlePolicy& policy);
    // Takes an attempt for the key: 0 when it may try now (the attempt is counted), else the seconds
    // it must still wait (nothing is counted, so waiting out a wait is never made longer by asking).
    std::int64_t Take(const std::string& key, const ThrottlePolicy& policy, std::int64_t now);
    // The attempt was no failure after all (a right password, a request refused for another reason).
    void Return(const std::string& key) { storage_.ReturnThrottleAttempt(key); }
    void Clear(const std::string& key) { storage_.ClearThrottle(key); }

private:
    Storage& storage_;
    std::int64_t quietSeconds_;
};

}  // namespace backend
