/*
 * Decides, from the stored record and the request alone, whether a device's copy is taken and
 * which version each side holds next.
 */
#include "backend/sync_rule.h"

#include <algorithm>
#include <limits>

namespace backend {

SyncDecision DecideSync(const std::optional<SyncRecord>& stored, const SyncRequest& request,
                        std::int64_t now) {
    // The device adds one to the answered version, hence version - 1: with 5 stored and 6 sent, 6
    // is stored, 5 is answered and the device ends at 6.
    auto accept = [&](std::int32_t version) {
        return SyncDecision{200, version - 1, {}, SyncRecord{version, request.UserData, now}};
    };
    if (!stored) return accept(std::max(request.SyncVersion, FRESH_VERSION + 1));
    const std::int64_t s = stored->Version;
    // Two billion overrides cannot happen; the clamp only keeps the arithmetic defined.
    constexpr std::int64_t TOP = std::numeric_limits<std::int32_t>::max();
    if (request.IsOverride) return accept(static_cast<std::int32_t>(std::min(s + 1, TOP)));
    if (request.SyncVersion == s + 1) return accept(request.SyncVersion);
    if (request.SyncVersion == s && request.UserData == stored->UserData)
        return SyncDecision{200, stored->Version - 1, {}, std::nullopt};
    return SyncDecision{201, stored->Version, stored->UserData, std::nullopt};
}

}  // namespace backend
