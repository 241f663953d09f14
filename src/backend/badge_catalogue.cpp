#include "backend/badge_catalogue.h"

#include <nlohmann/json.hpp>

#include "backend/text_file.h"

namespace backend {

std::optional<int> LoadBadgeCount(const std::filesystem::path& file, std::string& why) {
    constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;
    const std::optional<std::string> text = ReadTextFile(file, MAX_FILE_BYTES, why);
    if (!text) return std::nullopt;
    const nlohmann::json catalogue = nlohmann::json::parse(*text, nullptr, false);
    if (!catalogue.is_object() || !catalogue.contains("BadgeSprites") ||
        !catalogue["BadgeSprites"].is_array()) {
        why = file.string() + " has no \"BadgeSprites\" list";
        return std::nullopt;
    }
    return static_cast<int>(catalogue["BadgeSprites"].size());
}

}  // namespace backend
