/*
 * Builds the record of a run and finds or changes what its army holds. A new kind enters
 * UnitOrders and UnitModels together, so one position in both means the same kind. Upgrade calls
 * find the unit record by id and test the upgrade type before they index its levels.
 */
#include "battle/world_model.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/random.h"

namespace game {
namespace {

// Keeps a value outside the enum, such as -1 or 4, from indexing past the four entries of
// UpgradeLevels.
bool IsUpgradeType(UpgradeType upgradeType) {
    const auto index = static_cast<std::int32_t>(upgradeType);
    return index >= 0 && index < static_cast<std::int32_t>(UnitModel::UPGRADE_TYPE_COUNT);
}

}  // namespace

WorldModel WorldModel::Create() {
    WorldModel model;
    model.AddUnitId(WARRIOR_UNIT_ID);
    model.RunId = NewRunId();
    return model;
}

// Does not test for a kind already there: a second record of the same id would never be reached,
// since GetUnitModel stops at the first match.
void WorldModel::AddUnitId(int unitId) {
    UnitOrders.push_back(unitId);
    UnitModel unit;
    unit.UnitId = unitId;
    UnitModels.push_back(std::move(unit));
}

bool WorldModel::ContainsUnitId(int unitId) const {
    return std::find(UnitOrders.begin(), UnitOrders.end(), unitId) != UnitOrders.end();
}

UnitModel* WorldModel::GetUnitModel(int unitId) {
    for (UnitModel& unit : UnitModels) {
        if (unit.UnitId == unitId) return &unit;
    }
    return nullptr;
}

const UnitModel* WorldModel::GetUnitModel(int unitId) const {
    for (const UnitModel& unit : UnitModels) {
        if (unit.UnitId == unitId) return &unit;
    }
    return nullptr;
}

int WorldModel::GetUpgradeLevel(int unitId, UpgradeType upgradeType) const {
    const UnitModel* unit = GetUnitModel(unitId);
    if (!unit || !IsUpgradeType(upgradeType)) return 0;
    return unit->UpgradeLevels[static_cast<std::size_t>(upgradeType)];
}

bool WorldModel::IncreaseUnitUpgradeLevel(int unitId, UpgradeType upgradeType, int count) {
    UnitModel* unit = GetUnitModel(unitId);
    if (!unit || !IsUpgradeType(upgradeType)) {
        engine::Log::Warning("WorldModel: unit {} is not in the army (or upgrade {} is unknown); no upgrade",
                             unitId, static_cast<std::int32_t>(upgradeType));
        return false;
    }
    unit->UpgradeLevels[static_cast<std::size_t>(upgradeType)] += count;
    return true;
}

std::string WorldModel::NewRunId() {
    auto& generator = engine::Random::Generator();
    // Bits 12 to 15 become 4, the GUID version, so the third group starts with 4.
    const std::uint64_t high = (generator() & ~0xF000ull) | 0x4000ull;
    // The top two bits become binary 10, the GUID variant, so the fourth group starts with 8, 9, a
    // or b.
    const std::uint64_t low = (generator() & ~(0x3ull << 62)) | (0x2ull << 62);
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF,
                       high & 0xFFFF, low >> 48, low & 0xFFFFFFFFFFFFull);
}

}  // namespace game
