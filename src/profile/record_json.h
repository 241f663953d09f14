#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/battle_pass_model.h"
#include "profile/daily_task_progress_data.h"
#include "profile/json_text_writer.h"
#include "profile/user.h"
#include "shell/big_number.h"

namespace game {

// JSON forms of the value types the player record and the sync record are made of.
//
// Writing produces the stored form: a table is {"_serializedList":[{"Key":..,"Value":..},..]}, a big
// number {"mantissa":..,"exponent":..}, a battle-pass record {"Tiers":[{"RewardsClaimed":[..]},..]}.
//
// Reading is lenient and never throws: a value of the wrong type leaves the target as it was and logs one
// line naming the member, so one bad member costs only itself and the rest of the record still loads.
namespace record_json {

using Json = nlohmann::json;

void Write(JsonTextWriter& out, std::int32_t value);
void Write(JsonTextWriter& out, std::int64_t value);
void Write(JsonTextWriter& out, bool value);
void Write(JsonTextWriter& out, double value);
void Write(JsonTextWriter& out, const std::string& value);
void Write(JsonTextWriter& out, const BigNumber& value);
void Write(JsonTextWriter& out, const std::vector<std::int32_t>& value);
void Write(JsonTextWriter& out, const std::vector<std::string>& value);
void Write(JsonTextWriter& out, const StringIntDictionary& value);
void Write(JsonTextWriter& out, const DailyTaskProgressData& value);
void Write(JsonTextWriter& out, const std::vector<DailyTaskProgressData>& value);
void Write(JsonTextWriter& out, const BattlePassModel& value);

// Where a value sits, for the log line: the record's name and the member's path in it.
struct Context {
    std::string_view record;  // "Player record", "Sync record"
    std::string path;

    Context Member(std::string_view name) const;
    Context Element(std::size_t index) const;
    // "<record> member '<path>' has the wrong type; kept its default"
    void WarnWrongType() const;
};

// Each returns false, leaving `out` unchanged, when `value` does not have the member's type. Numbers may
// be written in any JSON form; a whole-number member takes a number only when it is whole and in range.
// Strings take null as empty. Nested records log their own bad members and still return true.
bool Read(const Json& value, std::int32_t& out, const Context& context);
bool Read(const Json& value, bool& out, const Context& context);
bool Read(const Json& value, double& out, const Context& context);
bool Read(const Json& value, std::string& out, const Context& context);
bool Read(const Json& value, BigNumber& out, const Context& context);
bool Read(const Json& value, std::vector<std::int32_t>& out, const Context& context);
bool Read(const Json& value, std::vector<std::string>& out, const Context& context);
// Stored form only; a key that repeats keeps its last value.
bool Read(const Json& value, StringIntDictionary& out, const Context& context);
bool Read(const Json& value, DailyTaskProgressData& out, const Context& context);
bool Read(const Json& value, std::vector<DailyTaskProgressData>& out, const Context& context);
// Tiers and steps beyond the fixed counts are ignored; missing ones stay unclaimed.
bool Read(const Json& value, BattlePassModel& out, const Context& context);

// Reads object[key] into out when the member is present; a wrong type logs and keeps out.
template <class T>
void ReadMember(const Json& object, const char* key, T& out, const Context& context) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    const Context member = context.Member(key);
    if (!Read(*it, out, member)) member.WarnWrongType();
}

}  // namespace record_json
}  // namespace game
