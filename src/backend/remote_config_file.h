#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/json_log.h"

namespace backend {

// The remote configuration an operator edits: a JSON object of keys and values. The file is read again
// whenever it changes, so an edit reaches the next request without a restart; an edit that breaks the
// file is logged and the last good values stay in force.
class RemoteConfigFile {
public:
    static constexpr std::size_t MAX_FILE_BYTES = 4u * 1024u * 1024u;

    RemoteConfigFile(std::filesystem::path file, JsonLog& log) : file_(std::move(file)), log_(log) {}

    // The values in force; nullopt while the file has never been good.
    std::optional<nlohmann::json> Current();

private:
    std::filesystem::path file_;
    JsonLog& log_;
    std::mutex mutex_;
    std::optional<nlohmann::json> values_;
    std::filesystem::file_time_type readTime_{};
    std::uintmax_t readSize_ = 0;
    bool triedOnce_ = false;
    bool missingLogged_ = false;
};

}  // namespace backend
