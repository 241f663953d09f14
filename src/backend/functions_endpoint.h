#pragma once

#include <httplib.h>

#include "backend/backend_services.h"
#include "backend/callable_functions.h"

namespace backend {

// POST /functions/NAME with {"data": {...}} and "Authorization: Bearer <access token>": runs the
// function as the token's account, while the token has neither expired nor been revoked. Answers {"result":
// "<JSON text of the record>"} or {"error": {"status", "message"}} with the HTTP status of the refusal.
class FunctionsEndpoint {
public:
    FunctionsEndpoint(BackendServices& services, CallableFunctions functions)
        : services_(services), functions_(std::move(functions)) {}

    void Serve(const httplib::Request& request, httplib::Response& response) const;

    // The refusal's answer, also used for what the HTTP layer refuses before a function is reached.
    static void Refuse(httplib::Response& response, int httpStatus, const std::string& status,
                       const std::string& message);

private:
    BackendServices& services_;
    CallableFunctions functions_;
};

}  // namespace backend
