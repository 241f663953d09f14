#pragma once

#include <stdexcept>
#include <string>

namespace backend {

// A callable function's refusal: the HTTP status, the status name the callable protocol answers with
// ("INVALID_ARGUMENT", "UNAUTHENTICATED", ...) and a message for the developer of the device. Thrown
// inside a function, answered by the endpoint; nothing has been written when it is thrown.
class FunctionFailure : public std::runtime_error {
public:
    FunctionFailure(int httpStatus, std::string status, const std::string& message)
        : std::runtime_error(message), HttpStatus(httpStatus), Status(std::move(status)) {}

    static FunctionFailure InvalidArgument(const std::string& message) {
        return {400, "INVALID_ARGUMENT", message};
    }
    static FunctionFailure Unauthenticated(const std::string& message) {
        return {401, "UNAUTHENTICATED", message};
    }
    static FunctionFailure PermissionDenied(const std::string& message) {
        return {403, "PERMISSION_DENIED", message};
    }
    static FunctionFailure NotFound(const std::string& message) { return {404, "NOT_FOUND", message}; }
    static FunctionFailure TooLarge(const std::string& message) { return {413, "INVALID_ARGUMENT", message}; }
    static FunctionFailure Exhausted(const std::string& message) {
        return {429, "RESOURCE_EXHAUSTED", message};
    }
    static FunctionFailure Internal() { return {500, "INTERNAL", "internal error"}; }
    static FunctionFailure Unavailable() { return {503, "UNAVAILABLE", "the service is unavailable"}; }

    int HttpStatus;
    std::string Status;
};

}  // namespace backend
