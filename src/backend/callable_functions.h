#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/backend_services.h"

namespace backend {

// Who calls and when, as the endpoint established it before the function runs.
struct CallContext {
    std::string AccountId;
    std::int64_t Now = 0;
};

// The callable functions by name. A function gets the request's "data" object, already checked to carry
// the caller's own "userId", and answers its response record; it refuses by throwing FunctionFailure.
class CallableFunctions {
public:
    using Function = std::function<nlohmann::ordered_json(BackendServices&, const CallContext&,
                                                          const nlohmann::json& data)>;

    // Every function this backend offers.
    static CallableFunctions All();

    void Add(const std::string& name, Function function) { functions_[name] = std::move(function); }
    const Function* Find(const std::string& name) const;

private:
    std::map<std::string, Function> functions_;
};

// The members every answer record starts with.
nlohmann::ordered_json ResponseBase(bool success, const std::string& message, std::int64_t serverTime);

}  // namespace backend
