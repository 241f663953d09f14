// The stored form of the level-save record. Written with the members in a fixed order, since the text is
// hashed; a BigNumber is {"mantissa":..,"exponent":..} and a dictionary is
// {"_serializedList":[{"Key":..,"Value":..},..]} in the dictionary's order.
//
// Reading is strict: the text decides whether a run is resumed, so anything the game would not have
// written rejects the whole record rather than resuming a run that does not add up.

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "battle/world_model.h"

namespace game {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* SERIALIZED_LIST = "_serializedList";

// Integer keys are written as numbers inside the entries, since a JSON object could hold them only
// as text. An empty dictionary still gets its list, because Dictionary below rejects an object
// without one.
template <class Key>
OrderedJson DictionaryToJson(const SerializedDictionary<Key, BigNumber>& dictionary) {
    OrderedJson list = OrderedJson::array();
    for (const auto& [key, value] : dictionary.Entries()) {
        const BigNumber& number = value;
        OrderedJson entry = OrderedJson::object();
        entry["Key"] = key;
        entry["Value"] = number.ToJson<OrderedJson>();
        list.push_back(std::move(entry));
    }
    OrderedJson json = OrderedJson::object();
    json[SERIALIZED_LIST] = std::move(list);
    return json;
}

// Takes both the fixed array of upgrade levels and the vectors of ids.
OrderedJson IntArray(const auto& values) {
    OrderedJson json = OrderedJson::array();
    for (const std::int32_t value : values) json.push_back(value);
    return json;
}

// Reads one record, keeping the first fault it meets.
class Reader {
public:
    // Empty as long as nothing has failed; Fail relies on this to tell the first fault from later
    // ones.
    std::string error;

    // Returns false in every case so that a caller can report and leave in one statement. Path and
    // reason are joined by a space: "Gold" and "is negative" give "Gold is negative".
    bool Fail(const std::string& path, std::string_view what) {
        if (error.empty()) error = fmt::format("{} {}", path, what);
        return false;
    }

    // Accepts a whole number in any of the three forms the parser can give it, and writes `out`
    // only on success.
    bool Int64(const Json& value, const std::string& path, std::int64_t& out) {
        // This test has to come before is_number_integer, which is also true for unsigned values.
        // Without it, 9223372036854775808 would be read straight into a signed 64-bit integer and
        // turn negative.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Fail(path, "is out of range");
            out = static_cast<std::int64_t>(number);
            return true;
        }
        if (value.is_number_integer()) {
            out = value.get<std::int64_t>();
            return true;
        }
        if (value.is_number_float()) {
            // 12.0 is twelve; 12.5 is not a whole number of anything.
            const double number = value.get<double>();
            if (!std::isfinite(number) || std::trunc(number) != number) return Fail(path, "is not whole");
            // The bound lies a little below 2^63, about 9.223e18, because converting a double
            // outside the range of the target type is undefined behaviour.
            if (std::fabs(number) >= 9.2e18) return Fail(path, "is out of range");
            out = static_cast<std::int64_t>(number);
            return true;
        }
        return Fail(path, "is not a whole number");
    }

    // Reads through 64 bits so that a value too large is refused instead of cut down: 4294967297
    // would otherwise become 1.
    bool Int32(const Json& value, const std::string& path, std::int32_t& out) {
        std::int64_t wide = 0;
        if (!Int64(value, path, wide)) return false;
        if (wide < std::numeric_limits<std::int32_t>::min() ||
            wide > std::numeric_limits<std::int32_t>::max())
            return Fail(path, "is out of range");
        out = static_cast<std::int32_t>(wide);
        return true;
    }

    bool Number(const Json& value, const std::string& path, BigNumber& out) {
        const std::optional<BigNumber> number = BigNumber::FromJson(value);
        if (!number) return Fail(path, "is not a big number");
        out = *number;
        return true;
    }

    // Collects into a local list and moves it over at the end, so a bad element leaves `out` as it
    // was. The index goes into the path, so a fault in the fourth id of UnitOrders is reported at
    // UnitOrders[3].
    bool IntList(const Json& value, const std::string& path, std::vector<std::int32_t>& out) {
        if (!value.is_array()) return Fail(path, "is not an array");
        std::vector<std::int32_t> read;
        read.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::int32_t number = 0;
            if (!Int32(value[i], fmt::format("{}[{}]", path, i), number)) return false;
            read.push_back(number);
        }
        out = std::move(read);
        return true;
    }

    // Reads the form DictionaryToJson writes, for 32-bit and 64-bit keys alike. Entries are added
    // in list order, which keeps the positions that saved health is matched by. As in IntList,
    // `out` is replaced only when the whole list is good.
    template <class Key>
    bool Dictionary(const Json& value, const std::string& path, SerializedDictionary<Key, BigNumber>& out) {
        if (!value.is_object()) return Fail(path, "is not a dictionary");
        const auto list = value.find(SERIALIZED_LIST);
        if (list == value.end() || !list->is_array()) return Fail(path, "has no entry list");
        SerializedDictionary<Key, BigNumber> read;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string entryPath = fmt::format("{}[{}]", path, i);
            const Json& entry = (*list)[i];
            if (!entry.is_object()) return Fail(entryPath, "is not an entry");
            const auto key = entry.find("Key");
            const auto number = entry.find("Value");
            if (key == entry.end() || number == entry.end()) return Fail(entryPath, "lacks Key or Value");
            std::int64_t wideKey = 0;
            BigNumber parsed;
            if (!Int64(*key, entryPath + ".Key", wideKey) || !Number(*number, entryPath + ".Value", parsed))
                return false;
            // Narrows the key to the dictionary's own type. With 64-bit character ids this cannot
            // fail; with 32-bit unit ids it refuses a key that the cast would change.
            if (wideKey < std::numeric_limits<Key>::min() || wideKey > std::numeric_limits<Key>::max())
                return Fail(entryPath + ".Key", "is out of range");
            const Key typedKey = static_cast<Key>(wideKey);
            // Has to be asked before Set, which would silently overwrite the earlier entry and
            // leave the dictionary one entry shorter than the stored list.
            if (read.Contains(typedKey)) return Fail(entryPath + ".Key", "repeats");
            read.Set(typedKey, parsed);
        }
        out = std::move(read);
        return true;
    }

    // Each member is optional: a missing one leaves the default already in `out`, while one that
    // is present but malformed ends the read. Whether the values make sense is left to Check.
    bool Unit(const Json& value, const std::string& path, UnitModel& out) {
        if (!value.is_object()) return Fail(path, "is not a unit record");
        if (auto it = value.find("UnitId"); it != value.end() && !Int32(*it, path + ".UnitId", out.UnitId))
            return false;
        if (auto it = value.find("UpgradeLevels"); it != value.end()) {
            std::vector<std::int32_t> levels;
            if (!IntList(*it, path + ".UpgradeLevels", levels)) return false;
            // The copy below writes into a fixed array, so a longer list would run past its end
            // and a shorter one would leave some levels unset without notice.
            if (levels.size() != UnitModel::UPGRADE_TYPE_COUNT)
                return Fail(path + ".UpgradeLevels", "does not hold four levels");
            std::copy(levels.begin(), levels.end(), out.UpgradeLevels.begin());
        }
        if (auto it = value.find("UnitHPs");
            it != value.end() && !Dictionary(*it, path + ".UnitHPs", out.UnitHPs))
            return false;
        if (auto it = value.find("DeadCount");
            it != value.end() && !Int32(*it, path + ".DeadCount", out.DeadCount))
            return false;
        return true;
    }

    // Reads types and shape only, laying the stored members over the values `out` already has.
    // Members with other names are ignored. On failure `out` may be half filled, so the caller has
    // to discard it.
    bool Record(const Json& json, WorldModel& out) {
        if (!json.is_object()) return Fail("the text", "is not a JSON object");
        if (auto it = json.find("UnitModels"); it != json.end()) {
            if (!it->is_array()) return Fail("UnitModels", "is not an array");
            // Starts from default units and replaces the whole army, so the warrior that Create
            // put in does not stay beside the stored kinds. If the text has UnitModels but no
            // UnitOrders, the order is still Create's single warrior, and Check then accepts only
            // an army of just that kind.
            std::vector<UnitModel> units(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                if (!Unit((*it)[i], fmt::format("UnitModels[{}]", i), units[i])) return false;
            }
            out.UnitModels = std::move(units);
        }
        if (auto it = json.find("Gold"); it != json.end() && !Number(*it, "Gold", out.Gold)) return false;
        if (auto it = json.find("LastBallOrders");
            it != json.end() && !IntList(*it, "LastBallOrders", out.LastBallOrders))
            return false;
        if (auto it = json.find("LastBallOrderIndex");
            it != json.end() && !Int32(*it, "LastBallOrderIndex", out.LastBallOrderIndex))
            return false;
        if (auto it = json.find("DamageDictionary");
            it != json.end() && !Dictionary(*it, "DamageDictionary", out.DamageDictionary))
            return false;
        if (auto it = json.find("UnitOrders");
            it != json.end() && !IntList(*it, "UnitOrders", out.UnitOrders))
            return false;
        if (auto it = json.find("Level"); it != json.end() && !Int32(*it, "Level", out.Level)) return false;
        if (auto it = json.find("RunId"); it != json.end()) {
            if (!it->is_string()) return Fail("RunId", "is not a string");
            out.RunId = it->get<std::string>();
        }
        if (auto it = json.find("RewardedWatchCount");
            it != json.end() && !Int32(*it, "RewardedWatchCount", out.RewardedWatchCount))
            return false;
        return true;
    }

    // What the game itself keeps true of a record.
    bool Check(WorldModel& model) {
        // Living units over all kinds. The sum is 64 bits wide so that several huge stored levels
        // cannot overflow it before the limit is tested.
        std::int64_t units = 0;
        // The kinds met so far, in record order: used to find a repeated kind, and after the loop
        // to compare with UnitOrders.
        std::vector<std::int32_t> ids;
        for (std::size_t i = 0; i < model.UnitModels.size(); ++i) {
            UnitModel& unit = model.UnitModels[i];
            const std::string path = fmt::format("UnitModels[{}]", i);
            if (!IsArmyUnitId(unit.UnitId))
                return Fail(path + ".UnitId", fmt::format("{} is not a unit kind of the army", unit.UnitId));
            if (std::find(ids.begin(), ids.end(), unit.UnitId) != ids.end())
                return Fail(path + ".UnitId", fmt::format("{} is in the army twice", unit.UnitId));
            ids.push_back(unit.UnitId);
            for (const std::int32_t level : unit.UpgradeLevels) {
                if (level < 0) return Fail(path + ".UpgradeLevels", "holds a negative level");
            }
            // The unit level counts units and is held by MAX_UNITS below.
            for (const UpgradeType type :
                 {UpgradeType::Power, UpgradeType::Health, UpgradeType::AttackSpeed}) {
                const std::int32_t level = unit.UpgradeLevels[static_cast<std::size_t>(type)];
                if (level > WorldModel::MAX_UPGRADE_LEVEL)
                    return Fail(path + ".UpgradeLevels", fmt::format("holds level {}, above {}", level,
                                                                     WorldModel::MAX_UPGRADE_LEVEL));
            }
            // Widened before the 1 is added, since a stored level of 2147483647 would overflow 32
            // bits. The 1 is the unit each kind starts with: a Unit level of 4 means 5 units.
            const std::int64_t bought =
                static_cast<std::int64_t>(unit.UpgradeLevels[static_cast<std::size_t>(UpgradeType::Unit)]) +
                1;
            // As many dead as bought is allowed, for a kind that has been wiped out while others
            // live on. With 5 bought, a DeadCount of 5 passes and adds nothing to the sum, while 6
            // is refused.
            if (unit.DeadCount < 0 || unit.DeadCount > bought)
                return Fail(path + ".DeadCount",
                            fmt::format("{} does not fit {} units", unit.DeadCount, bought));
            units += bought - unit.DeadCount;
            // Bound by non-const reference because the clamp below has to change the record
            // itself. A fraction of 1.0000001 becomes 1, while zero or less rejects the record, as
            // entries stand for living units.
            for (auto& [characterId, fraction] : unit.UnitHPs.Entries()) {
                if (fraction <= BigNumber::Zero())
                    return Fail(path + ".UnitHPs", "holds a unit without health");
                // Rounding may leave a full unit a hair above 1.
                if (fraction > BigNumber::One()) fraction = BigNumber::One();
            }
        }
        // A run goes on only while a unit of the army lives; a record without one could never end.
        if (units < 1) return Fail("UnitModels", "hold no living unit");
        // Loading a run puts its units on the field, so this also bounds how many a stored text
        // can ask for. Exactly MAX_UNITS still passes.
        if (units > WorldModel::MAX_UNITS)
            return Fail("UnitModels",
                        fmt::format("hold {} units, more than {}", units, WorldModel::MAX_UNITS));
        // Compares order as well as content: orders of 0, 2 against models of 2, 0 are refused.
        // AddUnitId appends to both lists at once, so they agree in a record built through it.
        if (model.UnitOrders != ids) return Fail("UnitOrders", "do not match UnitModels");
        // An offer may be empty or name kinds the army already has; only ids outside the player
        // kinds are refused.
        for (const std::int32_t offered : model.LastBallOrders) {
            if (!IsArmyUnitId(offered))
                return Fail("LastBallOrders", fmt::format("offer {}, not a unit kind of the army", offered));
        }
        if (model.LastBallOrderIndex < 0) return Fail("LastBallOrderIndex", "is negative");
        if (model.Level < 1) return Fail("Level", fmt::format("{} is below 1", model.Level));
        // Zero gold is valid.
        if (model.Gold < BigNumber::Zero()) return Fail("Gold", "is negative");
        // A big number saturates at its largest exponent: what an infinite or absurd exponent reads as.
        if (model.Gold.Exponent() >= BigNumber::MAX_EXPONENT) return Fail("Gold", "is beyond any amount");
        for (const auto& [unitId, damage] : model.DamageDictionary.Entries()) {
            if (damage < BigNumber::Zero()) return Fail("DamageDictionary", "holds negative damage");
        }
        // The run id only labels reports; a record without one still resumes under a new one.
        if (model.RunId.empty()) model.RunId = WorldModel::NewRunId();
        // At this point the model may differ from the text it was read from, through clamped
        // health fractions or a new run id.
        return true;
    }
};

}  // namespace

// ordered_json keeps members in the order they are assigned here, where plain json would sort them
// by name and put DamageDictionary first. Moving, adding or renaming a member changes the text and
// so its hash. The names must also match those Reader looks up, because a member it does not find
// is taken as left out and raises no error.
nlohmann::ordered_json WorldModel::ToJson() const {
    OrderedJson units = OrderedJson::array();
    for (const UnitModel& unit : UnitModels) {
        OrderedJson json = OrderedJson::object();
        json["UnitId"] = unit.UnitId;
        json["UpgradeLevels"] = IntArray(unit.UpgradeLevels);
        json["UnitHPs"] = DictionaryToJson(unit.UnitHPs);
        json["DeadCount"] = unit.DeadCount;
        units.push_back(std::move(json));
    }
    OrderedJson json = OrderedJson::object();
    json["UnitModels"] = std::move(units);
    json["Gold"] = Gold.ToJson<OrderedJson>();
    json["LastBallOrders"] = IntArray(LastBallOrders);
    json["LastBallOrderIndex"] = LastBallOrderIndex;
    json["DamageDictionary"] = DictionaryToJson(DamageDictionary);
    json["UnitOrders"] = IntArray(UnitOrders);
    json["Level"] = Level;
    json["RunId"] = RunId;
    json["RewardedWatchCount"] = RewardedWatchCount;
    return json;
}

// Parses the text, lays it over a new record and then checks the result. `error` is cleared first,
// so it is empty after a success and holds one reason after a failure.
std::optional<WorldModel> WorldModel::FromJsonText(std::string_view text, std::string& error) {
    error.clear();
    try {
        // With exceptions off, malformed text comes back as a discarded value, so a damaged save
        // takes the ordinary failure path instead of the catch below.
        const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (json.is_discarded()) {
            error = "the text is not JSON";
            return std::nullopt;
        }
        // Members left out keep a new record's values, as the engine's serializer reads a record.
        WorldModel model = Create();
        // Create above has already drawn a run id, so reading any well-formed JSON advances the
        // game's random generator, even when the text brings its own RunId.
        Reader reader;
        // The order matters: Check runs only once Record has read every member, and it relies on
        // the types and the four levels per unit being right.
        if (!reader.Record(json, model) || !reader.Check(model)) {
            error = std::move(reader.error);
            return std::nullopt;
        }
        return model;
    } catch (const std::exception& e) {
        // Not expected after the type checks; a bad record must still never end the game.
        error = fmt::format("the text could not be read ({})", e.what());
        return std::nullopt;
    }
}

}  // namespace game
