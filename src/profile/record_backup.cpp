#include "profile/record_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/log.h"

namespace game {
namespace {

constexpr int MAX_NAMES_PER_SECOND = 100;

std::string Stamp(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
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
    for (int n = 1; n <= MAX_NAMES_PER_SECOND; ++n) {
        const std::filesystem::path file =
            folder / fmt::format("{}{}{}.json", PREFIX, stamp, n > 1 ? fmt::format("-{}", n) : "");
        // O_EXCL: an earlier copy is never overwritten, nor a file or link someone else put there.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            engine::Log::Warning("The player record cannot be kept as {} ({})", file.string(),
                                 std::strerror(errno));
            return {};
        }
        const bool ok = WriteAll(fd, json);
        ::close(fd);
        if (!ok) {
            engine::Log::Warning("The player record could not be written to {}", file.string());
            ::unlink(file.c_str());
            return {};
        }
        return file;
    }
    engine::Log::Warning("The player record cannot be kept in {}: every name of this second is taken",
                         folder.string());
    return {};
}

}  // namespace game
