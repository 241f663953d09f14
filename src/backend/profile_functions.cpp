/*
 * Each handler takes one field from the call's data, refuses a bad value by throwing before
 * anything is stored, then writes it to the caller's profile, logs the change and builds the
 * answer.
 */
#include "backend/profile_functions.h"

#include "backend/account_rules.h"
#include "backend/function_failure.h"
#include "backend/payload_fields.h"

namespace backend {

nlohmann::ordered_json UserSetNickname(BackendServices& services, const CallContext& call,
                                       const nlohmann::json& data) {
    const std::string nickname = RequireString(data, "nickname");
    if (!IsValidNickname(nickname))
        throw FunctionFailure::InvalidArgument("nickname must be " + std::to_string(MIN_NICKNAME_LENGTH) +
                                               " to " + std::to_string(MAX_NICKNAME_LENGTH) +
                                               " ASCII letters or digits");
    // The account comes from the call context, not from the data, so a caller changes no profile
    // but its own. Storing an unchanged nickname again is harmless.
    services.Store.SetNickname(call.AccountId, nickname);
    services.Log.Info("nickname_set", {{"account", call.AccountId}});
    return ResponseBase(true, "nickname set", call.Now);
}

nlohmann::ordered_json UserSetBadge(BackendServices& services, const CallContext& call,
                                    const nlohmann::json& data) {
    const std::int32_t badge = RequireInt32(data, "badge");
    // With a BadgeCount of 5, the values -1 to 4 pass and 5 is refused; with 0, just -1 is left.
    if (badge < -1 || badge >= services.BadgeCount)
        throw FunctionFailure::InvalidArgument("badge must be -1 or 0 to " +
                                               std::to_string(services.BadgeCount - 1));
    services.Store.SetBadge(call.AccountId, badge);
    services.Log.Info("badge_set", {{"account", call.AccountId}, {"badge", badge}});
    return ResponseBase(true, "badge set", call.Now);
}

}  // namespace backend
