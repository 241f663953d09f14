#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// What the command line asked of this run; read by the launch settings.
struct LaunchOptions {
    bool headless = true;
    bool verbose = false;               // keep the debug log on
    bool debug = false;                 // the developers' shortcut keys (gold, episodes, tiers, menu)
    std::optional<std::uint64_t> seed;  // the random seed; from the clock when absent
    std::filesystem::path dataDir;      // the player's data: preferences, logs, screenshots
    std::filesystem::path contentDir;   // the game's authored content (data/)
    // The backend's HTTP address, ending in "/"; empty runs offline: every online request fails at once.
    std::string backendUrl;

    static LaunchOptions& Current();
};

}  // namespace game
