#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The breadcrumb trail sent with crash reports: the last lines before the crash, kept in memory and,
// when a file is set, appended to it as they come so they survive the process. Safe from any thread.
class CrashLog {
public:
    static constexpr std::size_t MAX_BREADCRUMBS = 200;

    static void Breadcrumb(std::string_view line);
    // A non-fatal error, kept as "error: <text>".
    static void RecordError(std::string_view text);

    // Appends to this file from now on; an empty path stops writing to a file. If the file cannot be
    // opened or written, one warning is logged and the trail stays in memory only.
    static void SetFile(const std::filesystem::path& file);
    static std::filesystem::path File();

    // Oldest first.
    static std::vector<std::string> Breadcrumbs();
    static void Clear();
};

}  // namespace engine
