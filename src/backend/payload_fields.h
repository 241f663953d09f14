#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

// Typed reads of a request's members. A missing member or one of another type throws
// FunctionFailure::InvalidArgument naming the member and the type it needs; nothing is converted, so a
// version sent as text or a switch sent as a number is refused rather than guessed at.
std::string RequireString(const nlohmann::json& object, const char* name);
bool RequireBool(const nlohmann::json& object, const char* name);
// A whole number that fits 32 bits; 3.0 counts as whole, 3.5 does not.
std::int32_t RequireInt32(const nlohmann::json& object, const char* name);

}  // namespace backend
