/*
 * Converts the parts of a player record to JSON text and back, with Write and Read overloads
 * chosen by type. Writing streams straight into a JsonTextWriter, so Begin, Key and End calls must
 * pair up exactly. Reading returns false for a value it cannot accept and then leaves the target
 * as it was, so defaults set beforehand survive. A Context travels down with the readers and
 * builds the path that warnings name. A change to a written layout needs the same change in its
 * reader.
 */
#include "profile/record_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace game::record_json {
namespace {

// Shared by the dictionary's writer and reader; changing it makes dictionaries already saved under
// the old key unreadable.
constexpr const char* SERIALIZED_LIST = "_serializedList";

template <class T>
void WriteArray(JsonTextWriter& out, const std::vector<T>& values) {
    out.BeginArray();
    for (const T& value : values) Write(out, value);
    out.EndArray();
}

// All-or-nothing: a list with one bad element keeps its previous value, since a list whose positions
// mean something (per episode, per tier) would be misread with an element dropped.
template <class T>
bool ReadArray(const Json& value, std::vector<T>& out, const Context& context) {
    if (!value.is_array()) return false;
    // Elements gather in a local list and replace the target only at the end: reading [1, "x", 3]
    // as integers fails at index 1 and leaves out untouched.
    std::vector<T> read;
    read.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        T element{};
        if (!Read(value[i], element, context.Element(i))) return false;
        read.push_back(std::move(element));
    }
    out = std::move(read);
    return true;
}

}  // namespace

void Write(JsonTextWriter& out, std::int32_t value) {
    out.Value(value);
}
void Write(JsonTextWriter& out, std::int64_t value) {
    out.Value(value);
}
void Write(JsonTextWriter& out, bool value) {
    out.Value(value);
}
void Write(JsonTextWriter& out, double value) {
    out.Value(value);
}
void Write(JsonTextWriter& out, const std::string& value) {
    out.Value(std::string_view(value));
}

void Write(JsonTextWriter& out, const BigNumber& value) {
    out.BeginObject();
    out.Key("mantissa");
    out.Value(value.Mantissa());
    out.Key("exponent");
    out.Value(value.Exponent());
    out.EndObject();
}

void Write(JsonTextWriter& out, const std::vector<std::int32_t>& value) {
    WriteArray(out, value);
}
void Write(JsonTextWriter& out, const std::vector<std::string>& value) {
    WriteArray(out, value);
}

void Write(JsonTextWriter& out, const StringIntDictionary& value) {
    out.BeginObject();
    // The dictionary is stored as a list of pairs, not as an object with its own keys: one entry
    // "a" = 3 becomes {"_serializedList":[{"Key":"a","Value":3}]}.
    out.Key(SERIALIZED_LIST);
    out.BeginArray();
    for (const auto& [key, number] : value) {
        out.BeginObject();
        out.Key("Key");
        out.Value(std::string_view(key));
        out.Key("Value");
        out.Value(number);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

void Write(JsonTextWriter& out, const DailyTaskProgressData& value) {
    out.BeginObject();
    out.Key("CurrentValue");
    Write(out, value.CurrentValue);
    out.Key("TargetValue");
    Write(out, value.TargetValue);
    out.Key("IsClaimed");
    out.Value(value.IsClaimed);
    out.EndObject();
}

void Write(JsonTextWriter& out, const std::vector<DailyTaskProgressData>& value) {
    WriteArray(out, value);
}

void Write(JsonTextWriter& out, const BattlePassModel& value) {
    out.BeginObject();
    out.Key("Tiers");
    out.BeginArray();
    // Every tier and flag is written, claimed or not, because the reader identifies them by
    // position alone.
    for (const BattlePassTierModel& tier : value.Tiers) {
        out.BeginObject();
        out.Key("RewardsClaimed");
        out.BeginArray();
        for (bool flag : tier.RewardsClaimed) out.Value(flag);
        out.EndArray();
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

Context Context::Member(std::string_view name) const {
    // A top-level name gets no leading dot. Member("Pass"), Member("Tiers") and Element(2) in turn
    // give "Pass.Tiers[2]", with indices counted from 0.
    return {record, path.empty() ? std::string(name) : path + "." + std::string(name)};
}

Context Context::Element(std::size_t index) const {
    return {record, path + "[" + std::to_string(index) + "]"};
}

void Context::WarnWrongType() const {
    engine::Log::Warning("{} member '{}' has the wrong type; kept its default", record, path);
}

bool Read(const Json& value, std::int32_t& out, const Context&) {
    constexpr auto LOW = std::numeric_limits<std::int32_t>::min();
    constexpr auto HIGH = std::numeric_limits<std::int32_t>::max();
    // The unsigned case must come first, because is_number_integer is also true for unsigned
    // values and reading a huge one as int64 would turn it negative. 4294967295 is refused here,
    // being above 2147483647.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(HIGH)) return false;
        out = static_cast<std::int32_t>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < LOW || number > HIGH) return false;
        out = static_cast<std::int32_t>(number);
        return true;
    }
    if (value.is_number_float()) {
        // 12.0 and 1.2e1 are twelve; 12.5 is not a whole number of anything.
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number) return false;
        // The range is checked before the cast, since converting an out-of-range double to an
        // integer is undefined. Both limits are exactly representable as doubles, so the
        // comparison is exact.
        if (number < static_cast<double>(LOW) || number > static_cast<double>(HIGH)) return false;
        out = static_cast<std::int32_t>(number);
        return true;
    }
    return false;
}

bool Read(const Json& value, bool& out, const Context&) {
    // Strict on purpose of type: 0, 1 and "true" are refused, not converted.
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool Read(const Json& value, double& out, const Context&) {
    // Integers pass as well, so 3 reads as 3.0.
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return false;  // the record never holds NaN or infinity
    out = number;
    return true;
}

bool Read(const Json& value, std::string& out, const Context&) {
    // Null counts as an empty text and succeeds, unlike in the number and switch readers, which
    // refuse it.
    if (value.is_null()) {
        out.clear();
        return true;
    }
    if (!value.is_string()) return false;
    out = value.get_ref<const std::string&>();
    return true;
}

bool Read(const Json& value, BigNumber& out, const Context&) {
    const auto number = BigNumber::FromJson(value);
    if (!number) return false;
    out = *number;
    return true;
}

bool Read(const Json& value, std::vector<std::int32_t>& out, const Context& context) {
    return ReadArray(value, out, context);
}

bool Read(const Json& value, std::vector<std::string>& out, const Context& context) {
    return ReadArray(value, out, context);
}

bool Read(const Json& value, StringIntDictionary& out, const Context& context) {
    if (!value.is_object()) return false;
    const auto list = value.find(SERIALIZED_LIST);
    if (list == value.end() || !list->is_array()) return false;
    // As with arrays, the pairs gather in a local dictionary, so one malformed pair rejects them
    // all and keeps the previous content. An empty list is valid and empties the target.
    StringIntDictionary read;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& pair = (*list)[i];
        if (!pair.is_object()) return false;
        const auto key = pair.find("Key");
        const auto number = pair.find("Value");
        std::int32_t parsed = 0;
        if (key == pair.end() || !key->is_string() || number == pair.end() ||
            !Read(*number, parsed, context.Element(i))) {
            return false;
        }
        // Assigning by key means that the later pair counts when a key is listed twice.
        read[key->get<std::string>()] = parsed;
    }
    out = std::move(read);
    return true;
}

bool Read(const Json& value, DailyTaskProgressData& out, const Context& context) {
    if (!value.is_object()) return false;
    // The outcome of single members is not passed on: any object is accepted, so a bad member does
    // not make ReadArray reject the whole task list and shift or lose the other entries.
    ReadMember(value, "CurrentValue", out.CurrentValue, context);
    ReadMember(value, "TargetValue", out.TargetValue, context);
    ReadMember(value, "IsClaimed", out.IsClaimed, context);
    return true;
}

bool Read(const Json& value, std::vector<DailyTaskProgressData>& out, const Context& context) {
    return ReadArray(value, out, context);
}

bool Read(const Json& value, BattlePassModel& out, const Context& context) {
    if (!value.is_object()) return false;
    const auto tiers = value.find("Tiers");
    // An absent list is no error; the tiers keep what they held.
    if (tiers == value.end()) return true;
    const Context tiersContext = context.Member("Tiers");
    if (!tiers->is_array()) {
        // The warning is given here with the exact path, and true is returned because the problem
        // has been dealt with at this level.
        tiersContext.WarnWrongType();
        return true;
    }
    // Extra tiers are ignored, and with a shorter list the remaining tiers keep their values: 5
    // stored tiers touch only Tiers[0] to Tiers[4].
    const std::size_t count = std::min(tiers->size(), out.Tiers.size());
    for (std::size_t t = 0; t < count; ++t) {
        const Json& tier = (*tiers)[t];
        const Context tierContext = tiersContext.Element(t);
        if (!tier.is_object()) {
            tierContext.WarnWrongType();
            continue;
        }
        const auto claimed = tier.find("RewardsClaimed");
        if (claimed == tier.end()) continue;
        const Context claimedContext = tierContext.Member("RewardsClaimed");
        // Flags start as unclaimed, so a list of 10 leaves steps 10 to 22 unclaimed. Entries past
        // the last step are not looked at.
        std::array<bool, BATTLE_PASS_REWARD_COUNT> flags{};
        bool valid = claimed->is_array();
        for (std::size_t i = 0; valid && i < claimed->size() && i < flags.size(); ++i) {
            valid = (*claimed)[i].is_boolean();
            if (valid) flags[i] = (*claimed)[i].get<bool>();
        }
        // The flags are taken over only as a whole: one entry that is not a boolean keeps this
        // tier's previous claims, while the other tiers are still read.
        if (valid) {
            out.Tiers[t].RewardsClaimed = flags;
        } else {
            claimedContext.WarnWrongType();
        }
    }
    return true;
}

}  // namespace game::record_json
