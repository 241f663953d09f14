#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace game {

// Operator settings of the build: addresses the game opens and the build's secrets. Read once at start
// from data/settings.json (or a file named on the command line); a missing or bad file keeps the
// built-in values with one log line. Secrets are never logged.
struct GameSettings {
    // A handful of addresses; anything bigger is not a settings file.
    static constexpr std::size_t MAX_FILE_BYTES = 64u * 1024u;

    std::string StorePageUrl = "https://store.example.com/app/brassmoor";
    // The community invite: the app link first, the web page when no app takes it.
    std::string CommunityUrl = "https://community.example.com/app/invite/brassmoor";
    std::string CommunityWebUrl = "https://community.example.com/invite/brassmoor";
    std::string PrivacyPolicyUrl = "https://brassmoor.example.com/privacy";
    std::string TermsUrl = "https://brassmoor.example.com/terms";

    static GameSettings& Get();
    // Replaces the current settings with the file's values; false when it could not be used.
    static bool Load(const std::filesystem::path& file);
    static void Reset() { Get() = GameSettings{}; }
};

}  // namespace game
