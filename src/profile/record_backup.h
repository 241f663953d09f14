#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace game {

// A player record about to be wiped from this device (logging out of a synced account), kept as a dated
// JSON file under <dataDir>/backups/ so a player who logs out by mistake can still get it back.
struct RecordBackup {
    static constexpr const char* FOLDER = "backups";
    static constexpr const char* PREFIX = "user-";

    // Writes `json` to <dataDir>/backups/user-YYYYMMDD-HHMMSS.json (UTC `at`; "-2", "-3"... when that
    // second is taken), readable by its owner only and never over another file. Returns the file's path,
    // or an empty one when it could not be written (logged; nothing half-written is left).
    static std::filesystem::path Write(const std::filesystem::path& dataDir, const std::string& json,
                                       std::chrono::system_clock::time_point at);
};

}  // namespace game
