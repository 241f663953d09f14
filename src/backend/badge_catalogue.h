#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace backend {

// How many badges a player may choose from: the length of the "BadgeSprites" list of the game's
// catalogue (assets.json); a badge is an index into it. nullopt with `why` for a file that is
// missing or has no such list, so that the backend refuses to start instead of refusing every badge.
std::optional<int> LoadBadgeCount(const std::filesystem::path& file, std::string& why);

}  // namespace backend
