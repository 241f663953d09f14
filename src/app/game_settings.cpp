/*
 * Fills one process-wide settings object from a JSON file. Load reads and checks the file first,
 * gathers the values in a separate object and assigns that over the shared one last, so a failed
 * load leaves the settings in use untouched.
 */
#include "app/game_settings.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/outside_file.h"

namespace game {

GameSettings& GameSettings::Get() {
    static GameSettings settings;
    return settings;
}

bool GameSettings::Load(const std::filesystem::path& file) {
    const platform::OutsideFile read = platform::ReadOutsideFile(file, MAX_FILE_BYTES);
    if (!read) {
        engine::Log::Warning(fmt::format("Settings file {} cannot be read ({}); using built-in settings",
                                         file.string(), read.Reason));
        return false;
    }
    // The last argument turns parser exceptions off: bad syntax comes back as a discarded value
    // instead, which the next test catches.
    nlohmann::json json = nlohmann::json::parse(read.Text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning(
            fmt::format("Settings file {} is not a JSON object; using built-in settings", file.string()));
        return false;
    }
    // Starts from the built-in values, so a key absent on a second load returns to its default.
    GameSettings loaded;
    auto text = [&](const char* key, std::string& out) {
        if (!json.contains(key)) return;
        if (json[key].is_string()) {
            out = json[key].get<std::string>();
        } else {
            engine::Log::Warning(fmt::format("Settings file {}: '{}' must be text; kept its built-in value",
                                             file.string(), key));
        }
    };
    text("storePageUrl", loaded.StorePageUrl);
    text("communityUrl", loaded.CommunityUrl);
    text("communityWebUrl", loaded.CommunityWebUrl);
    text("privacyPolicyUrl", loaded.PrivacyPolicyUrl);
    text("termsUrl", loaded.TermsUrl);
    Get() = loaded;
    return true;
}

}  // namespace game
