#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/catalogue_types.h"
#include "shell/big_number.h"

namespace game {

// A dictionary that keeps its entries in the order they were added. The order is part of the stored
// form: saved unit health entries are matched to the units on the field by position.
template <class Key, class Value>
class SerializedDictionary {
public:
    using Entry = std::pair<Key, Value>;

    const Value* Find(Key key) const {
        for (const Entry& entry : entries) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    Value* Find(Key key) {
        for (Entry& entry : entries) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    bool Contains(Key key) const { return Find(key) != nullptr; }
    // Replaces the value of a key that is there; otherwise appends the entry.
    void Set(Key key, Value value) {
        if (Value* found = Find(key)) {
            *found = std::move(value);
            return;
        }
        entries.emplace_back(key, std::move(value));
    }
    bool Remove(Key key) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == key) {
                entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { entries.clear(); }
    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    const std::vector<Entry>& Entries() const { return entries; }
    std::vector<Entry>& Entries() { return entries; }

    bool operator==(const SerializedDictionary&) const = default;

private:
    std::vector<Entry> entries;
};

// One unit kind of the run's army.
struct UnitModel {
    static constexpr std::size_t UPGRADE_TYPE_COUNT = 4;

    std::int32_t UnitId = 0;
    // In-run upgrade levels by UpgradeType; the Unit entry counts the extra units bought.
    std::array<std::int32_t, UPGRADE_TYPE_COUNT> UpgradeLevels{};
    // Remaining health of each living unit of the kind as a fraction of its maximum, by character id.
    SerializedDictionary<std::int64_t, BigNumber> UnitHPs;
    // Units of the kind that died in this run and were not revived.
    std::int32_t DeadCount = 0;

    // How many units of the kind the army holds.
    int UnitCount() const {
        return UpgradeLevels[static_cast<std::size_t>(UpgradeType::Unit)] - DeadCount + 1;
    }

    bool operator==(const UnitModel&) const = default;
};

// The level-save record of one run: what a resumed run needs. Its stored form is JSON with the members
// in the order below (see world_model_json.cpp).
struct WorldModel {
    // Player kinds only; a record with more units than this is not a record the game wrote.
    static constexpr int MAX_UNITS = 1000;
    // An in-run power, health or attack-speed level. Each level costs the cost growth factor (at least 1,
    // 1.48 by default) times the one before, so a run reaches a few dozen; ten thousand is far beyond
    // any run and keeps a level plus what is bought next well inside 32 bits.
    static constexpr std::int32_t MAX_UPGRADE_LEVEL = 10'000;

    // One per kind in the army, in the order the kinds were added.
    std::vector<UnitModel> UnitModels;
    BigNumber Gold;
    // Unit ids of the current new-unit offer.
    std::vector<std::int32_t> LastBallOrders;
    // Number of new-unit offers drawn so far.
    std::int32_t LastBallOrderIndex = 0;
    // Damage dealt in this run by the home units of each kind, by unit id.
    SerializedDictionary<std::int32_t, BigNumber> DamageDictionary;
    // Unit ids in the order they joined the army; the economy prices upgrades by the position.
    std::vector<std::int32_t> UnitOrders;
    // The run's level number, from 1; the wave in a tournament.
    std::int32_t Level = 1;
    // A random GUID in its 36-character hyphenated lower-case form.
    std::string RunId;
    // Stored only.
    std::int32_t RewardedWatchCount = 0;

    // A record for a new run: one warrior, level 1, a fresh run id.
    static WorldModel Create();

    // Appends the kind to UnitOrders and a new unit record for it.
    void AddUnitId(int unitId);
    bool ContainsUnitId(int unitId) const;
    // The first record of the kind, or null.
    UnitModel* GetUnitModel(int unitId);
    const UnitModel* GetUnitModel(int unitId) const;
    // 0 when the kind is not in the army.
    int GetUpgradeLevel(int unitId, UpgradeType upgradeType) const;
    // Adds `count` to that level. False, changing nothing, when the kind is not in the army.
    bool IncreaseUnitUpgradeLevel(int unitId, UpgradeType upgradeType, int count);

    // The stored form.
    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const { return ToJson().dump(); }
    // Reads the stored form. A member left out keeps the value of a new record; anything else that is
    // not what the game writes (not JSON, a wrong type, an unknown unit kind, an army that does not add
    // up) gives nullopt with the reason in `error`.
    static std::optional<WorldModel> FromJsonText(std::string_view text, std::string& error);

    // A version-4 GUID from the game's seeded generator, so a seeded run repeats its ids too.
    static std::string NewRunId();

    bool operator==(const WorldModel&) const = default;
};

// A player kind that can be in the army.
constexpr bool IsArmyUnitId(int unitId) {
    return unitId >= 0 && unitId < TOTAL_UNIT;
}

}  // namespace game
