/*
 * Reads typed members from a JSON object, throwing a refusal when one is missing or has another
 * type. Each reader fetches the value through Member, tests its type and reports a mismatch
 * through WrongType, so the messages share one form.
 */
#include "backend/payload_fields.h"

#include <cmath>
#include <limits>

#include "backend/function_failure.h"

namespace backend {
namespace {

// Returns a reference into the object, which must outlive it. On JSON that is no object, find
// gives end, so the member is reported as missing.
const nlohmann::json& Member(const nlohmann::json& object, const char* name, const char* kind) {
    const auto it = object.find(name);
    if (it == object.end())
        throw FunctionFailure::InvalidArgument(std::string("missing ") + name + " (" + kind + ")");
    return *it;
}

[[noreturn]] void WrongType(const char* name, const char* kind) {
    throw FunctionFailure::InvalidArgument(std::string(name) + " must be " + kind);
}

}  // namespace

std::string RequireString(const nlohmann::json& object, const char* name) {
    const nlohmann::json& value = Member(object, name, "a string");
    if (!value.is_string()) WrongType(name, "a string");
    return value.get<std::string>();
}

bool RequireBool(const nlohmann::json& object, const char* name) {
    const nlohmann::json& value = Member(object, name, "a boolean");
    if (!value.is_boolean()) WrongType(name, "a boolean");
    return value.get<bool>();
}

std::int32_t RequireInt32(const nlohmann::json& object, const char* name) {
    constexpr const char* KIND = "a 32-bit integer";
    const nlohmann::json& value = Member(object, name, KIND);
    constexpr auto LOW = std::numeric_limits<std::int32_t>::min();
    constexpr auto HIGH = std::numeric_limits<std::int32_t>::max();
    // Comes first because is_number_integer is also true for unsigned values. Read as a signed
    // number, 18446744073709551615 would turn into -1 and pass the range test.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(HIGH)) WrongType(name, KIND);
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < LOW || number > HIGH) WrongType(name, KIND);
        return static_cast<std::int32_t>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 3.0 equals its truncation and passes, 3.5 does not, and 1e10 is whole but above HIGH.
        // The range is tested before the cast because casting a double that does not fit is
        // undefined.
        if (std::trunc(number) != number || number < LOW || number > HIGH) WrongType(name, KIND);
        return static_cast<std::int32_t>(number);
    }
    // WrongType never returns, so the function needs no return value here.
    WrongType(name, KIND);
}

}  // namespace backend
