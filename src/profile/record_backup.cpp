/*
 * Saves a player record as a new, time-stamped file in the backup folder, creating the folder if
 * needed. Write builds the name from the UTC second and tries numbered variants until one is free.
 * Failures are logged and reported as an empty path, so a caller about to wipe the record must
 * check the result first.
 */
#include "profile/record_backup.h"

#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/log.h"
#include "platform/owner_only_file.h"

namespace game {
namespace {

constexpr int MAX_NAMES_PER_SECOND = 100;

std::string Stamp(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    // Fixed-width fields from year down to second make the stamps sort by name in time order.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

std::filesystem::path RecordBackup::Write(const std::filesystem::path& dataDir, const std::string& json,
                                          std::chrono::system_clock::time_point at) {
    const std::filesystem::path folder = dataDir / FOLDER;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Warning("The backup folder {} cannot be made ({})", folder.string(), error.message());
        return {};
    }
    // The record is the player's own business: the folder is the owner's too.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);

    const std::string stamp = Stamp(at);
    // The first try has no suffix, later ones run from "-2" to "-100". Only a taken name moves on
    // to the next number; another failure ends the search at once.
    for (int n = 1; n <= MAX_NAMES_PER_SECOND; ++n) {
        const std::filesystem::path file =
            folder / fmt::format("{}{}{}.json", PREFIX, stamp, n > 1 ? fmt::format("-{}", n) : "");
        // An earlier copy is never overwritten, nor a file or link someone else put there.
        std::string why;
        switch (platform::CreateOwnerOnlyFile(file, json, why)) {
            case platform::OwnerOnlyWrite::Written:
                return file;
            case platform::OwnerOnlyWrite::Exists:
                continue;
            case platform::OwnerOnlyWrite::Failed:
                engine::Log::Warning("The player record cannot be kept as {} ({})", file.string(), why);
                return {};
        }
    }
    engine::Log::Warning("The player record cannot be kept in {}: every name of this second is taken",
                         folder.string());
    return {};
}

}  // namespace game
