/*
 * Takes a device's copy of a player record and answers whether it was stored or the cloud's copy
 * stands. The payload is checked first, then the account's rate limit; after that DecideSync runs
 * inside the store's update call, and its decision feeds the store, the log and the answer.
 */
#include "backend/sync_data_function.h"

#include <limits>

#include "backend/function_failure.h"
#include "backend/payload_fields.h"
#include "backend/sync_rule.h"

namespace backend {

nlohmann::ordered_json SyncData(BackendServices& services, const CallContext& call,
                                const nlohmann::json& data) {
    SyncRequest request;
    request.SyncVersion = RequireInt32(data, "syncVersion");
    request.IsOverride = RequireBool(data, "isOverride");
    request.UserData = RequireString(data, "userData");
    // The top version is refused so that every stored version can still be answered and raised by one.
    if (request.SyncVersion < 0 || request.SyncVersion == std::numeric_limits<std::int32_t>::max())
        throw FunctionFailure::InvalidArgument("syncVersion is out of range");
    if (request.UserData.size() > MAX_USER_DATA_BYTES)
        throw FunctionFailure::InvalidArgument("userData is larger than " +
                                               std::to_string(MAX_USER_DATA_BYTES) + " bytes");
    // With exceptions off, malformed text parses to a discarded value, for which is_object() is
    // false, so broken JSON and a bare array or number are refused by the same test.
    if (!nlohmann::json::parse(request.UserData, nullptr, false).is_object())
        throw FunctionFailure::InvalidArgument("userData must be the JSON text of an object");
    if (!services.SyncLimiter.Allow(call.AccountId))
        throw FunctionFailure::Exhausted("too many syncs; try again later");

    SyncDecision decision;
    // The rule runs in the callback so that it judges the record the store hands over for this
    // update. An empty Store writes nothing, while `decision` outlives the call for the answer.
    services.Store.UpdateSyncRecord(call.AccountId, [&](const std::optional<SyncRecord>& stored) {
        decision = DecideSync(stored, request, call.Now);
        return decision.Store;
    });
    services.Log.Info("sync", {{"account", call.AccountId},
                               {"responseCode", decision.ResponseCode},
                               {"syncVersion", decision.SyncVersion},
                               {"override", request.IsOverride},
                               {"stored", decision.Store.has_value()}});

    nlohmann::ordered_json record =
        ResponseBase(true, decision.ResponseCode == 200 ? "synced" : "cloud copy differs", call.Now);
    record["responseCode"] = decision.ResponseCode;
    record["syncVersion"] = decision.SyncVersion;
    record["userData"] = decision.CloudUserData;
    return record;
}

}  // namespace backend
