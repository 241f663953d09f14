/*
 * Picks workshop groups by comparing their titles with a list of unlocked names. One function
 * follows the order of the names, the other the order of the records. Both return pointers into
 * the caller's span of groups, which must outlive the result.
 */
#include "economy/game_utilities_workshop.h"

#include <algorithm>
#include <string_view>

namespace game::GameUtilities {
namespace {

constexpr std::string_view FREE_GROUP_PREFIX = "000";

bool Contains(std::span<const std::string> names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<const WorkshopUpgradeGroupData*> GetUnlockedWorkshopUpgradeGroupsByCategory(
    std::span<const std::string> group, WorkshopCategory category,
    std::span<const WorkshopUpgradeGroupData> groups) {
    std::vector<const WorkshopUpgradeGroupData*> found;
    for (std::size_t i = 0; i < group.size(); ++i) {
        // first(i) holds the names before this one, so the first occurrence is kept: in A, B, A
        // the last is skipped.
        if (Contains(group.first(i), group[i])) continue;
        const auto data = std::find_if(groups.begin(), groups.end(), [&](const WorkshopUpgradeGroupData& g) {
            return g.Title == group[i];
        });
        // The category is checked after the search, so the first record with that title decides.
        if (data != groups.end() && data->WorkshopCategory == category) found.push_back(&*data);
    }
    return found;
}

const WorkshopUpgradeGroupData* GetNextWorkshopUpgradeGroupCategory(
    std::span<const std::string> unlockedGroups, std::span<const WorkshopUpgradeGroupData> all,
    WorkshopCategory category) {
    for (const WorkshopUpgradeGroupData& data : all) {
        if (data.WorkshopCategory != category) continue;
        // The prefix is sought in Name, while unlocking goes by Title. A free group is passed over
        // even when its title is not in unlockedGroups.
        if (std::string_view(data.Name).starts_with(FREE_GROUP_PREFIX)) continue;
        if (!Contains(unlockedGroups, data.Title)) return &data;
    }
    return nullptr;
}

}  // namespace game::GameUtilities
