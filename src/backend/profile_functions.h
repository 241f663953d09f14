#pragma once

#include <nlohmann/json.hpp>

#include "backend/callable_functions.h"

namespace backend {

// userSetNickname {userId, nickname}: the name the account shows in leaderboards, 3 to 20 ASCII
// letters and digits; not unique.
nlohmann::ordered_json UserSetNickname(BackendServices& services, const CallContext& call,
                                       const nlohmann::json& data);
// userSetBadge {userId, badge}: the badge the account shows, an index of the catalogue's badges or -1
// for none.
nlohmann::ordered_json UserSetBadge(BackendServices& services, const CallContext& call,
                                    const nlohmann::json& data);

}  // namespace backend
