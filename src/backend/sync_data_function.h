#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

#include "backend/callable_functions.h"

namespace backend {

// The largest player copy a sync takes; a real one is a few kilobytes.
constexpr std::size_t MAX_USER_DATA_BYTES = 256 * 1024;

// syncData {syncVersion, userId, isOverride, userData}: stores the device's copy of the player record
// or answers the cloud's, by the sync rule (sync_rule.h). Limited per account.
nlohmann::ordered_json SyncData(BackendServices& services, const CallContext& call,
                                const nlohmann::json& data);

}  // namespace backend
