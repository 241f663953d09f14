#include "backend/callable_functions.h"

#include "backend/profile_functions.h"
#include "backend/sync_data_function.h"
#include "backend/tournament_functions.h"

namespace backend {

CallableFunctions CallableFunctions::All() {
    CallableFunctions functions;
    functions.Add("syncData", SyncData);
    functions.Add("userSetNickname", UserSetNickname);
    functions.Add("userSetBadge", UserSetBadge);
    functions.Add("getTournament", GetTournament);
    functions.Add("joinTournament", JoinTournament);
    functions.Add("updateTournament", UpdateTournament);
    functions.Add("claimTournament", ClaimTournament);
    return functions;
}

const CallableFunctions::Function* CallableFunctions::Find(const std::string& name) const {
    const auto it = functions_.find(name);
    return it == functions_.end() ? nullptr : &it->second;
}

nlohmann::ordered_json ResponseBase(bool success, const std::string& message, std::int64_t serverTime) {
    nlohmann::ordered_json record;
    record["success"] = success;
    record["message"] = message;
    record["serverTime"] = serverTime;
    return record;
}

}  // namespace backend
