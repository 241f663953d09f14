#pragma once

#include <span>
#include <string>
#include <vector>

#include "economy/catalogue_records.h"

namespace game::GameUtilities {

// The groups of `groups` (the catalogue's) whose Title is named in `group` and that belong to
// `category`, in the order of the names; unknown names and repeats are skipped.
std::vector<const WorkshopUpgradeGroupData*> GetUnlockedWorkshopUpgradeGroupsByCategory(
    std::span<const std::string> group, WorkshopCategory category,
    std::span<const WorkshopUpgradeGroupData> groups);

// The first group of `all` in `category` whose Title is not unlocked and whose asset name does not begin
// with "000" (those are given for free); nullptr when there is none.
const WorkshopUpgradeGroupData* GetNextWorkshopUpgradeGroupCategory(
    std::span<const std::string> unlockedGroups, std::span<const WorkshopUpgradeGroupData> all,
    WorkshopCategory category);

}  // namespace game::GameUtilities
